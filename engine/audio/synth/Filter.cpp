/*
 * Filters samples in place, with either a one-pole or a two-pole section chosen by the mode.
 * SetCutoff works out the coefficients and Process applies them, so it has to be called first:
 * with the initial zeros a low pass gives silence. The filter's state is separate from the
 * coefficients, so the cutoff can change between blocks without restarting the sound.
 */
#include "engine/audio/synth/Filter.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

void Filter::SetCutoff(double hertz, double q, int sampleRate) {
    // Staying below half the sample rate keeps the tangent further down finite and positive.
    double cutoff = std::clamp(hertz, 10.0, 0.45 * sampleRate);
    if (mode == Mode::LowPass1 || mode == Mode::HighPass1) {
        onePole = 1.0 - std::exp(-2.0 * std::numbers::pi * cutoff / sampleRate);
        return;
    }
    double g = std::tan(std::numbers::pi * cutoff / sampleRate);
    // Damping is the inverse of q; the floor of 0.1 avoids a division by zero and limits k to 10.
    k = 1.0 / std::max(q, 0.1);
    a1 = 1.0 / (1.0 + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
}

namespace {

/// One output of the two-pole filter; the mode is fixed per loop so the loop stays branch-free.
template <Filter::Mode mode>
void RunTwoPole(float* samples, int count, double a1, double a2, double a3, double k, double& s1, double& s2) {
    for (int i = 0; i < count; ++i) {
        const double v0 = samples[i];
        const double v3 = v0 - s2;
        const double v1 = a1 * s1 + a2 * v3;
        const double v2 = s2 + a2 * s1 + a3 * v3;
        // s1 and s2 are references to the filter's members, so the next block goes on from here.
        s1 = 2.0 * v1 - s1;
        s2 = 2.0 * v2 - s2;
        if constexpr (mode == Filter::Mode::LowPass) samples[i] = static_cast<float>(v2);
        else if constexpr (mode == Filter::Mode::BandPass) samples[i] = static_cast<float>(k * v1);
        else samples[i] = static_cast<float>(v0 - k * v1 - v2);
    }
}

} // namespace

void Filter::Process(float* samples, int count) {
    switch (mode) {
    case Mode::LowPass1:
        for (int i = 0; i < count; ++i) {
            state += onePole * (samples[i] - state);
            samples[i] = static_cast<float>(state);
        }
        return;
    case Mode::HighPass1:
        for (int i = 0; i < count; ++i) {
            state += onePole * (samples[i] - state);
            // What the low pass leaves over. The state must be updated first, while samples[i]
            // still holds the input.
            samples[i] = static_cast<float>(samples[i] - state);
        }
        return;
    case Mode::LowPass: return RunTwoPole<Mode::LowPass>(samples, count, a1, a2, a3, k, s1, s2);
    case Mode::HighPass: return RunTwoPole<Mode::HighPass>(samples, count, a1, a2, a3, k, s1, s2);
    case Mode::BandPass: return RunTwoPole<Mode::BandPass>(samples, count, a1, a2, a3, k, s1, s2);
    }
}

} // namespace engine
