#include "game/state/ProgressNotice.hpp"

#include "engine/core/Camera.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/SpriteRenderer.hpp"
#include "engine/core/TextMesh.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/Registry.hpp"
#include "engine/scene/SceneBuilder.hpp"
#include "services/wallet/Wallet.hpp"

namespace game {

namespace {
// Along the bottom edge, where no screen has its score, its coins or its title (the menus' camera
// shows 5 units either side of its centre). On the menus in front of their pictures and texts; on the
// play field (its camera sees more than the menus') behind the balls and pickups, in front of the
// field's background, so that the dark pill never hides a ball about to fall.
constexpr float kZ = -8.0f;
constexpr float kPlayFieldZ = 10.0f;
constexpr float kAboveBottom = 0.34f;
constexpr float kCharacterSize = 0.02f;
// A dark pill behind the letters: over the menus' flame a yellow text alone did not read.
constexpr float kBackingWidth = 3.4f;
constexpr float kBackingHeight = 0.425f;
constexpr float kMenuCameraSize = 5.0f;
} // namespace

void ProgressNotice::Watch(engine::Engine& engine, bool saveFailing, Shown& watched) {
    services::Wallet* wallet = engine.Service<services::Wallet>();
    if (wallet) wallet->Poll();
    const bool kept = (!wallet || wallet->IsKeeping()) && !saveFailing;
    engine::World& world = engine.GetWorld();
    // Only the watcher makes the notice: after one search for a notice made before it, its own
    // reference says whether one is shown.
    if (!watched.looked) {
        watched.notice.Set(world.Find(kObjectName));
        watched.looked = true;
    }
    engine::SceneObject* shown = watched.notice.Get();
    if (shown && (!shown->IsActive() || shown->IsRemovalRequested())) shown = nullptr;
    if (kept) {
        if (shown) world.RequestRemoval(*shown);
        return;
    }
    if (shown) return;
    using engine::Json;
    engine::SceneBuilder builder(engine);
    engine::SceneObject& notice = builder.BuildOne(
        Json{{"name", kObjectName},
             {"sprite", {{"image", "notice_backing"}, {"size", {kBackingWidth, kBackingHeight}}, {"order", 94}}},
             {"text", {{"text", kText}, {"font", "Comfortaa"}, {"fontSize", 12}, {"characterSize", kCharacterSize},
                       {"color", {255, 214, 90, 255}}, {"bold", true}, {"outline", true}, {"order", 95}}},
             {"behaviours", Json::array({{{"type", "ProgressNotice"}}})}},
        "the progress notice");
    world.KeepAcrossLoads(notice);
    watched.notice.Set(&notice);
    if (auto* behaviour = notice.GetBehaviour<ProgressNotice>()) behaviour->Follow();
}

void ProgressNotice::Follow() {
    const engine::SceneObject* camera = engine().GetMainCamera();
    if (!camera || !camera->GetCamera()) return;
    // The same size on screen whatever the scene's camera shows.
    const float scale = camera->GetCamera()->size / kMenuCameraSize;
    const engine::Vec3 c = camera->GetPosition();
    const engine::Vec3 want{c.x, c.y - camera->GetCamera()->size + kAboveBottom * scale, scale > 1.0f ? kPlayFieldZ : kZ};
    const engine::Vec3 now = gameObject().GetPosition();
    if (now.x != want.x || now.y != want.y || now.z != want.z) gameObject().SetPosition(want);
    if (engine::TextMesh* text = gameObject().GetText()) text->characterSize = kCharacterSize * scale;
    if (engine::SpriteRenderer* backing = gameObject().GetSprite()) {
        backing->width = kBackingWidth * scale;
        backing->height = kBackingHeight * scale;
    }
}

void ProgressNotice::Describe(engine::Registry& r) { r.Add<ProgressNotice>("ProgressNotice"); }

} // namespace game
