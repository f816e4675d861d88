// Any bytes given to the save decoder give either data or a one-line reason: never a crash, a
// leak or undefined behaviour. Whatever decodes must come back unchanged through our own writer,
// and the game's read path must log exactly when the decoder refuses.

#include "engine/core/Log.hpp"
#include "game/state/PlayerDataCodec.hpp"
#include "game/state/PlayerDataFile.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using game::PlayerDataCodec;
    const std::span<const std::uint8_t> bytes(data, size);

    const PlayerDataCodec::Decoded decoded = PlayerDataCodec::Decode(bytes);
    if (decoded.data) {
        if (!decoded.error.empty()) std::abort();
        const PlayerDataCodec::Decoded again =
            PlayerDataCodec::Decode(PlayerDataCodec::Encode(*decoded.data));
        if (!again.data || !(*again.data == *decoded.data)) std::abort();
    } else if (decoded.error.empty() || decoded.error.find('\n') != std::string::npos) {
        std::abort();
    }

    engine::Log log;
    const auto parsed = game::PlayerDataFile::Parse(bytes, "fuzz input", log);
    if (parsed.has_value() != decoded.data.has_value()) std::abort();
    if (log.GetEntries().size() != (parsed ? 0u : 1u)) std::abort();
    return 0;
}
