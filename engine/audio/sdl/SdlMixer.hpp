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
// Clips given through AddClipLater (the music) are made from the second frame on, so that the first
// frame is drawn before the music is made: each on a worker thread of its own, converted to the
// device's format there too, and installed by Update between frames (made any earlier, the music
// slowed the GL driver's start on the main thread, and the first frame showed later). In a browser,
// which has no threads, Update makes them itself, one a frame. A sound asked for before its
// clip is in holds a channel and reads as sounding; it starts when the clip arrives, paused if it was
// paused or held meanwhile, and never if it was stopped. The mixer waits for its workers when it goes.
//
// Main thread only (apart from those workers, which touch nothing of it but their own results). Owns its chunks and the audio device; the SDL audio subsystem is opened here and
// closed again when the mixer goes.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>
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
    /// kNoVoice, and GetError() says why.
    SdlMixer();
    ~SdlMixer() override;
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;

    bool IsOpen() const { return open; }
    const std::string& GetError() const { return error; }

    Voice Play(const std::string& clip, float volume, bool loop) override;
    void Pause(Voice voice) override;
    void Resume(Voice voice) override;
    void Stop(Voice voice) override;
    bool IsSounding(Voice voice) const override;
    void PlayOneShot(const std::string& clip, Vec3 at, float volume) override;

    /// Converts the clip to the device's format and keeps it; a clip of the same name is replaced.
    void AddClip(const std::string& name, const PcmBuffer& pcm) override;
    bool HasClip(const std::string& name) const { return chunks.count(name) > 0; }
    /// Makes `name` on a worker thread; see the top of this file.
    void AddClipLater(const std::string& name, ClipMaker make, const ClipError& onError) override;
    /// Installs the clips whose workers have finished.
    void Update(double realTime) override;
    /// Waits for every worker, then installs what they made (tests, and runs that need every clip now).
    void FinishClips();
    /// Clips promised through AddClipLater and not yet installed.
    std::size_t GetClipsToCome() const { return later.size(); }

protected:
    void ApplyHold(bool held) override;

private:
    /// A clip being made by a worker; the worker writes chunk or error, then sets done.
    struct Later {
        std::string name;
        ClipError onError;
        Mix_Chunk* chunk = nullptr;
        std::string error;
        std::atomic<bool> done{false};
        std::thread worker;
        ClipMaker make;   ///< not started yet; Update starts it (in a browser, makes it) from the second frame on
    };
    /// A sound asked for before its clip came.
    struct Waiting {
        std::string clip;   ///< empty: the channel waits for nothing
        float volume = 1;
        bool loop = false;
    };

    int ChannelOf(Voice voice) const;
    int Start(const std::string& clip, float volume, bool loop);
    int FreeChannel() const;
    bool Coming(const std::string& clip) const;
    void Install(const std::string& name, Mix_Chunk* chunk);
    void Settle(Later& done);
    static void Make(Later& l, const ClipMaker& make);

    std::map<std::string, Mix_Chunk*> chunks;
    std::vector<std::unique_ptr<Later>> later;
    std::vector<Waiting> waiting;     ///< per channel
    std::vector<std::uint32_t> generations;
    std::vector<bool> pausedByGame;   ///< paused through Pause, not by the hold
    std::string error;
    bool open = false;
    int updates = 0;
};

} // namespace engine
