#pragma once

#include "engine/audio/synth/PcmBuffer.hpp"

#include <nlohmann/json_fwd.hpp>

#include <string_view>

namespace engine {

/// Turns a sound recipe (parsed JSON, see assets/sounds/) into 16-bit PCM. Every sound and the
/// music of the game are made this way at start-up; no audio file ships with it.
///
/// A recipe is {"kind": "sound", ...} or {"kind": "music", ...}, both with optional
///   "gain"       linear master level (default 1)
///   "normalize"  instead of gain: the peak level in dBFS the render is scaled to (say -6)
///   "echo"       {"time", "feedback", "mix", "damp"}: a bouncing feedback delay fed by the sends
///   "description" free text.
/// A sound has "layers", each an oscillator with its envelope, pitch curve and filter (see
/// Patch); its length is where its last layer falls silent. Music (see Sequencer) also has
/// "loop" (default true): what rings past the loop's end is folded onto its start, so the
/// buffer repeats without a seam.
///
/// Rendering is deterministic: the same recipe gives the same bytes on every call. A Synth
/// holds only its settings; Render may run on any thread, several at once.
class Synth {
public:
    /// Throws std::invalid_argument unless 8000 <= sampleRate <= 192000 and channels is 1 or 2.
    explicit Synth(int sampleRate = 44100, int channels = 1);

    /// Throws SynthError naming `name` and the field when the recipe is wrong.
    PcmBuffer Render(const nlohmann::json& recipe, std::string_view name) const;

    int GetSampleRate() const { return sampleRate; }
    int GetChannels() const { return channels; }

private:
    int sampleRate;
    int channels;
};

} // namespace engine
