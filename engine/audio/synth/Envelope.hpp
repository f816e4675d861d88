#pragma once

namespace engine {

/// The loudness of one note over time: a straight rise over `attack`, a fall to `sustain` over
/// `decay`, held while the note is held, then a fall to silence over `release`. Falls follow a
/// cubic curve, which sounds like a natural fade and still reaches exactly zero.
class Envelope {
public:
    struct Shape {
        double attack = 0.005; // seconds
        double decay = 0.1;    // seconds
        double sustain = 1.0;  // level, 0..1
        double release = 0.05; // seconds
    };

    /// `gate` is how long the note is held, in seconds.
    Envelope(const Shape& shape, double gate, int sampleRate);

    /// Multiplies the next `count` samples by the envelope, moving it on by as many frames.
    void Apply(float* samples, int count);

    /// Seconds from the note's start until it is silent for good.
    static double Length(const Shape& shape, double gate);

private:
    double HeldLevel(long long frame) const;

    long long frame = 0; // frames since the note started
    long long attackFrames;
    long long decayFrames;
    long long gateFrames;
    long long releaseFrames;
    double sustain;
    double gateLevel; // where the release starts from
    double attackStep;
    double decayStep;
    double releaseStep;
};

} // namespace engine
