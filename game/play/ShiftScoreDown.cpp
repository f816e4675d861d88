/*
 * Registers a behaviour with empty hooks under its scene name.
 */
#include "game/play/ShiftScoreDown.hpp"

#include "engine/scene/Registry.hpp"

namespace game {

void ShiftScoreDown::Describe(engine::Registry& r) { r.Add<ShiftScoreDown>("ShiftScoreDown"); }

} // namespace game
