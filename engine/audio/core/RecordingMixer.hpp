#pragma once
// The headless mixer: plays nothing, remembers every play, pause and stop so that tests and the state
// dump can see them. One-shot clips run out after their length (when known) on the virtual clock.
//
// Voices live in slots that are reused once their sound has finished (stopped, or run out), so a long run
// keeps as many slots as sounds that overlap, not one per sound ever played. A voice id carries its slot's
// generation: an id kept after its sound finished reads as silent and its Pause/Resume/Stop do nothing,
// even when the slot already plays a newer sound.

#include <cstdint>
#include <deque>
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
    /// While everything holds, no sound runs out: the held time is not counted against any voice.
    void ApplyHold(bool held) override;
    void Update(double realTime) override { now = realTime; }

    /// Keeps the clip's length only.
    void AddClip(const std::string& name, const PcmBuffer& pcm) override;
    bool IsUsingSamples() const override { return false; }

    /// Clip lengths in seconds; a clip without one counts as 0.5 s.
    void SetClipLength(const std::string& clip, double seconds) { lengths[clip] = seconds; }
    /// The latest events, oldest first. A long run keeps the most recent kMaxEvents: the oldest goes as
    /// each new one comes, so memory stays flat however long the game plays, and recording one never
    /// moves the others (no frame pays for copying the whole record).
    const std::deque<Event>& GetEvents() const { return events; }
    static constexpr std::size_t kMaxEvents = 1u << 16;
    void ClearEvents() { events.clear(); }
    /// Slots in use or kept for reuse: bounded by the most sounds that ever overlapped.
    std::size_t GetSlotCount() const { return voices.size(); }

    /// Slots above this many are never made; Play answers kNoVoice, like a mixer out of channels.
    static constexpr std::size_t kMaxSlots = 1u << 16;

private:
    struct VoiceState {
        std::string clip;
        bool loop = false;
        bool paused = false;
        bool stopped = true;
        double remaining = 0;   ///< seconds left when it was last paused or started
        double since = 0;       ///< when it last started sounding
        std::uint16_t generation = 0;
    };
    double Length(const std::string& clip) const;
    void Record(const char* what, const std::string& clip);
    /// The live voice for an id, or null for kNoVoice, a bad id, or an id of a finished sound.
    VoiceState* Find(Voice voice);
    const VoiceState* Find(Voice voice) const;
    bool Finished(const VoiceState& v) const;
    /// The clock voices run out by: the real time, standing still while everything holds.
    double GetVoiceTime() const { return IsAllPaused() ? heldSince : now; }

    std::vector<VoiceState> voices;
    std::deque<Event> events;
    std::map<std::string, double> lengths;
    double now = 0;
    double heldSince = 0;
};

} // namespace engine
