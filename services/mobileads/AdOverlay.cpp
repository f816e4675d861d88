/*
 * Draws the ad with three scene objects that are built once, inactive, and afterwards only moved
 * and switched on or off. Show builds them if the backdrop handle is empty, places them around the
 * main camera and hands over to Update for the first text. Update rewrites only the panel's text,
 * and Hide leaves the objects in place for the next Show. Handles are looked up at each use, so an
 * object that no longer exists is skipped.
 */
#include "services/mobileads/AdOverlay.hpp"

#include <cmath>
#include <string>

#include "engine/core/Camera.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/TextMesh.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/SceneBuilder.hpp"

namespace services::mobileads {

namespace {
// Nearer the camera (smaller z) than anything of a scene, so it draws on top and takes the taps.
constexpr float kBackdropZ = -8.0f;
constexpr float kVideoZ = -8.5f;
// Nearest of the three, so a tap on the button meets it before the backdrop's full-screen
// collider.
constexpr float kCloseZ = -9.0f;

// Rounds up, so 4.2 seconds left reads "5 s" and "0 s" appears only when nothing is left. The
// clamp to 0..3600 keeps the cast to int in range.
std::string Countdown(double remaining) {
    // Two lines, each well inside the panel.
    return "Your reward\nin " + std::to_string(static_cast<int>(std::ceil(std::max(0.0, std::min(remaining, 3600.0))))) + " s";
}
} // namespace

AdOverlay::AdOverlay(engine::Engine& engine, AdNetwork&) : engine(engine) {}

void AdOverlay::Build() {
    using engine::Json;
    const Json backdropDef = Json::parse(R"({"name": "Ad Overlay", "active": false, "layer": 5,
        "sprite": {"image": "background_play", "size": [60, 100], "color": [40, 40, 60, 235], "order": 100},
        "collider": {"shape": "box", "size": [60, 100], "depth": 1}})");
    const Json videoDef = Json::parse(R"({"name": "Ad Video", "active": false,
        "sprite": {"image": "background_container", "size": [5.2, 3.2], "order": 101},
        "text": {"text": "", "font": "Comfortaa", "fontSize": 22, "characterSize": 0.02, "color": [255, 255, 255, 255], "bold": true, "align": "center", "order": 103}})");
    const Json closeDef = Json::parse(R"({"name": "Ad Close", "active": false, "layer": 5,
        "sprite": {"image": "button_back", "size": [1.4, 0.7], "order": 102},
        "collider": {"shape": "box", "size": [1.4, 0.7], "depth": 1},
        "behaviours": [{"type": "AdCloseButton"}]})");
    engine::SceneBuilder builder(engine);
    engine::World& world = engine.GetWorld();
    // Each handle is paired with its definition, so all three objects are built, kept and recorded
    // in the same way.
    for (auto [ref, def] : {std::pair{&backdrop, &backdropDef}, std::pair{&video, &videoDef}, std::pair{&closeButton, &closeDef}}) {
        engine::SceneObject& o = builder.BuildOne(*def, "the ad overlay");
        world.KeepAcrossLoads(o);
        ref->Set(&o);
    }
}

void AdOverlay::Show(double videoLength) {
    if (!backdrop) Build();
    engine::SceneObject* camera = engine.GetMainCamera();
    const engine::Vec3 c = camera ? camera->GetPosition() : engine::Vec3{};
    // The camera's size counts as half the visible height: the fallback of 5 gives a view 10 units
    // high.
    const float h = 2.0f * (camera && camera->GetCamera() ? camera->GetCamera()->size : 5.0f);
    const float w = h * engine::Camera::kAspect;
    if (engine::SceneObject* o = backdrop.Get()) {
        o->SetPosition({c.x, c.y, kBackdropZ});
        o->SetActive(true);
    }
    if (engine::SceneObject* o = video.Get()) {
        o->SetPosition({c.x, c.y, kVideoZ});
        o->SetActive(true);
    }
    if (engine::SceneObject* o = closeButton.Get()) {
        // Measured from the view's top right corner to the button's centre. With a 1.4 by 0.7
        // button this leaves margins of 0.2 at the right and 0.25 at the top.
        o->SetPosition({c.x + w / 2 - 0.9f, c.y + h / 2 - 0.6f, kCloseZ});
        o->SetActive(true);
    }
    Update(videoLength, false);
}

void AdOverlay::Update(double remaining, bool rewarded) {
    engine::SceneObject* o = video.Get();
    if (!o || !o->GetText()) return;
    o->GetText()->text = rewarded ? "Reward earned!\nClose the ad" : Countdown(remaining);
}

void AdOverlay::Hide() {
    for (engine::ObjectRef* ref : {&backdrop, &video, &closeButton})
        if (engine::SceneObject* o = ref->Get()) o->SetActive(false);
}

} // namespace services::mobileads
