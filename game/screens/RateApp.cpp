/*
 * Registers the type by name alone, without fields or messages.
 */
#include "game/screens/RateApp.hpp"

#include "engine/scene/Registry.hpp"

namespace game {

void RateApp::Describe(engine::Registry& r) { r.Add<RateApp>("RateApp"); }

} // namespace game
