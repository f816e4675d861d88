#pragma once

#include <cstdint>

namespace engine {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

/// One tone generator. Phase is a 32-bit fraction of a cycle that wraps by itself; square and
/// saw are band-limited at their edges (polyBLEP) so high notes do not alias into hiss. Noise is
/// white, or held for one cycle per step when played slower than the sample rate (the crunchy
/// "pitched" noise of old consoles). Values stay within about [-1, 1].
class Oscillator {
public:
    Oscillator(Waveform wave, double duty, std::uint32_t seed);

    /// Writes `count` samples; the step (cycles per sample, at most 0.5) glides linearly from
    /// `stepStart` to `stepEnd`. `phaseShift`, when given, adds that many cycles (|shift| < 1000)
    /// to each sample's phase (frequency modulation).
    void Render(float* out, int count, double stepStart, double stepEnd, const float* phaseShift);

    /// A table sine of a phase given as a 32-bit fraction of a cycle.
    static float Sine(std::uint32_t phase);

private:
    template <Waveform wave, bool shifted>
    void RenderWave(float* out, int count, double step, double stepSlope, const float* phaseShift);
    float NextNoise();

    Waveform wave;
    double duty;
    std::uint32_t phase = 0;
    std::uint32_t noiseState;
    float heldNoise = 0.0f;
};

} // namespace engine
