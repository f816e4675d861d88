#pragma once
// The command line of `juggle`.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool help = false;
    bool version = false;
    bool autoplay = false;
    bool developer = false;
    /// Without a window: the headless autoplay demo, writing a picture of each scene it passes.
    bool demo = false;
    bool fullscreen = false;
    /// --window WxH: the window's first size in screen coordinates (else it fits the display).
    std::optional<std::pair<int, int>> windowSize;
    std::optional<std::string> script;
    std::optional<long long> frames;
    std::optional<double> seconds;
    double dt = 1.0 / 60.0;
    std::uint64_t seed = 1;
    std::optional<std::string> dataDir;
    std::optional<std::string> settings;
    std::optional<std::string> scene;
    std::optional<std::string> log;
    std::optional<std::string> dump;
    std::optional<std::string> screenshot;
    /// Without a display: write a screenshot of each scene the demo passes into this folder.
    std::optional<std::string> screenshotDir;
    /// A subcommand ("save-show", "save-write") and its arguments.
    std::vector<std::string> command;
};

/// Parses argv (an option's value may follow it or be joined to it: `--seed=3`); throws std::invalid_argument with a one-line message naming the bad option.
Options ParseOptions(const std::vector<std::string>& args);

/// The text of `juggle --help`.
const char* UsageText();

} // namespace app
