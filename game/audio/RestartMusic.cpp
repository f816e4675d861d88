#include "game/audio/RestartMusic.hpp"

#include "engine/audio/core/AudioSource.hpp"
#include "engine/scene/Registry.hpp"
#include "game/audio/PlayBackgroundMusic.hpp"
#include "game/state/GameControl.hpp"

namespace game {

void RestartMusic::OnStart() {
    if (!GameControl::soundOn) return;
    PlayBackgroundMusic* player = PlayBackgroundMusic::MusicControl.Get();
    engine::AudioSource* music = player ? player->gameObject().GetAudio() : nullptr;
    // A paused source resumes where it was; a stopped one starts again from the top.
    if (music && !music->IsPlaying()) music->Play();
}

void RestartMusic::Describe(engine::Registry& r) { r.Add<RestartMusic>("RestartMusic"); }

} // namespace game
