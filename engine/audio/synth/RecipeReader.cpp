/*
 * Reads typed, range-checked fields from one JSON object and throws a SynthError with the recipe
 * and field path when something is wrong. The getters go through Raw, which records each key asked
 * for, and Finish rejects keys of the object that were never recorded, which catches misspelt
 * fields. A caller must therefore ask for or Allow every field it accepts before calling Finish.
 * Nested objects get a reader of their own, with a longer path and a separate record.
 */
#include "engine/audio/synth/RecipeReader.hpp"

#include "engine/audio/synth/SynthError.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

std::string Describe(const nlohmann::json& value) {
    std::string text = value.dump();
    // Long values are cut to 37 characters plus the dots, 40 in all.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

} // namespace

// Only a pointer to `node` is kept, so the JSON must outlive the reader.
RecipeReader::RecipeReader(const nlohmann::json& node, std::string recipe, std::string path)
    : node(&node), recipe(std::move(recipe)), path(std::move(path)) {
    // The parameter `path` has been moved from by now, hence `this->path`.
    if (!node.is_object()) FailAt(this->path, "must be a JSON object (got " + Describe(node) + ")");
}

// Only looks; unlike the getters it does not record the key.
bool RecipeReader::Has(std::string_view key) const { return node->contains(key); }

// Records the key even when it is absent, and only once however often it is read.
const nlohmann::json* RecipeReader::Raw(std::string_view key) {
    if (std::find(read.begin(), read.end(), key) == read.end()) read.emplace_back(key);
    auto found = node->find(key);
    return found == node->end() ? nullptr : &*found;
}

const nlohmann::json& RecipeReader::Get(std::string_view key) {
    const nlohmann::json* value = Raw(key);
    if (value == nullptr) Fail(key, "is required");
    return *value;
}

// The fallback is returned as it is, without a range check. A JSON null counts as present and
// fails as not being a number.
double RecipeReader::Number(std::string_view key, double fallback, double min, double max) {
    if (!Has(key)) {
        Raw(key);
        return fallback;
    }
    return RequiredNumber(key, min, max);
}

double RecipeReader::RequiredNumber(std::string_view key, double min, double max) {
    const nlohmann::json& value = Get(key);
    if (!value.is_number()) Fail(key, "must be a number (got " + Describe(value) + ")");
    double number = value.get<double>();
    // Both limits are allowed values. NaN needs the isfinite test, since its comparisons with the
    // limits are false.
    if (!std::isfinite(number) || number < min || number > max) {
        Fail(key, "must be from " + FormatNumber(min) + " to " + FormatNumber(max) + " (got " +
                      FormatNumber(number) + ")");
    }
    return number;
}

int RecipeReader::Integer(std::string_view key, int fallback, int min, int max) {
    if (!Has(key)) {
        Raw(key);
        return fallback;
    }
    const nlohmann::json& value = Get(key);
    double number = RequiredNumber(key, min, max);
    // 3.0 is accepted as a whole number and 3.5 is not.
    if (!value.is_number_integer() && std::floor(number) != number) {
        Fail(key, "must be a whole number (got " + FormatNumber(number) + ")");
    }
    return static_cast<int>(number);
}

bool RecipeReader::Bool(std::string_view key, bool fallback) {
    const nlohmann::json* value = Raw(key);
    if (value == nullptr) return fallback;
    if (!value->is_boolean()) Fail(key, "must be true or false (got " + Describe(*value) + ")");
    return value->get<bool>();
}

std::string RecipeReader::String(std::string_view key, std::string_view fallback) {
    const nlohmann::json* value = Raw(key);
    if (value == nullptr) return std::string(fallback);
    if (!value->is_string()) Fail(key, "must be a string (got " + Describe(*value) + ")");
    return value->get<std::string>();
}

std::string RecipeReader::RequiredString(std::string_view key) {
    // Fails when the key is missing, so the fallback on the next line is never used.
    Get(key);
    return String(key, "");
}

int RecipeReader::Choice(std::string_view key, std::initializer_list<std::string_view> choices,
                         int fallback) {
    if (!Has(key)) {
        // A negative fallback makes the field required: Get throws when the key is absent.
        if (fallback < 0) Get(key);
        Raw(key);
        return fallback;
    }
    std::string value = String(key, "");
    int index = 0;
    std::string list;
    for (std::string_view choice : choices) {
        if (choice == value) return index;
        // The list is built during the search, so it is complete by the time no choice has
        // matched.
        list += (index == 0 ? "" : ", ") + std::string(choice);
        ++index;
    }
    Fail(key, "must be one of " + list + " (got \"" + value + "\")");
}

RecipeReader RecipeReader::Object(std::string_view key) {
    // Inside "layers[0]", the key "filter" gives a reader whose path is "layers[0].filter".
    return RecipeReader(Get(key), recipe, PathOf(key));
}

const nlohmann::json& RecipeReader::Array(std::string_view key, std::size_t minSize) {
    const nlohmann::json& value = Get(key);
    if (!value.is_array()) Fail(key, "must be a list (got " + Describe(value) + ")");
    if (value.size() < minSize) {
        Fail(key, "needs at least " + std::to_string(minSize) + " item" + (minSize == 1 ? "" : "s"));
    }
    // This refers to the reader's own JSON and is not a copy, so it lives only as long as that
    // does.
    return value;
}

void RecipeReader::Allow(std::string_view key) { Raw(key); }

void RecipeReader::Finish() const {
    for (auto item = node->begin(); item != node->end(); ++item) {
        if (std::find(read.begin(), read.end(), item.key()) == read.end()) {
            Fail(item.key(), "unknown field");
        }
    }
}

std::string RecipeReader::PathOf(std::string_view key) const {
    // The top-level object has an empty path, and its fields get no leading dot.
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string RecipeReader::PathOf(std::string_view key, std::size_t index) const {
    return PathOf(key) + "[" + std::to_string(index) + "]";
}

void RecipeReader::Fail(std::string_view key, const std::string& message) const {
    FailAt(PathOf(key), message);
}

void RecipeReader::FailAt(const std::string& fieldPath, const std::string& message) const {
    // Every failure ends in this throw. Callers rely on it not returning, for instance when they
    // dereference a value they have just checked.
    throw SynthError(recipe, fieldPath, message);
}

} // namespace engine
