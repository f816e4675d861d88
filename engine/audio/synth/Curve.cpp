/*
 * Turns a recipe value into a list of timed points, checked once while it is read, and later
 * evaluates that list at a given second. A log curve's values pass through std::log on the way in
 * and std::exp on the way out, so the interpolation and the search for the maximum work the same
 * for both scales. The points stay in time order, which the evaluation depends on.
 */
#include "engine/audio/synth/Curve.hpp"

#include "engine/audio/synth/RecipeReader.hpp"
#include "engine/audio/synth/SynthError.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

Curve Curve::Read(RecipeReader& reader, std::string_view key, double fallback, double min,
                  double max, bool logScale) {
    Curve curve;
    curve.logScale = logScale;
    const nlohmann::json* value = reader.Raw(key);
    auto store = [&](double time, double v) {
        curve.points.emplace_back(time, logScale ? std::log(v) : v);
    };
    if (value == nullptr) {
        // The fallback skips the range check, so a log curve needs one above zero.
        store(0.0, fallback);
        return curve;
    }
    if (value->is_number()) {
        store(0.0, reader.RequiredNumber(key, min, max));
        return curve;
    }
    const std::string path = reader.PathOf(key);
    if (!value->is_array() || value->empty()) {
        reader.FailAt(path, "must be a number or a list of [seconds, value] points");
    }
    double lastTime = 0.0;
    for (std::size_t i = 0; i < value->size(); ++i) {
        const nlohmann::json& point = (*value)[i];
        const std::string pointPath = path + "[" + std::to_string(i) + "]";
        if (!point.is_array() || point.size() != 2 || !point[0].is_number() || !point[1].is_number()) {
            reader.FailAt(pointPath, "must be a [seconds, value] pair of numbers");
        }
        double time = point[0].get<double>();
        double v = point[1].get<double>();
        // Written as a negation so that a NaN is refused too. Equal times pass and make a jump in
        // the curve.
        if (!(time >= lastTime) || time > 600.0) {
            reader.FailAt(pointPath, "time " + FormatNumber(time) + " must be from " +
                                         FormatNumber(lastTime) + " (the previous point) to 600 seconds");
        }
        if (!(v >= min && v <= max)) {
            reader.FailAt(pointPath, "value must be from " + FormatNumber(min) + " to " + FormatNumber(max) +
                                         " (got " + FormatNumber(v) + ")");
        }
        store(time, v);
        lastTime = time;
    }
    return curve;
}

double Curve::At(double seconds) const {
    if (points.empty()) return 0.0;
    double value = points.back().second;
    if (seconds <= points.front().first) {
        value = points.front().second;
    } else {
        // Stops at the first point later than `seconds`, so t0 <= seconds < t1 and the division
        // never meets zero, even where two points share a time. Past the last point nothing
        // matches and its value stands. Log points of 4000 at 0 s and 500 at 2 s give about 1414
        // at 1 s.
        for (std::size_t i = 1; i < points.size(); ++i) {
            const auto& [t1, v1] = points[i];
            if (seconds >= t1) continue;
            const auto& [t0, v0] = points[i - 1];
            value = v0 + (v1 - v0) * (seconds - t0) / (t1 - t0);
            break;
        }
    }
    return logScale ? std::exp(value) : value;
}

double Curve::Max() const {
    double best = points.empty() ? 0.0 : points.front().second;
    // Straight lines peak at their ends, so checking the points is enough; exp keeps their order,
    // so one conversion at the end will do.
    for (const auto& point : points) best = std::max(best, point.second);
    return logScale ? std::exp(best) : best;
}

} // namespace engine
