// Whole numbers a scene gives a field: a value that does not fit is refused with its reason, however
// the JSON holds it (nlohmann keeps a number above the signed range as unsigned, and reading that as
// a long long wraps it round).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/SpriteRenderer.hpp"
#include "engine/scene/FieldCodec.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/HookRecorder.hpp"

namespace {

using testing_support::EngineFixture;
using testing_support::HookRecorder;

TEST(FieldValues, AWholeNumberOutsideItsFieldIsRefused) {
    EngineFixture f(HookRecorder::AloneInRegistry());
    const struct {
        const char* json;
        std::optional<int> field;   // what an int field takes, or nothing when it refuses the value
        const char* reason;
    } cases[] = {
        {"0", 0, ""},
        {"2147483647", 2147483647, ""},
        {"-2147483648", -2147483647 - 1, ""},
        {"3000000000", std::nullopt, "number out of 32-bit range"},
        {"-3000000000", std::nullopt, "number out of 32-bit range"},
        {"18446744073709551606", std::nullopt, "number out of 32-bit range"},  // would wrap to -10
        {"9223372036854775808", std::nullopt, "number out of 32-bit range"},
        {"1.5", std::nullopt, "expected a whole number"},
        {"\"7\"", std::nullopt, "expected a whole number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        int value = 12345;
        std::string reason;
        try {
            engine::FieldCodec<int>::Set(value, engine::Json::parse(c.json), f.World());
        } catch (const std::runtime_error& e) {
            reason = e.what();
        }
        EXPECT_EQ(reason, c.reason);
        EXPECT_EQ(value, c.field.value_or(12345));
    }

    // The scene's own whole numbers (a sprite's order, -1000 to 1000) are read the same way.
    f.AddScene(R"({"name": "A", "objects": [{"name": "Wrapped", "sprite": {"image": "ball", "order": 18446744073709551606}}]})");
    f.Load("A");
    const engine::SceneObject* wrapped = f.Find("Wrapped");
    EXPECT_EQ(wrapped, nullptr) << "the order was taken as " << wrapped->GetSprite()->order;
    ASSERT_FALSE(f.log.GetEntries().empty());
    EXPECT_NE(f.log.GetEntries().back().find("'order' must be a whole number from -1000 to 1000"), std::string::npos)
        << f.log.GetEntries().back();
}

} // namespace
