#pragma once

#include <sstream>
#include <stdexcept>
#include <string>

namespace engine {

/// A recipe that cannot be rendered. Names the recipe and the field at fault, written as a path
/// into the recipe ("layers[1].env.attack"); the field is empty when the recipe as a whole is at
/// fault (a missing file, text that is not JSON).
class SynthError : public std::runtime_error {
public:
    SynthError(std::string recipe, std::string field, const std::string& message)
        : std::runtime_error(Compose(recipe, field, message)), recipe(std::move(recipe)),
          field(std::move(field)) {}

    const std::string& GetRecipe() const { return recipe; }
    const std::string& GetField() const { return field; }

private:
    static std::string Compose(const std::string& recipe, const std::string& field,
                               const std::string& message) {
        std::string text = "sound recipe '" + recipe + "'";
        if (!field.empty()) text += ", field '" + field + "'";
        return text + ": " + message;
    }

    std::string recipe;
    std::string field;
};

/// A number as the synthesiser's messages show it: the shortest form a stream gives ("0.5", "1e+12").
inline std::string FormatNumber(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

} // namespace engine
