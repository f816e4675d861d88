/*
 * Encodes a PcmBuffer as a 16-bit WAV file in memory and writes it to disk. Encode checks the
 * format and size before it builds the bytes; Write sends them to a temporary file and renames
 * that over the target, so a failed write leaves an existing target as it was.
 */
#include "engine/audio/synth/WavWriter.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <system_error>

namespace engine {

namespace {

// 12 bytes of RIFF header, 24 of format chunk and 8 for the data chunk's tag and size.
constexpr std::size_t headerBytes = 44;

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    // Low byte first, as WAV requires, whatever the machine's own order: 0x01020304 becomes 04 03
    // 02 01.
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void Put16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// The array type admits only four-character literals; the closing zero is not written.
void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) { out.insert(out.end(), tag, tag + 4); }

} // namespace

std::vector<std::uint8_t> WavWriter::Encode(const PcmBuffer& pcm) {
    if (pcm.channels < 1 || pcm.channels > 8 || pcm.sampleRate < 1 || pcm.sampleRate > 384000) {
        throw std::invalid_argument("WAV: " + std::to_string(pcm.channels) + " channels at " +
                                    std::to_string(pcm.sampleRate) + " Hz cannot be written");
    }
    const std::size_t dataBytes = pcm.GetFrames() * static_cast<std::size_t>(pcm.channels) * 2;
    // Leaves room for the header, so that the RIFF size below still fits in 32 bits.
    if (dataBytes > std::numeric_limits<std::uint32_t>::max() - headerBytes) {
        throw std::invalid_argument("WAV: " + std::to_string(dataBytes) + " bytes of sound is too much for one file");
    }
    const auto blockAlign = static_cast<std::uint16_t>(pcm.channels * 2);
    std::vector<std::uint8_t> out;
    out.reserve(headerBytes + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out the first 8 bytes of the file, hence 44 - 8 = 36. One second of
    // mono at 44100 Hz has 88200 data bytes and gives 88236.
    Put32(out, static_cast<std::uint32_t>(36 + dataBytes));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1); // integer PCM
    Put16(out, static_cast<std::uint16_t>(pcm.channels));
    Put32(out, static_cast<std::uint32_t>(pcm.sampleRate));
    Put32(out, static_cast<std::uint32_t>(pcm.sampleRate) * blockAlign);
    Put16(out, blockAlign);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, static_cast<std::uint32_t>(dataBytes));
    const std::size_t count = dataBytes / 2; // whole frames only
    out.resize(headerBytes + dataBytes);
    std::uint8_t* data = out.data() + headerBytes;
    for (std::size_t i = 0; i < count; ++i) {
        // The cast keeps the bit pattern of negative samples: -2 becomes 0xFFFE, stored as FE FF.
        const auto value = static_cast<std::uint16_t>(pcm.samples[i]);
        data[2 * i] = static_cast<std::uint8_t>(value);
        data[2 * i + 1] = static_cast<std::uint8_t>(value >> 8);
    }
    return out;
}

void WavWriter::Write(const std::filesystem::path& path, const PcmBuffer& pcm) {
    const std::vector<std::uint8_t> bytes = Encode(pcm);
    std::filesystem::path temporary = path;
    temporary += ".part";
    // Always throws, so the code after a call to it runs only on success.
    auto fail = [&](const std::string& reason) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw std::runtime_error("cannot write WAV file " + path.string() + ": " + reason);
    };
    std::FILE* file = std::fopen(temporary.string().c_str(), "wb");
    if (file == nullptr) fail(std::strerror(errno));
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Saved at once, because the flush and close that follow may overwrite errno.
    const int writeErrno = errno;
    const bool flushed = written && std::fflush(file) == 0;
    const int flushErrno = errno;
    // Closes the file even after a failed write, before fail removes it.
    const bool closed = std::fclose(file) == 0;
    if (!written) fail(std::strerror(writeErrno));
    // If the flush worked, the close failed and errno is its own; otherwise the saved value is
    // reported.
    if (!flushed || !closed) fail(std::strerror(flushed ? errno : flushErrno));
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) fail(error.message());
}

} // namespace engine
