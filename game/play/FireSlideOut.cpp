/*
 * Uses FireSlideIn's SlideTowards for each frame's step, after a start that depends on the scene
 * the player came from.
 */
#include "game/play/FireSlideOut.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/SpriteRenderer.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/Registry.hpp"
#include "game/play/FireSlideIn.hpp"
#include "game/state/GameControl.hpp"

namespace game {

void FireSlideOut::OnStart() {
    // Only the picture depends on the previous scene; the slide in OnUpdate runs either way.
    if (GameControl::previousSceneName != "LinkScene") return;
    // Clearing the sprite empties the picture but leaves the "Fire" object in the scene.
    if (engine::SceneObject* fire = Find("Fire"))
        if (engine::SpriteRenderer* sprite = fire->GetSprite()) sprite->sprite.clear();
}

void FireSlideOut::OnUpdate() { SlideTowards(gameObject(), endPosition, movementSpeed * time().deltaTime); }

void FireSlideOut::Describe(engine::Registry& r) {
    r.Add<FireSlideOut>("FireSlideOut")
        .ReadOnly("endPosition", &FireSlideOut::endPosition)
        .Field("movementSpeed", &FireSlideOut::movementSpeed);
}

} // namespace game
