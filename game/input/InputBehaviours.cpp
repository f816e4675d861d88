/*
 * Registers the touch dispatcher, so that it can be created by name.
 */
#include "engine/scene/Registry.hpp"
#include "game/Behaviours.hpp"
#include "game/input/TouchInput.hpp"

namespace game {

void RegisterInputBehaviours(engine::Registry& registry) { TouchInput::Describe(registry); }

} // namespace game
