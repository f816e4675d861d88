#pragma once
// The headless mixer: plays nothing, remembers every play, pause and stop so that tests and the state
// dump can see them. One-shot clips run out after their length (when known) on the virtual clock.

#include <map>
#include <string>
#include <vector>

#include "engine/audio/core/AudioMixer.hpp"

namespace engine {

class RecordingMixer : public AudioMixer {
public:
    struct Event {
        double time;
        std::string what;   ///< "play", "pause", "resume", "stop", "oneshot"
        std::string clip;
    };

    Voice Play(const std::string& clip, float volume, bool loop) override;
    void Pause(Voice voice) override;
    void Resume(Voice voice) override;
    void Stop(Voice voice) override;
    bool IsSounding(Voice voice) const override;
    void PlayOneShot(const std::string& clip, Vec3 at, float volume) override;
    void SetAllPaused(bool paused) override { allPaused = paused; }
    void Update(double realTime) override { now = realTime; }

    /// Clip lengths in seconds; a clip without one counts as 0.5 s.
    void SetClipLength(const std::string& clip, double seconds) { lengths[clip] = seconds; }
    const std::vector<Event>& Events() const { return events; }
    bool AllPaused() const { return allPaused; }

private:
    struct VoiceState {
        std::string clip;
        bool loop;
        bool paused;
        bool stopped;
        double remaining;   ///< seconds left when it was last paused or started
        double since;       ///< when it last started sounding
    };
    double Length(const std::string& clip) const;

    std::vector<VoiceState> voices;
    std::vector<Event> events;
    std::map<std::string, double> lengths;
    double now = 0;
    bool allPaused = false;
};

} // namespace engine
