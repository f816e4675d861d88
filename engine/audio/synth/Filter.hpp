#pragma once

namespace engine {

/// The tone control of one layer. The two-pole modes are a state-variable filter in its
/// trapezoidal form: stable at any cutoff, resonant when `q` is raised above 0.7 (the band pass
/// keeps unity gain at its centre, so `q` only narrows it). The one-pole
/// modes are gentle 6 dB per octave slopes.
class Filter {
public:
    enum class Mode { LowPass, HighPass, BandPass, LowPass1, HighPass1 };

    explicit Filter(Mode mode) : mode(mode) {}

    /// Cheap enough to call every block while a cutoff sweeps.
    void SetCutoff(double hertz, double q, int sampleRate);

    void Process(float* samples, int count);

private:
    Mode mode;
    double a1 = 0.0, a2 = 0.0, a3 = 0.0, k = 1.0; // two-pole coefficients
    double s1 = 0.0, s2 = 0.0;                    // two-pole state
    double onePole = 0.0;                         // one-pole coefficient
    double state = 0.0;                           // one-pole state
};

} // namespace engine
