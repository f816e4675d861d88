/*
 * Swaps the object's sprite when touched. A repeated press assigns the same sprite again, nothing
 * here restores the former one, and an object without a sprite renderer is left alone.
 */
#include "game/screens/PressedLook.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/scene/Registry.hpp"

namespace game {

void PressedLook::OnTouchDown() {
    if (engine::SpriteRenderer* sprite = gameObject().GetSprite()) sprite->sprite = pressedSprite;
}

void PressedLook::Describe(engine::Registry& r) {
    r.Add<PressedLook>("PressedLook")
        .Field("pressedSprite", &PressedLook::pressedSprite)
        .Message("OnTouchDown", &PressedLook::OnTouchDown);
}

} // namespace game
