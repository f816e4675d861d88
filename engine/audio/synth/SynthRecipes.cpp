/*
 * Finds recipe files in a folder, parses them and passes them to a Synth. Load and GetNames share
 * one rule for names, so a listed name is one that Load accepts. Failures to open, read or parse a
 * file are reported as SynthErrors with an empty field, since they concern the recipe as a whole.
 */
#include "engine/audio/synth/SynthRecipes.hpp"

#include "engine/audio/synth/Synth.hpp"
#include "engine/audio/synth/SynthError.hpp"
#include "engine/scene/JsonReader.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {

namespace {

/// Names become file names, so they are kept to [a-z0-9_] and cannot climb out of the folder.
bool IsPlainName(std::string_view name) {
    // From 1 to 64 characters: "jump_2" passes, while "Coin", "a.b" and "../x" do not.
    return !name.empty() && name.size() <= 64 &&
           std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
           });
}

} // namespace

std::vector<std::string> SynthRecipes::GetNames() const {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) throw SynthError("", "", "cannot list the recipe folder " + folder.string() + ": " + error.message());
    std::vector<std::string> names;
    for (const auto& entry : entries) {
        const std::filesystem::path& path = entry.path();
        // If the file type cannot be determined, the entry is skipped and the listing goes on.
        if (path.extension() != ".json" || !entry.is_regular_file(error)) continue;
        std::string name = path.stem().string();
        if (IsPlainName(name)) names.push_back(std::move(name));
    }
    // Directory order is unspecified, so sorting is what makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

nlohmann::json SynthRecipes::Load(std::string_view name) const {
    const std::string recipe(name);
    // Must come before the path is built from the name.
    if (!IsPlainName(name)) throw SynthError(recipe, "", "a recipe name is lower-case letters, digits and _");
    const std::filesystem::path path = folder / (recipe + ".json");
    std::ifstream file(path, std::ios::binary);
    if (!file) throw SynthError(recipe, "", "no recipe file " + path.string());
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) throw SynthError(recipe, "", "cannot read " + path.string());
    try {
        return ParseBoundedJson<nlohmann::json>(text.str());
    } catch (const nlohmann::json::parse_error& error) {
        // Parser and limit errors are rethrown as SynthError, so callers learn the recipe and path
        // from one exception type.
        throw SynthError(recipe, "", path.string() + " is not valid JSON: " + error.what());
    } catch (const JsonLimitError& error) {
        throw SynthError(recipe, "", path.string() + " is " + error.what());
    }
}

PcmBuffer SynthRecipes::Render(std::string_view name, const Synth& synth) const {
    // The name is passed on as well, so that errors in the recipe's fields can name it.
    return synth.Render(Load(name), name);
}

} // namespace engine
