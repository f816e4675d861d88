/*
 * Sets the static PowerupHandler::PowerupWillSpawn on trigger contact without looking at what
 * entered, which lets the handler drop its next chosen power-up.
 */
#include "game/play/PowerupResetCollider.hpp"

#include "engine/core/Log.hpp"
#include "engine/scene/Registry.hpp"
#include "game/play/PowerupHandler.hpp"

namespace game {

void PowerupResetCollider::OnTriggerEnter(engine::SceneObject&) {
    log().Write("PowerupReset Collider called");
    PowerupHandler::PowerupWillSpawn = true;
}

void PowerupResetCollider::Describe(engine::Registry& r) { r.Add<PowerupResetCollider>("PowerupResetCollider"); }

} // namespace game
