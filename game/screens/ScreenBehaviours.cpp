#include "engine/scene/Registry.hpp"
#include "game/Behaviours.hpp"

namespace game {

void RegisterScreenBehaviours(engine::Registry&) {}

} // namespace game
