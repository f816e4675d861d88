/*
 * Simulates playback by arithmetic on the time Update last stored. Nothing ends a voice when it
 * runs out; Finished works that out from since and remaining whenever it is asked. Play hands out
 * an id, which Pause, Resume, Stop and IsSounding turn back into a slot through Find. Events are
 * stamped with now, which can move on during a hold, while voices run on GetVoiceTime, which does
 * not.
 */
#include "engine/audio/core/RecordingMixer.hpp"

#include "engine/audio/synth/PcmBuffer.hpp"

namespace engine {

namespace {
// A voice id: the slot in the low 16 bits, the slot's generation (1..32767) above them; always >= 0x10000,
// so never kNoVoice.
constexpr int kSlotBits = 16;
constexpr std::uint16_t kMaxGeneration = 0x7fff;

// Slot 3 in generation 2 gives 2 * 65536 + 3 = 131075, which Find splits back into 3 and 2.
AudioMixer::Voice MakeId(std::size_t slot, std::uint16_t generation) {
    return static_cast<AudioMixer::Voice>((static_cast<unsigned>(generation) << kSlotBits) | static_cast<unsigned>(slot));
}
} // namespace

void RecordingMixer::AddClip(const std::string& name, const PcmBuffer& pcm) { SetClipLength(name, pcm.GetSeconds()); }

void RecordingMixer::Record(const char* what, const std::string& clip) {
    if (events.size() >= kMaxEvents) events.pop_front();
    events.push_back({now, what, clip});
}

double RecordingMixer::Length(const std::string& clip) const {
    auto it = lengths.find(clip);
    return it == lengths.end() ? 0.5 : it->second;
}

bool RecordingMixer::Finished(const VoiceState& v) const {
    if (v.stopped) return true;
    if (v.loop || v.paused) return false;
    return GetVoiceTime() - v.since >= v.remaining;
}

const RecordingMixer::VoiceState* RecordingMixer::Find(Voice voice) const {
    if (voice < 0) return nullptr;
    const auto id = static_cast<unsigned>(voice);
    const std::size_t slot = id & ((1u << kSlotBits) - 1);
    const auto generation = static_cast<std::uint16_t>(id >> kSlotBits);
    if (slot >= voices.size() || voices[slot].generation != generation || voices[slot].stopped) return nullptr;
    return &voices[slot];
}

RecordingMixer::VoiceState* RecordingMixer::Find(Voice voice) {
    return const_cast<VoiceState*>(static_cast<const RecordingMixer&>(*this).Find(voice));
}

AudioMixer::Voice RecordingMixer::Play(const std::string& clip, float, bool loop) {
    // Logged before a slot is sought, so a refused Play leaves an event too.
    Record("play", clip);
    std::size_t slot = voices.size();
    for (std::size_t i = 0; i < voices.size(); ++i)
        if (Finished(voices[i])) {
            slot = i;
            break;
        }
    if (slot == voices.size()) {
        if (voices.size() >= kMaxSlots) return kNoVoice;
        voices.emplace_back();
    }
    VoiceState& v = voices[slot];
    // A reused slot gets a new generation, so Find rejects the id of its previous sound; 32767 is
    // followed by 1.
    const std::uint16_t generation = v.generation >= kMaxGeneration ? 1 : static_cast<std::uint16_t>(v.generation + 1);
    v = VoiceState{clip, loop, false, false, Length(clip), GetVoiceTime(), generation};
    return MakeId(slot, generation);
}

void RecordingMixer::Pause(Voice voice) {
    VoiceState* v = Find(voice);
    if (!v || v->paused || Finished(*v)) return;
    // Only the stretch since the last start is taken off: 3 s started at 10 and paused at 11
    // leaves 2 s, so after a resume at 20 it ends at 22.
    v->remaining -= GetVoiceTime() - v->since;
    v->paused = true;
    Record("pause", v->clip);
}

void RecordingMixer::Resume(Voice voice) {
    VoiceState* v = Find(voice);
    if (!v || !v->paused) return;
    v->paused = false;
    v->since = GetVoiceTime();
    Record("resume", v->clip);
}

void RecordingMixer::Stop(Voice voice) {
    VoiceState* v = Find(voice);
    if (!v) return;
    v->stopped = true;
    Record("stop", v->clip);
}

bool RecordingMixer::IsSounding(Voice voice) const {
    const VoiceState* v = Find(voice);
    return v && !v->paused && !Finished(*v);
}

void RecordingMixer::PlayOneShot(const std::string& clip, Vec3, float) { Record("oneshot", clip); }

void RecordingMixer::ApplyHold(bool held) {
    if (held) {
        heldSince = now;
        return;
    }
    // The held stretch does not count: every running voice starts again where it was held.
    const double stretch = now - heldSince;
    // Held from 10 to 15, a voice with since 8 moves to 13 and has still used 2 s. Paused ones are
    // skipped because Resume sets since anew.
    for (VoiceState& v : voices)
        if (!v.stopped && !v.paused) v.since += stretch;
}

} // namespace engine
