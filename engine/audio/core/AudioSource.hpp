#pragma once
// A sound on an object: a clip that can be played, paused, resumed and stopped.

#include <string>

#include "engine/audio/core/AudioMixer.hpp"

namespace engine {

class AudioSource {
public:
    explicit AudioSource(AudioMixer& mixer) : mixer(&mixer) {}
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    std::string clip;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;   ///< starts by itself when its object is made

    /// Starts the clip from the beginning; a paused source resumes where it was instead.
    void Play();
    void Pause();
    void Stop();
    bool IsPlaying() const;
    bool IsPaused() const { return paused; }
    void SetClip(std::string value) { clip = std::move(value); }
    /// How many times Play() started or resumed it.
    int GetPlays() const { return plays; }

private:
    AudioMixer* mixer;
    AudioMixer::Voice voice = AudioMixer::kNoVoice;
    bool voiceLoops = false;  ///< whether the voice was started looping (`loop` may change since)
    bool paused = false;
    int plays = 0;
};

} // namespace engine
