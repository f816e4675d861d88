#pragma once
// `juggle --headless`: the game with no window, no audio device and virtual clocks, driven by a script,
// a run length or the autoplay player. The same seed and script give the same dump and log.

#include <functional>
#include <iosfwd>
#include <string>

#include "app/lib/Options.hpp"

namespace app {

class GameApp;

/// Draws the current frame into a PNG; false with a reason when it cannot.
using ScreenshotFn = std::function<bool(GameApp& app, const std::string& path, std::string& error)>;

/// Runs a whole headless session; returns the exit code (0 fine, 1 failure, 2 bad script or option).
int RunHeadless(const Options& options, std::ostream& out, std::ostream& err, const ScreenshotFn& screenshot = {});

} // namespace app
