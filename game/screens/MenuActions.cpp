/*
 * Helpers that check for a missing object, sprite renderer or GameControl themselves, so callers
 * can pass on whatever a lookup gave them.
 */
#include "game/screens/MenuActions.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/SpriteRenderer.hpp"
#include "game/state/GameControl.hpp"
#include "game/state/Saturating.hpp"

namespace game {

void ClearSprite(engine::SceneObject* object) {
    if (!object) return;
    if (engine::SpriteRenderer* sprite = object->GetSprite()) sprite->sprite.clear();
}

void CountNewGame() {
    // The counter is static and needs no object, while the score belongs to the GameControl
    // instance.
    SaturatingIncrement(GameControl::GameCountTracker);
    ZeroScore();
}

void ZeroScore() {
    if (GameControl* control = GameControl::control.Get()) control->score = 0;
}

} // namespace game
