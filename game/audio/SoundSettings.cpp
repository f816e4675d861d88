/*
 * Each tap flips one global flag, then brings the icon and the music in line with it. The flag is
 * static, so a scene can open with sound already off, and OnStart has to put the matching picture
 * up before any tap.
 */
#include "game/audio/SoundSettings.hpp"

#include "engine/audio/core/AudioSource.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SpriteRenderer.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/Registry.hpp"
#include "game/audio/PlayBackgroundMusic.hpp"
#include "game/state/GameControl.hpp"

namespace game {

namespace {
constexpr const char* kTurnedOff = "Sounds turned off";
constexpr const char* kIconOff = "Sound icon changed to off";
constexpr const char* kTurnedOn = "Sounds turned on";
constexpr const char* kIconOn = "Sound icon changed to on";
} // namespace

void SoundSettings::ShowSprite(const std::string& image) {
    if (engine::SpriteRenderer* s = gameObject().GetSprite()) s->sprite = image;
}

void SoundSettings::OnStart() {
    // With sound on nothing is set here, so the object keeps the picture the scene gave it.
    if (!GameControl::soundOn) ShowSprite(soundOffImage);
}

void SoundSettings::OnTouchDown() {
    // Looked up afresh at each tap and allowed to be absent: the flag and the picture still
    // change, and only the music step is skipped.
    PlayBackgroundMusic* player = world().FindObjectOfType<PlayBackgroundMusic>();
    engine::AudioSource* music = player ? player->gameObject().GetAudio() : nullptr;
    if (GameControl::soundOn) {
        GameControl::soundOn = false;
        log().Write(kTurnedOff);
        log().Write(kIconOff);
        ShowSprite(soundOffImage);
        if (music) music->Stop();
    } else {
        GameControl::soundOn = true;
        log().Write(kTurnedOn);
        log().Write(kIconOn);
        ShowSprite(soundOnImage);
        if (music) music->Play();
    }
}

void SoundSettings::Describe(engine::Registry& r) {
    r.Add<SoundSettings>("SoundSettings")
        .Field("soundOnImage", &SoundSettings::soundOnImage)
        .Field("soundOffImage", &SoundSettings::soundOffImage)
        .Message("OnTouchDown", &SoundSettings::OnTouchDown);
}

} // namespace game
