#pragma once
// The window's mixer, on SDL_mixer: clips made at start-up become chunks in the device's format; each
// sound plays on a channel of its own. The device buffer is kept under one frame (512 sample frames,
// about 12 ms at 44.1 kHz), so a tap is heard in the frame it is made.
//
// Voice ids carry the channel and its generation: once a channel has moved on to a newer sound, an old
// id reads as silent and its Pause/Resume/Stop leave the channel alone.
//
// A hold (focus lost, an ad on screen) pauses every channel and lets go of exactly those that were not
// paused on their own before; sounds started while held start held.
//
// Main thread only. Owns its chunks and the audio device; the SDL audio subsystem is opened here and
// closed again when the mixer goes.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/core/AudioMixer.hpp"

struct Mix_Chunk;

namespace engine {

class SdlMixer : public AudioMixer {
public:
    static constexpr int kFrequency = 44100;
    static constexpr int kBufferFrames = 512;
    static constexpr int kChannels = 32;

    /// Opens the device. When there is none (or it refuses), the mixer stays silent: Play answers
    /// kNoVoice, and Error() says why.
    SdlMixer();
    ~SdlMixer() override;
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;

    bool IsOpen() const { return open; }
    const std::string& Error() const { return error; }

    Voice Play(const std::string& clip, float volume, bool loop) override;
    void Pause(Voice voice) override;
    void Resume(Voice voice) override;
    void Stop(Voice voice) override;
    bool IsSounding(Voice voice) const override;
    void PlayOneShot(const std::string& clip, Vec3 at, float volume) override;

    /// Converts the clip to the device's format and keeps it; a clip of the same name is replaced.
    void AddClip(const std::string& name, const PcmBuffer& pcm) override;
    bool HasClip(const std::string& name) const { return chunks.count(name) > 0; }

protected:
    void ApplyHold(bool held) override;

private:
    int ChannelOf(Voice voice) const;
    int Start(const std::string& clip, float volume, bool loop);

    std::map<std::string, Mix_Chunk*> chunks;
    std::vector<std::uint32_t> generations;
    std::vector<bool> pausedByGame;   ///< paused through Pause, not by the hold
    std::string error;
    bool open = false;
};

} // namespace engine
