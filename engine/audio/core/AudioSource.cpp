#include "engine/audio/core/AudioSource.hpp"

namespace engine {

AudioSource::~AudioSource() {
    // A sound effect rings out when its object goes: a scene change must not chop the chime of the
    // coins just earned or of the Play button. A loop would never end, and a sound paused on purpose
    // would come back with the next hold's end: those stop with their object.
    if (voice != AudioMixer::kNoVoice && (voiceLoops || paused)) mixer->Stop(voice);
}

void AudioSource::Play() {
    if (plays < 2147483647) ++plays;
    if (paused && voice != AudioMixer::kNoVoice) {
        paused = false;
        mixer->Resume(voice);
        return;
    }
    if (voice != AudioMixer::kNoVoice) mixer->Stop(voice);
    paused = false;
    voiceLoops = loop;
    voice = mixer->Play(clip, volume, loop);
}

void AudioSource::Pause() {
    // A voice that has run out is not marked paused, so the next Play starts the clip afresh
    // instead of resuming nothing.
    if (voice == AudioMixer::kNoVoice || paused || !mixer->IsSounding(voice)) return;
    paused = true;
    mixer->Pause(voice);
}

void AudioSource::Stop() {
    if (voice != AudioMixer::kNoVoice) mixer->Stop(voice);
    voice = AudioMixer::kNoVoice;
    paused = false;
}

bool AudioSource::IsPlaying() const { return !paused && voice != AudioMixer::kNoVoice && mixer->IsSounding(voice); }

} // namespace engine
