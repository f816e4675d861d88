#include "engine/audio/core/RecordingMixer.hpp"

namespace engine {

double RecordingMixer::Length(const std::string& clip) const {
    auto it = lengths.find(clip);
    return it == lengths.end() ? 0.5 : it->second;
}

AudioMixer::Voice RecordingMixer::Play(const std::string& clip, float, bool loop) {
    events.push_back({now, "play", clip});
    voices.push_back({clip, loop, false, false, Length(clip), now});
    return static_cast<Voice>(voices.size() - 1);
}

void RecordingMixer::Pause(Voice voice) {
    if (voice < 0 || static_cast<std::size_t>(voice) >= voices.size()) return;
    VoiceState& v = voices[static_cast<std::size_t>(voice)];
    if (v.paused || v.stopped) return;
    v.remaining -= now - v.since;
    v.paused = true;
    events.push_back({now, "pause", v.clip});
}

void RecordingMixer::Resume(Voice voice) {
    if (voice < 0 || static_cast<std::size_t>(voice) >= voices.size()) return;
    VoiceState& v = voices[static_cast<std::size_t>(voice)];
    if (!v.paused || v.stopped) return;
    v.paused = false;
    v.since = now;
    events.push_back({now, "resume", v.clip});
}

void RecordingMixer::Stop(Voice voice) {
    if (voice < 0 || static_cast<std::size_t>(voice) >= voices.size()) return;
    VoiceState& v = voices[static_cast<std::size_t>(voice)];
    if (v.stopped) return;
    v.stopped = true;
    events.push_back({now, "stop", v.clip});
}

bool RecordingMixer::IsSounding(Voice voice) const {
    if (voice < 0 || static_cast<std::size_t>(voice) >= voices.size()) return false;
    const VoiceState& v = voices[static_cast<std::size_t>(voice)];
    if (v.stopped || v.paused) return false;
    return v.loop || now - v.since < v.remaining;
}

void RecordingMixer::PlayOneShot(const std::string& clip, Vec3, float) { events.push_back({now, "oneshot", clip}); }

} // namespace engine
