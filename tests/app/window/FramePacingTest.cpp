// The window's frame loop waits to the display only where nothing else paces it.
#include <gtest/gtest.h>

#include "app/lib/FramePacing.hpp"

namespace {

using app::FrameConditions;
using app::FramePacing;

// A table of conditions goes through FramePacing::Interval: confirmed vsync needs no wait, a pause
// slows the loop to 15 frames a second even with vsync, and a software renderer is paced by the
// loop whatever it claims. Rates of 0 and 5000 fall back to 60 Hz.
TEST(FramePacing, TheLoopWaitsToTheDisplayUnlessVsyncDoes) {
    const struct {
        const char* what;
        // In order: paused, vsync confirmed, software renderer, display rate in Hz.
        FrameConditions conditions;
        // Seconds per frame; 0 means no wait.
        double interval;
    } cases[] = {
        {"vsync confirmed", {false, true, false, 60}, 0},
        {"vsync confirmed on a 144 Hz display", {false, true, false, 144}, 0},
        {"vsync refused", {false, false, false, 60}, 1.0 / 60},
        {"vsync refused on a 144 Hz display", {false, false, false, 144}, 1.0 / 144},
        {"vsync refused, the rate unknown", {false, false, false, 0}, 1.0 / 60},
        {"vsync refused, a rate no display has", {false, false, false, 5000}, 1.0 / 60},
        {"software renderer", {false, false, true, 75}, 1.0 / 75},
        {"software renderer that claims vsync", {false, true, true, 0}, 1.0 / 60},
        {"paused", {true, false, false, 60}, 1.0 / 15},
        {"paused with vsync", {true, true, false, 144}, 1.0 / 15},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(FramePacing::Interval(c.conditions), c.interval) << c.what;
}

} // namespace
