#pragma once

#include <nlohmann/json_fwd.hpp>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Reads one JSON object of a recipe and turns every mistake into a SynthError that names the
/// recipe and the field's path. Keys it is asked for are remembered, so Finish() can reject the
/// ones nobody reads (a typo such as "atack" must not be ignored silently).
/// Borrows the JSON node: the node must outlive the reader.
class RecipeReader {
public:
    /// Throws unless `node` is an object.
    RecipeReader(const nlohmann::json& node, std::string recipe, std::string path);

    bool Has(std::string_view key) const;

    /// An optional number within [min, max]; `fallback` when the key is absent.
    double Number(std::string_view key, double fallback, double min, double max);
    double RequiredNumber(std::string_view key, double min, double max);
    int Integer(std::string_view key, int fallback, int min, int max);
    bool Bool(std::string_view key, bool fallback);
    std::string String(std::string_view key, std::string_view fallback);
    std::string RequiredString(std::string_view key);
    /// The index of the value among `choices`; `fallback` when absent (-1 makes it required).
    int Choice(std::string_view key, std::initializer_list<std::string_view> choices, int fallback);

    /// The raw value, or nullptr when absent; the key counts as read.
    const nlohmann::json* Raw(std::string_view key);
    RecipeReader Object(std::string_view key);
    /// Throws unless the key holds an array (of at least `minSize` items).
    const nlohmann::json& Array(std::string_view key, std::size_t minSize);

    /// Keys that carry notes for people (say "description"), read by nobody.
    void Allow(std::string_view key);
    /// Throws for the first key that no call above asked for.
    void Finish() const;

    /// "layers[2].env" style path of a key of this object.
    std::string PathOf(std::string_view key) const;
    std::string PathOf(std::string_view key, std::size_t index) const;
    const std::string& GetPath() const { return path; }
    const std::string& GetRecipe() const { return recipe; }

    [[noreturn]] void Fail(std::string_view key, const std::string& message) const;
    [[noreturn]] void FailAt(const std::string& fieldPath, const std::string& message) const;

private:
    const nlohmann::json& Get(std::string_view key);

    const nlohmann::json* node;
    std::string recipe;
    std::string path;
    std::vector<std::string> read;
};

} // namespace engine
