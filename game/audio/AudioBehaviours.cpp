#include "engine/scene/Registry.hpp"
#include "game/Behaviours.hpp"

namespace game {

void RegisterAudioBehaviours(engine::Registry&) {}

} // namespace game
