#include "game/audio/PlayBackgroundMusic.hpp"

#include "engine/audio/core/AudioSource.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/Registry.hpp"
#include "game/state/GameControl.hpp"

namespace game {

engine::BehaviourRef<PlayBackgroundMusic> PlayBackgroundMusic::MusicControl;

void PlayBackgroundMusic::OnCreate() {
    PlayBackgroundMusic* current = MusicControl.Get();
    if (!current) {
        world().KeepAcrossLoads(gameObject());
        MusicControl.Set(this);
    } else if (&current->gameObject() != &gameObject()) {
        // Asked before its music would start by itself: the scene builder does not start the sound of an
        // object on its way out, so the survivor's music is the only one heard.
        Destroy(gameObject());
    }
}

void PlayBackgroundMusic::OnStart() {
    if (GameControl::soundOn) return;
    if (engine::AudioSource* a = gameObject().GetAudio()) a->Stop();
}

void PlayBackgroundMusic::Describe(engine::Registry& r) {
    r.Add<PlayBackgroundMusic>("PlayBackgroundMusic");
    r.StaticRef("PlayBackgroundMusic.MusicControl", &MusicControl);
}

} // namespace game
