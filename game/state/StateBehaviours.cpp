#include "engine/scene/Registry.hpp"
#include "game/Behaviours.hpp"
#include "game/state/GameControl.hpp"

namespace game {

void RegisterStateBehaviours(engine::Registry& registry) { GameControl::Describe(registry); }

} // namespace game
