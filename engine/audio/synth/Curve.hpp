#pragma once

#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class RecipeReader;

/// A value that may move over time: a plain number, or a list of [seconds, value] points joined
/// by straight lines and held past both ends. Log curves (filter cutoffs) are joined in
/// log space, so a sweep from 4000 to 500 Hz falls evenly by octaves.
class Curve {
public:
    Curve() = default;
    explicit Curve(double constant) : points{{0.0, constant}} {}

    /// Reads `key` of the reader's object; `fallback` when absent. Values must lie in [min, max]
    /// (and above zero for log curves); times must not go backwards.
    static Curve Read(RecipeReader& reader, std::string_view key, double fallback, double min,
                      double max, bool logScale = false);

    double At(double seconds) const;
    bool IsConstant() const { return points.size() <= 1; }
    /// The largest value anywhere on the curve.
    double Max() const;

private:
    std::vector<std::pair<double, double>> points; // stored as log values when logScale
    bool logScale = false;
};

} // namespace engine
