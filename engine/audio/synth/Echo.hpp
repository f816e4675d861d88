#pragma once

#include <cstddef>
#include <vector>

namespace engine {

/// A feedback delay fed by the mix's send. In stereo the repeats bounce left, right, left...;
/// each repeat loses `feedback` and some treble (`damp`, a cutoff in Hz), like a tape echo.
class Echo {
public:
    struct Settings {
        double time = 0.25;     // seconds between repeats
        double feedback = 0.35; // level of each repeat against the one before
        double mix = 0.3;       // level of the first repeat against the dry send
        double damp = 5000.0;   // Hz
    };

    Echo(const Settings& settings, int sampleRate);

    /// Feeds `count` frames of the mono `send` and adds the repeats into `left` and `right`.
    /// Without `right` (mono) both sides are summed into `left`; without `left` the repeats are
    /// only fed, not heard (priming a loop). Streams: call again for the frames that follow.
    void Process(const float* send, float* left, float* right, std::size_t count);

    /// Seconds until the repeats have faded below -60 dB (capped at a few seconds).
    static double TailSeconds(const Settings& settings);

private:
    Settings settings;
    std::vector<float> leftLine;
    std::vector<float> rightLine;
    std::size_t cursor = 0;
    double dampCoefficient;
    float dampState = 0.0f;
};

} // namespace engine
