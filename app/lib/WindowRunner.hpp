#pragma once
// `juggle` with a window: the game on the SDL platform, drawn every frame, until the player closes it
// (or a given run length passes, for tests). Game time and sound stop while the window is in the
// background or minimised.

#include <iosfwd>

#include "app/lib/Options.hpp"

namespace app {

/// Plays in a window; returns the exit code. Throws engine::NoDisplayError when no window can be
/// opened, before anything of the game has run, so the caller can fall back to the headless demo.
int RunWindow(const Options& options, std::ostream& out, std::ostream& err);

} // namespace app
