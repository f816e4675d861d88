#include "engine/scene/Registry.hpp"
#include "game/Behaviours.hpp"

namespace game {

void RegisterAdsBehaviours(engine::Registry&) {}

} // namespace game
