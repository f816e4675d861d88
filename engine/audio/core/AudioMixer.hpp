#pragma once
// Where sounds go: the SDL_mixer device in the window, or a silent recorder in headless runs.
// Clips are named after their recipes in assets/sounds ("tap_1", "music").

#include <functional>
#include <string>

#include "engine/core/Vec3.hpp"

namespace engine {

struct PcmBuffer;

class AudioMixer {
public:
    using Voice = int;
    static constexpr Voice kNoVoice = -1;

    virtual ~AudioMixer() = default;

    /// Starts a clip; kNoVoice when it cannot be played (unknown clip, no free channel).
    virtual Voice Play(const std::string& clip, float volume, bool loop) = 0;
    virtual void Pause(Voice voice) = 0;
    virtual void Resume(Voice voice) = 0;
    virtual void Stop(Voice voice) = 0;
    /// Still sounding: started, not paused, not stopped, not run out.
    virtual bool IsSounding(Voice voice) const = 0;
    /// Fire and forget, at a world position (the game is flat, so the position only documents intent).
    virtual void PlayOneShot(const std::string& clip, Vec3 at, float volume) = 0;
    /// Everything holds while the application is in the background or has lost focus (the engine's
    /// hold), and while an ad is shown (the ad's hold). The two are kept apart: sound comes back only
    /// once neither holds, so regaining focus under an ad, or an ad closing in the background, stays quiet.
    void SetAllPaused(bool paused) { SetHolds(paused, adHold); }
    void SetAdHold(bool held) { SetHolds(appHold, held); }
    bool IsAllPaused() const { return appHold || adHold; }
    /// Once a frame with the real time, for mixers that keep their own clock.
    virtual void Update(double /*realTime*/) {}

    /// A clip made at start-up, playable by `name` from now on. The mixer copies what it needs.
    virtual void AddClip(const std::string& /*name*/, const PcmBuffer& /*pcm*/) {}
    /// A clip that takes long to make (the music). `make` may run on a worker thread, so it must touch
    /// nothing the caller's thread uses; mixers that do so install the clip between frames (in Update)
    /// and start the sounds asked for in the meantime then, unless they were stopped; paused or held
    /// ones start paused. `onError` hears why the clip could not be made (on the caller's thread), and the
    /// sounds waiting for it stay silent. This default makes and adds it at once, which keeps runs that
    /// must not depend on a thread's timing (the recorder) exact.
    using ClipMaker = std::function<const PcmBuffer&()>;
    using ClipError = std::function<void(const std::string& message)>;
    virtual void AddClipLater(const std::string& name, ClipMaker make, const ClipError& onError);
    /// False for mixers that need only a clip's length (the recorder): start-up may then skip rendering
    /// clips that loop, whose length does not matter.
    virtual bool IsUsingSamples() const { return true; }

protected:
    /// Every sound holds (true) or carries on (false); called only when that changes.
    virtual void ApplyHold(bool held) = 0;

private:
    void SetHolds(bool app, bool ad) {
        const bool was = IsAllPaused();
        appHold = app;
        adHold = ad;
        if (IsAllPaused() != was) ApplyHold(IsAllPaused());
    }
    bool appHold = false;
    bool adHold = false;
};

} // namespace engine
