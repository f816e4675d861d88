#pragma once
// Prints the usual console report and, at the end, each figure as a ratio of two benchmarks of the same
// run: the median over the repetitions of each side, with the target beside it. Run with
// --benchmark_repetitions=N --benchmark_enable_random_interleaving=true so the two sides take turns on
// the machine and a noisy moment hurts both alike.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

struct Figure {
    std::string name;          ///< what the figure is, as the table names it
    std::string numerator;     ///< benchmark name, e.g. "EngineFrame/28"
    std::string denominator;
    double target;             ///< the ratio must not exceed it
    std::string counter;       ///< empty: CPU time per iteration; else this user counter
    /// When set, each side is a difference: (numerator - numeratorLess) / (denominator - denominatorLess),
    /// e.g. what the engine adds to Box2D at 2,000 balls over what it adds at 200.
    std::string numeratorLess = {}, denominatorLess = {};
    /// When set, the figure is a ratio of ratios: (numerator / denominator) / (over / overDenominator),
    /// e.g. how the engine's frame grows from 200 to 2,000 balls against how raw Box2D's step grows.
    std::string over = {}, overDenominator = {};
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    /// Colours only on a terminal, so that scripts can read the report.
    explicit RatioReporter(std::vector<Figure> figures)
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular), figures(std::move(figures)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            // Each repetition when they are reported; else (aggregates only) the median Google Benchmark took.
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.run_type != Run::RT_Iteration && !median) continue;
            const std::string key = r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args);
            auto& t = median ? medianTimes : times;
            auto& c = median ? medianCounters : counters;
            t[key].push_back(r.iterations > 0 ? r.cpu_accumulated_time / static_cast<double>(r.iterations) : 0);
            for (const auto& [name, counter] : r.counters) c[key + "#" + name].push_back(counter.value);
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-44s %14s %14s %9s %8s  %s\n", "figure", "numerator", "denominator", "ratio", "target", "met");
        for (const Figure& f : figures) {
            const auto* num = Values(f.numerator, f.counter);
            const auto* den = Values(f.denominator, f.counter);
            if (!num || !den) continue;  // filtered out of this run
            double n = Median(*num), d = Median(*den);
            if (!f.numeratorLess.empty()) {
                const auto* numLess = Values(f.numeratorLess, f.counter);
                const auto* denLess = Values(f.denominatorLess, f.counter);
                if (!numLess || !denLess) continue;
                n -= Median(*numLess);
                d -= Median(*denLess);
            }
            // Nothing over nothing is a ratio of one: both sides equal.
            double ratio = d > 0 ? n / d : (n == 0 ? 1.0 : 1e300);
            if (!f.over.empty()) {
                const auto* o = Values(f.over, f.counter);
                const auto* od = Values(f.overDenominator, f.counter);
                if (!o || !od) continue;
                const double base = Median(*o) / Median(*od);
                ratio = base > 0 ? ratio / base : 1e300;
                n = ratio * base;   // shown: the engine's ratio over Box2D's
                d = base;
            }
            const bool met = ratio <= f.target + 1e-9;
            char shown[32];
            if (ratio > 1e9) std::snprintf(shown, sizeof shown, "%9s", "inf");
            else std::snprintf(shown, sizeof shown, "%9.3f", ratio);
            const std::string ns = f.over.empty() ? Show(n, f.counter) : Plain(n) + " x";
            const std::string ds = f.over.empty() ? Show(d, f.counter) : Plain(d) + " x";
            if (f.target >= 1e9)   // for reference: no target
                std::printf("%-44s %14s %14s %s %8s\n", f.name.c_str(), ns.c_str(), ds.c_str(), shown, "");
            else
                std::printf("%-44s %14s %14s %s %8.2f  %s\n", f.name.c_str(), ns.c_str(), ds.c_str(), shown, f.target,
                            met ? "yes" : "NO");
        }
        std::fflush(stdout);
    }

private:
    const std::vector<double>* Values(const std::string& key, const std::string& counter) const {
        const std::string name = counter.empty() ? key : key + "#" + counter;
        for (const auto* from : {counter.empty() ? &times : &counters, counter.empty() ? &medianTimes : &medianCounters}) {
            auto it = from->find(name);
            if (it != from->end() && !it->second.empty()) return &it->second;
        }
        return nullptr;
    }
    static double Median(std::vector<double> v) {
        std::sort(v.begin(), v.end());
        const std::size_t m = v.size() / 2;
        return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
    }
    static std::string Plain(double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.3f", v);
        return buf;
    }
    static std::string Show(double v, const std::string& counter) {
        char buf[64];
        if (!counter.empty()) std::snprintf(buf, sizeof buf, "%.0f", v);
        else if (std::abs(v) < 1e-3) std::snprintf(buf, sizeof buf, "%.2f us", v * 1e6);
        else std::snprintf(buf, sizeof buf, "%.3f ms", v * 1e3);
        return buf;
    }

    std::vector<Figure> figures;
    std::map<std::string, std::vector<double>> times;      ///< seconds of CPU per iteration, one per repetition
    std::map<std::string, std::vector<double>> counters;
    std::map<std::string, std::vector<double>> medianTimes;   ///< when only aggregates are reported
    std::map<std::string, std::vector<double>> medianCounters;
};

/// The main of a bench program: the figures are printed after the usual report.
inline int RunWithFigures(int argc, char** argv, std::vector<Figure> figures) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter(std::move(figures));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
