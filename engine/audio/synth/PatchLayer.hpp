#pragma once

#include "engine/audio/synth/Curve.hpp"
#include "engine/audio/synth/Envelope.hpp"
#include "engine/audio/synth/Filter.hpp"
#include "engine/audio/synth/Oscillator.hpp"

#include <cstdint>

namespace engine {

/// One oscillator of a patch with everything that shapes it, as read from a recipe.
/// Times are seconds from the start of the note.
struct PatchLayer {
    Waveform wave = Waveform::Sine;
    double duty = 0.5;
    /// Hz; zero means "the note being played" (music) or "no pitch" (white noise).
    double fixedHertz = 0.0;
    double transpose = 0.0; // semitones, detune included
    Curve pitch{0.0};       // semitones added over time
    double vibratoRate = 0.0;
    double vibratoDepth = 0.0; // semitones
    double vibratoDelay = 0.0;
    double fmRatio = 0.0; // zero: no modulator
    Curve fmIndex{0.0};   // modulation depth, in radians
    Envelope::Shape envelope;
    double duration = -1.0; // held for this long; below zero: as long as the note
    double start = 0.0;
    double gain = 1.0;
    double pan = 0.0;
    bool filtered = false;
    Filter::Mode filterMode = Filter::Mode::LowPass;
    Curve cutoff{1000.0};
    double q = 0.707;
    double echo = 1.0; // share of this layer sent to the echo
    std::uint32_t seed = 1;
};

} // namespace engine
