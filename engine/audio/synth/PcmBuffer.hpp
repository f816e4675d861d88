#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// Rendered sound: 16-bit PCM, interleaved when stereo. Owned by whoever asked for the render;
/// the synthesiser keeps nothing.
struct PcmBuffer {
    int sampleRate = 44100;
    int channels = 1;
    /// True for music: the last frame leads straight into the first, so play it on repeat.
    bool loops = false;
    std::vector<std::int16_t> samples;

    std::size_t GetFrames() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    double GetSeconds() const {
        return sampleRate > 0 ? static_cast<double>(GetFrames()) / sampleRate : 0.0;
    }
};

} // namespace engine
