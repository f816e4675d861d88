// Copies of a scene's templates: a template is read once and copied many times, so no copy may carry
// anything of an earlier one, and a template that does not copy says so every time it is asked for.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/SceneObject.hpp"
#include "engine/core/SpriteRenderer.hpp"
#include "engine/core/TextMesh.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/HookRecorder.hpp"

namespace {

using testing_support::EngineFixture;
using testing_support::HookRecorder;

const char* kScene = R"({"name": "A", "objects": [], "templates": {
    "Spark": {"name": "Spark", "tag": "Spark", "layer": 3, "position": [9, 9], "scale": 2,
              "sprite": {"image": "ball", "size": [1, 1], "color": [10, 20, 30, 255]},
              "text": {"text": "+1", "fontSize": 12},
              "body": {"gravityScale": 0}, "collider": {"radius": 0.25},
              "behaviours": [{"type": "HookRecorder", "routineSeconds": 2}]},
    "Broken": {"name": "Broken", "behaviours": [{"type": "HookRecorder", "removeOnStart": "yes"}]}}})";

int CountEntries(const engine::Log& log, const std::string& prefix) {
    const auto& entries = log.GetEntries();
    return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                          [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
}

TEST(Template, EveryCopyStartsFromTheTemplateAtItsOwnPlace) {
    EngineFixture f(HookRecorder::AloneInRegistry());
    f.AddScene(kScene);
    f.Load("A");
    engine::SceneManager& scenes = f.engine->GetScenes();

    engine::SceneObject* first = scenes.Instantiate(engine::PrefabRef{"Spark"}, {1, 2, 0}, 0);
    ASSERT_NE(first, nullptr);
    // What play does to a copy: its picture, text, size and fields change.
    first->GetSprite()->color = {255, 0, 0, 255};
    first->GetText()->text = "+100";
    first->SetScale({5, 5, 5});
    first->GetBehaviour<HookRecorder>()->routineSeconds = 7;

    engine::SceneObject* second = scenes.Instantiate(engine::PrefabRef{"Spark"}, {-3, 4, 0}, 30);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->GetTag(), "Spark");
    EXPECT_EQ(second->GetLayer(), 3);
    EXPECT_EQ(second->GetPosition().x, -3);
    EXPECT_EQ(second->GetPosition().y, 4);
    EXPECT_EQ(second->GetRotation(), 30);
    EXPECT_EQ(second->GetScale().x, 2);
    EXPECT_EQ(second->GetSprite()->color.r, 10);
    EXPECT_EQ(second->GetText()->text, "+1");
    EXPECT_EQ(second->GetBehaviour<HookRecorder>()->routineSeconds, 2);
    EXPECT_EQ(first->GetText()->text, "+100");
    // The body was made where the copy is: a frame of physics leaves the still copy there.
    ASSERT_NE(second->GetBody(), nullptr);
    f.Frame();
    EXPECT_NEAR(second->GetPosition().x, -3, 1e-4);
    EXPECT_NEAR(second->GetPosition().y, 4, 1e-4);
}

TEST(Template, ACopyThatFailsOrAMissingTemplateIsReportedEachTime) {
    EngineFixture f(HookRecorder::AloneInRegistry());
    f.AddScene(kScene);
    f.Load("A");
    engine::SceneManager& scenes = f.engine->GetScenes();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(scenes.Instantiate(engine::PrefabRef{"Broken"}, {0, 0, 0}, 0), nullptr);
        EXPECT_EQ(scenes.Instantiate(engine::PrefabRef{"Nothing"}, {0, 0, 0}, 0), nullptr);
    }
    EXPECT_EQ(CountEntries(f.log, "Template could not be copied: scene 'A': template 'Broken': object 'Broken': "
                                  "HookRecorder.removeOnStart"),
              2);
    EXPECT_EQ(CountEntries(f.log, "No template named 'Nothing' in scene 'A'"), 2);
    // The good template still copies after the failures.
    EXPECT_NE(scenes.Instantiate(engine::PrefabRef{"Spark"}, {0, 0, 0}, 0), nullptr);
}

} // namespace
