/*
 * Builds a column of buttons from definitions written in code, then holds it in place before
 * whichever camera is the main one. Add needs the behaviour types registered first: it builds the
 * root object, whose behaviour receives a handle and an offset for each part, and marks them all
 * to outlive scene loads. From then on Follow turns those offsets into positions and scales for
 * the current camera, at start and on each update.
 */
#include "game/devtools/DeveloperPanel.hpp"

#include <memory>
#include <string>

#include "engine/core/Camera.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/scene/Registry.hpp"
#include "engine/scene/SceneBuilder.hpp"

namespace game {

namespace {
constexpr const char* kTag = "Developer";
// Nearer the camera than the scenes' own objects, behind the ad overlay.
constexpr float kZ = -7.0f;
constexpr float kX = -2.3f;
constexpr float kTop = 4.5f;
// Buttons are 0.56 high, so a step of 0.74 leaves a gap of 0.18 between rows.
constexpr float kStep = 0.74f;
constexpr float kLayoutHalfHeight = 5.0f;   // the camera the layout above is made for

// The label's order of 91 puts it over the picture's 90, and the collider has the picture's size,
// so the area that takes a tap is the one that is seen.
engine::Json Button(const std::string& name, float y, const std::string& image, const std::string& label,
                    engine::Json behaviour) {
    return {{"name", name},
            {"tag", kTag},
            {"layer", 5},
            {"position", {kX, y, kZ}},
            {"sprite", {{"image", image}, {"size", {0.9, 0.56}}, {"order", 90}}},
            {"text", {{"text", label}, {"fontSize", 16}, {"color", {255, 255, 255, 255}}, {"bold", true}, {"order", 91}}},
            {"collider", {{"shape", "box"}, {"size", {0.9, 0.56}}, {"depth", 1}}},
            {"behaviours", engine::Json::array({std::move(behaviour)})}};
}
} // namespace

void DeveloperPanel::Add(engine::Engine& engine) {
    using engine::Json;
    std::vector<Json> defs;
    defs.push_back(Button("Free Coins", kTop, "button_free_coins", "", {{"type", "FreeCoinsForTesting"}}));
    defs.push_back(Button("Log Levels", kTop - kStep, "background_faded_container", "LOG", {{"type", "TestScript"}}));
    // The levels, then labels that try the selector's other paths: out of range (level 0) and no number.
    const std::pair<const char*, const char*> levels[] = {{"Level 0", "0"}, {"Level 1", "1"},   {"Level 2", "2"},
                                                          {"Level 3", "3"}, {"Level 4", "4"},   {"Level 5", "5"},
                                                          {"Level 6", "6"}, {"Level -1", "-1"}, {"Level ?", "?"}};
    // Two rows are used above, so the nine labels run from 4.5 - 1.48 = 3.02 down to 3.02 - 8 *
    // 0.74 = -2.9.
    float y = kTop - 2 * kStep;
    for (const auto& [name, label] : levels) {
        defs.push_back(Button(name, y, "background_faded_container", label,
                              {{"type", "PowerupLevelSelect"}, {"zero", "level_0"}, {"one", "level_1"},
                               {"two", "level_2"}, {"three", "level_3"}, {"four", "level_4"}, {"five", "level_5"}}));
        y -= kStep;
    }
    // PowerupLevelSelect finds this object by name, so the name must equal its kLevelSpriteName.
    // It has no collider and takes no taps.
    defs.push_back({{"name", "Current Powerup Level Sprite"},
                    {"tag", kTag},
                    {"position", {kX + 1.0f, kTop - 2 * kStep, kZ}},
                    {"sprite", {{"image", "level_0"}, {"size", {0.7, 0.7}}, {"order", 90}}}});

    engine::SceneBuilder builder(engine);
    engine::World& world = engine.GetWorld();
    // The root comes first because the parts are recorded in its behaviour. The type name must
    // match the one given in Describe, or there is no panel to record them in.
    engine::SceneObject& root =
        builder.BuildOne(Json{{"name", kObjectName}, {"behaviours", Json::array({{{"type", "DeveloperPanel"}}})}},
                         "the developer panel");
    world.KeepAcrossLoads(root);
    auto* panel = root.GetBehaviour<DeveloperPanel>();
    for (const Json& def : defs) {
        engine::SceneObject& o = builder.BuildOne(def, "the developer panel");
        world.KeepAcrossLoads(o);
        // The position a part is built at becomes its offset, so it is read here, before Follow
        // moves the part.
        panel->parts.emplace_back(&o, o.GetPosition());
    }
}

void DeveloperPanel::Follow() {
    const engine::SceneObject* camera = engine().GetMainCamera();
    if (!camera) return;
    const engine::Vec3 c = camera->GetPosition();
    // The layout is made for a camera that sees 5 units above its centre; a scene whose camera sees more
    // (the play field) gets the panel scaled up to the same size on screen, colliders included.
    const engine::Camera* lens = camera->GetCamera();
    // A camera of size 7.5 gives k = 1.5, which puts the column at 2.3 * 1.5 = 3.45 left of its
    // centre.
    const float k = lens && lens->size > 0 ? lens->size / kLayoutHalfHeight : 1.0f;
    for (auto& [ref, offset] : parts) {
        engine::SceneObject* o = ref.Get();
        if (!o) continue;
        // Follow runs every frame; this test keeps the rescale and the collider rebuild to frames
        // where k has changed.
        if (o->GetScale().x != k) {
            o->SetScale({k, k, 1});
            if (const engine::Collider* old = o->GetCollider()) {
                // Copied by value before the old collider is removed, since `old` must not be used
                // after that.
                const engine::ColliderSettings settings = old->GetSettings();
                o->SetCollider(nullptr);
                o->SetCollider(std::make_unique<engine::Collider>(engine().GetPhysics(), *o, settings));
            }
        }
        // Only x and y follow the camera; z stays at kZ, so the depth order against the scene does
        // not shift.
        const engine::Vec3 want{c.x + offset.x * k, c.y + offset.y * k, offset.z};
        const engine::Vec3 now = o->GetPosition();
        if (now.x != want.x || now.y != want.y || now.z != want.z) o->SetPosition(want);
    }
}

void DeveloperPanel::Describe(engine::Registry& r) { r.Add<DeveloperPanel>("DeveloperPanel"); }

} // namespace game
