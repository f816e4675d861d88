#include "engine/scene/Registry.hpp"
#include "game/Behaviours.hpp"

namespace game {

void RegisterDevtoolsBehaviours(engine::Registry&) {}

} // namespace game
