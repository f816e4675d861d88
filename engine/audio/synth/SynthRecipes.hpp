#pragma once

#include "engine/audio/synth/PcmBuffer.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Synth;

/// The recipe folder (assets/sounds): one <name>.json per sound, the name being what the game
/// asks for ("coin", "music"). Reads files on demand and keeps nothing.
class SynthRecipes {
public:
    explicit SynthRecipes(std::filesystem::path folder) : folder(std::move(folder)) {}

    /// Every recipe name, sorted. Throws SynthError when the folder cannot be read.
    std::vector<std::string> GetNames() const;

    /// The parsed recipe. Throws SynthError for a name that is not a plain lower-case word, a
    /// missing file, or text that is not JSON.
    nlohmann::json Load(std::string_view name) const;

    /// Load, then render.
    PcmBuffer Render(std::string_view name, const Synth& synth) const;

    const std::filesystem::path& GetFolder() const { return folder; }

private:
    std::filesystem::path folder;
};

} // namespace engine
