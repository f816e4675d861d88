#pragma once

#include "engine/audio/synth/PcmBuffer.hpp"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

/// RIFF WAVE files of 16-bit PCM, for tools, tests and audio back ends that load clips from
/// memory (SDL_mixer reads this straight from a buffer).
class WavWriter {
public:
    /// The whole file in memory, little-endian whatever the host.
    /// Throws std::invalid_argument for a buffer with no valid rate or channel count, or too big
    /// for a WAV file.
    static std::vector<std::uint8_t> Encode(const PcmBuffer& pcm);

    /// Writes beside the target first and renames over it only once every byte is on disk, so a
    /// full disk or a dead path leaves any older file whole. Throws std::runtime_error naming
    /// the path and the reason.
    static void Write(const std::filesystem::path& path, const PcmBuffer& pcm);
};

} // namespace engine
