/*
 * Adds the audio folder's behaviour types to the registry through their own Describe functions; a
 * type without a call here is left out.
 */
#include "engine/scene/Registry.hpp"
#include "game/Behaviours.hpp"
#include "game/audio/MenuTap.hpp"
#include "game/audio/PlayBackgroundMusic.hpp"
#include "game/audio/RestartMusic.hpp"
#include "game/audio/SoundSettings.hpp"

namespace game {

void RegisterAudioBehaviours(engine::Registry& registry) {
    PlayBackgroundMusic::Describe(registry);
    RestartMusic::Describe(registry);
    SoundSettings::Describe(registry);
    MenuTap::Describe(registry);
}

} // namespace game
