/*
 * Registers the state behaviours by handing the one registry to GameControl and then to
 * ProgressNotice.
 */
#include "engine/scene/Registry.hpp"
#include "game/Behaviours.hpp"
#include "game/state/GameControl.hpp"
#include "game/state/ProgressNotice.hpp"

namespace game {

void RegisterStateBehaviours(engine::Registry& registry) {
    GameControl::Describe(registry);
    ProgressNotice::Describe(registry);
}

} // namespace game
