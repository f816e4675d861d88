#pragma once

#include "engine/audio/synth/Echo.hpp"
#include "engine/audio/synth/PcmBuffer.hpp"

#include <cstddef>
#include <optional>
#include <vector>

namespace engine {

/// The last stage of a render: mono clips (each distinct note, rendered once) placed on a
/// timeline with a gain, a pan and an echo send, summed into 16-bit PCM.
///
/// The sum is worked out a short chunk at a time, so the only large buffer is the output
/// itself; a loop wraps whatever rings past its end onto its start, echo repeats included.
/// Owns its clips; nothing is shared between renders.
class Mixdown {
public:
    struct Settings {
        int channels = 1;
        int sampleRate = 44100;
        std::size_t frames = 0;              // length of the result
        bool loop = false;                   // the end wraps onto the start
        std::optional<Echo::Settings> echo;  // fed by the placements' sends
        std::optional<double> normalizeDb;   // scale the peak to this level, else `gain`
        double gain = 1.0;
        double fadeSeconds = 0.0;            // a fade-out over the very end (not for loops)
    };

    /// Takes the samples; returns the clip's number for Place.
    std::size_t AddClip(std::vector<float> samples);

    /// Plays `clip` from `frame`: `pan` -1 left .. 1 right turns down the far side only (the
    /// centre keeps both at full); `send` is the share fed to the echo.
    void Place(std::size_t clip, std::size_t frame, float gain, float pan, float send);

    /// Sums every placement. Samples are scaled, clamped and rounded, so no float value can
    /// reach an out-of-range integer conversion.
    PcmBuffer Render(const Settings& settings) const;

private:
    struct Placement {
        std::size_t clip;
        std::size_t frame;
        float gain, left, right, send;
    };
    /// A placement's stretch of clip that lands inside the output, wraps applied.
    struct Segment {
        std::size_t start;   // output frame
        std::size_t length;
        const float* samples;
        float gain, left, right, send;
    };

    std::vector<Segment> Segments(const Settings& settings) const;

    std::vector<std::vector<float>> clips;
    std::vector<Placement> placements;
};

} // namespace engine
