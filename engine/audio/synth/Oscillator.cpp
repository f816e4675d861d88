/*
 * Produces waveform samples by stepping a 32-bit phase that wraps once per cycle. Render picks a
 * RenderWave instance for the waveform and for whether a phase shift is given, which keeps those
 * choices out of the sample loop; noise runs in a loop of its own. Phase and noise state carry
 * over between calls, so a long sound can be rendered in consecutive blocks without a break.
 */
#include "engine/audio/synth/Oscillator.hpp"

#include <array>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr int tableBits = 12;
constexpr int tableSize = 1 << tableBits;
// The top 12 bits of a phase pick the table entry and the low 20 say how far it is towards the
// next one.
constexpr int fractionBits = 32 - tableBits;
constexpr double cycle = 4294967296.0; // one cycle of phase
constexpr float fractionScale = 1.0f / static_cast<float>(1u << fractionBits);

// The extra last entry lets TableSine read index + 1 even at index 4095.
const std::array<float, tableSize + 1>& SineTable() {
    static const std::array<float, tableSize + 1> table = [] {
        std::array<float, tableSize + 1> values{};
        for (int i = 0; i <= tableSize; ++i) {
            values[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * i / tableSize));
        }
        return values;
    }();
    return table;
}

// Phase 1 << 30, a quarter of a cycle, gives index 1024 and fraction 0, the sine's peak.
inline float TableSine(const float* table, std::uint32_t phase) {
    const std::uint32_t index = phase >> fractionBits;
    const float fraction = static_cast<float>(phase & ((1u << fractionBits) - 1)) * fractionScale;
    return table[index] + fraction * (table[index + 1] - table[index]);
}

/// Cycles to phase units. The shift is bounded (the FM index is), so the 64-bit product is in
/// range, and the unsigned narrowing wraps whole cycles away as intended.
inline std::uint32_t ToPhase(double cycles) {
    // The signed step is needed for negative shifts: -0.25 becomes -2^30, which narrows to three
    // quarters of a cycle.
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(cycles * cycle));
}

// `step` must be in [0, 1), as a whole cycle does not fit in 32 bits.
inline std::uint32_t StepToPhase(double step) { return static_cast<std::uint32_t>(step * cycle); }

/// The correction that rounds off a jump of height 2 at phase 0 (t and dt in cycles).
inline double Blep(double t, double dt) {
    // Just after the jump the correction runs from -1 back to 0, and just before it from 0 up to
    // 1, so a rising edge passes through zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

} // namespace

// A zero seed is replaced because the shifts and xors in NextNoise would keep a zero state at
// zero.
Oscillator::Oscillator(Waveform wave, double duty, std::uint32_t seed)
    : wave(wave), duty(duty), noiseState(seed == 0 ? 0x9E3779B9u : seed) {
    // A triangle starting from its zero crossing, like the sine, so an instant attack is clean.
    if (wave == Waveform::Triangle) phase = 1u << 30;
    if (wave == Waveform::Noise) heldNoise = NextNoise();
}

float Oscillator::Sine(std::uint32_t phase) { return TableSine(SineTable().data(), phase); }

float Oscillator::NextNoise() {
    noiseState ^= noiseState << 13;
    noiseState ^= noiseState >> 17;
    noiseState ^= noiseState << 5;
    // The top 24 bits fit a float exactly and are scaled to [-1, 1).
    return static_cast<float>(noiseState >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

template <Waveform kind, bool shifted>
void Oscillator::RenderWave(float* out, int count, double step, double stepSlope, const float* phaseShift) {
    const float* table = SineTable().data();
    // A duty of 0.25 gives -0.5, so the two levels become 1.5 and -0.5.
    const double offset = 2.0 * duty - 1.0; // a square's mean, removed so it sits on zero
    const std::uint32_t dutyPhase = StepToPhase(duty);
    for (int i = 0; i < count; ++i, step += stepSlope) {
        // The shift only moves the point being read; `phase` itself advances by the plain step, so
        // modulation does not build up.
        const std::uint32_t p = shifted ? phase + ToPhase(phaseShift[i]) : phase;
        if constexpr (kind == Waveform::Sine) {
            out[i] = TableSine(table, p);
        } else if constexpr (kind == Waveform::Square) {
            const double t = p / cycle;
            double value = p < dutyPhase ? 1.0 : -1.0;
            value += Blep(t, step);
            // The unsigned subtraction wraps, which moves the falling edge to phase 0 for Blep;
            // the sign is reversed because this jump goes down.
            value -= Blep(static_cast<std::uint32_t>(p - dutyPhase) / cycle, step);
            out[i] = static_cast<float>(value - offset);
        } else if constexpr (kind == Waveform::Triangle) {
            // No correction here, as a triangle has corners but no jumps.
            out[i] = static_cast<float>(4.0 * std::fabs(p / cycle - 0.5) - 1.0);
        } else if constexpr (kind == Waveform::Saw) {
            const double t = p / cycle;
            out[i] = static_cast<float>(2.0 * t - 1.0 - Blep(t, step));
        }
        phase += StepToPhase(step);
    }
}

void Oscillator::Render(float* out, int count, double stepStart, double stepEnd, const float* phaseShift) {
    // The last sample falls one slope short of `stepEnd`, which is where the next block should
    // begin.
    const double stepSlope = count > 0 ? (stepEnd - stepStart) / count : 0.0;
    const bool shifted = phaseShift != nullptr;
    switch (wave) {
    case Waveform::Sine:
        shifted ? RenderWave<Waveform::Sine, true>(out, count, stepStart, stepSlope, phaseShift)
                : RenderWave<Waveform::Sine, false>(out, count, stepStart, stepSlope, phaseShift);
        return;
    case Waveform::Square:
        shifted ? RenderWave<Waveform::Square, true>(out, count, stepStart, stepSlope, phaseShift)
                : RenderWave<Waveform::Square, false>(out, count, stepStart, stepSlope, phaseShift);
        return;
    case Waveform::Triangle:
        shifted ? RenderWave<Waveform::Triangle, true>(out, count, stepStart, stepSlope, phaseShift)
                : RenderWave<Waveform::Triangle, false>(out, count, stepStart, stepSlope, phaseShift);
        return;
    case Waveform::Saw:
        shifted ? RenderWave<Waveform::Saw, true>(out, count, stepStart, stepSlope, phaseShift)
                : RenderWave<Waveform::Saw, false>(out, count, stepStart, stepSlope, phaseShift);
        return;
    case Waveform::Noise: {
        // A step of a whole cycle or more draws a fresh value every sample: white noise.
        double step = stepStart;
        for (int i = 0; i < count; ++i, step += stepSlope) {
            if (step >= 1.0) {
                out[i] = NextNoise();
                continue;
            }
            out[i] = heldNoise;
            const std::uint32_t next = phase + StepToPhase(step);
            // A smaller sum means the phase wrapped, so a step of 0.25 changes the value every
            // fourth sample.
            if (next < phase) heldNoise = NextNoise();
            phase = next;
        }
        return;
    }
    }
}

} // namespace engine
