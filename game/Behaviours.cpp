/*
 * Passes one registry through each folder's register function in turn; a new folder needs its call
 * added here.
 */
#include "game/Behaviours.hpp"

namespace game {

void RegisterBehaviours(engine::Registry& registry) {
    RegisterStateBehaviours(registry);
    RegisterInputBehaviours(registry);
    RegisterPlayBehaviours(registry);
    RegisterScreenBehaviours(registry);
    RegisterAudioBehaviours(registry);
    RegisterAdsBehaviours(registry);
    RegisterDevtoolsBehaviours(registry);
}

} // namespace game
