// Scene files and build lists the game did not write: nested without end, far too large, full of
// keys, or naming something that is no file. Each is one scene error naming the file, never a crash
// or an uncaught exception.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/scene/JsonReader.hpp"
#include "engine/scene/Registry.hpp"
#include "engine/scene/SceneError.hpp"
#include "engine/scene/SceneManager.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {

namespace fs = std::filesystem;

std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(BoundedJson, NestingAndMembersStopAtTheirBounds) {
    const engine::JsonLimits limits;
    EXPECT_NO_THROW(engine::ParseBoundedJson<nlohmann::json>(Nested(limits.maxDepth)));
    EXPECT_THROW(engine::ParseBoundedJson<nlohmann::json>(Nested(limits.maxDepth + 1)), engine::JsonLimitError);
    // Deep nesting in one member, then another key: the parser stops at the first bracket too many.
    EXPECT_THROW(engine::ParseBoundedJson<nlohmann::ordered_json>("{\"a\": " + Nested(50000) + ", \"b\": 1}"),
                 engine::JsonLimitError);
    std::string keys = "{";
    for (std::size_t i = 0; i <= limits.maxMembers; ++i) keys += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
    EXPECT_THROW(engine::ParseBoundedJson<nlohmann::ordered_json>(keys + "}"), engine::JsonLimitError);
}

class HostileSceneFiles : public ::testing::Test {
protected:
    HostileSceneFiles() : dir(fs::temp_directory_path() / ("juggle-hostile-scenes-" + std::to_string(::getpid()))) {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~HostileSceneFiles() override { fs::remove_all(dir); }

    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name, std::ios::binary) << text; }

    /// The scene error LoadBuildList gives, or "" when it accepts the folder.
    std::string Error() {
        engine::Registry registry;
        testing_support::EngineFixture f(registry);
        try {
            f.engine->GetScenes().LoadBuildList(dir.string());
        } catch (const engine::SceneError& e) {
            return e.what();
        }
        return "";
    }

    fs::path dir;
};

TEST_F(HostileSceneFiles, EachIsOneSceneErrorNamingTheFile) {
    const std::string good = R"({"name": "A", "objects": []})";
    const struct {
        const char* what;
        std::string file;    // the build list's "file"
        std::string scene;   // written to a.json
        const char* reason;  // part of the error
    } cases[] = {
        {"an empty file name", "", good, "is not a regular file"},
        {"the folder itself", ".", good, "is not a regular file"},
        {"a missing file", "missing.json", good, "cannot be opened"},
        {"nested 50,000 deep", "a.json", "{\"objects\": " + Nested(50000) + ", \"name\": \"A\"}", "nested more than 64"},
        {"larger than a scene can be", "a.json", "{\"comment\": \"" + std::string(2 << 20, 'x') + "\"}",
         "bytes, more than the 1048576 such a file may have"},
        {"a number too large", "a.json", R"({"objects": [1e400]})", "not valid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write("build.json", R"({"scenes": [{"name": "A", "file": ")" + c.file + R"("}]})");
        Write("a.json", c.scene);
        const std::string error = Error();
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    Write("build.json", R"({"scenes": [{"name": "A", "file": "a.json"}]})");
    Write("a.json", good);
    EXPECT_EQ(Error(), "");
}

} // namespace
