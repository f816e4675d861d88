/*
 * On a press, fetches the share link afresh from the settings service, hands it to the platform
 * clipboard and swaps the sprite.
 */
#include "game/screens/CopyLink.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/scene/Registry.hpp"
#include "game/state/GameSettings.hpp"

namespace game {

// Returns a copy, so the text outlives the temporary default settings used when the service is
// absent.
std::string CopyLink::ShareLink(const engine::Engine& engine) {
    const GameSettings* settings = engine.Service<GameSettings>();
    return settings ? settings->shareLink : GameSettings{}.shareLink;
}

void CopyLink::OnTouchDown() {
    engine().GetPlatform().SetClipboardText(ShareLink(engine()));
    // Comes after the copy and is optional: a button without a sprite still copies.
    if (engine::SpriteRenderer* sprite = gameObject().GetSprite()) sprite->sprite = ButtonWasPressed;
}

void CopyLink::Describe(engine::Registry& r) {
    r.Add<CopyLink>("CopyLink")
        .Field("ButtonNotPressed", &CopyLink::ButtonNotPressed)
        .Field("ButtonWasPressed", &CopyLink::ButtonWasPressed)
        .Message("OnTouchDown", &CopyLink::OnTouchDown);
}

} // namespace game
