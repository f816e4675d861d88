#pragma once
// How long the window's frame loop waits between frames. With vsync confirmed, presenting a frame
// waits for the display, so the loop need not; without it (refused, turned off with SDL_RENDER_VSYNC=0,
// or a software renderer) the loop would spin as fast as it can, so it waits to the display's refresh
// rate. A paused game (window in the background or minimised) runs at a low rate whatever the display.

namespace app {

struct FrameConditions {
    bool paused = false;
    bool vsyncConfirmed = false;  ///< the renderer reports that presenting waits for the display
    bool software = false;        ///< a software renderer never waits for the display
    int refreshHz = 0;            ///< the display's refresh rate; 0 when unknown
};

class FramePacing {
public:
    static constexpr int defaultRefreshHz = 60;     ///< when the display does not say
    static constexpr double pausedInterval = 1.0 / 15.0;

    /// The time between one frame's due time and the next's, in seconds; 0: no wait.
    static double Interval(const FrameConditions& conditions);

    /// When the next frame is due, `interval` after the last one was due rather than after it began:
    /// a wait that ends early or late (a sleep counts whole milliseconds: 16 of 16.7 would give 62.5
    /// frames a second on a 60 Hz display, one in 25 never shown) is made up at the next, so the rate
    /// is the display's. A loop more than a frame behind (or at its first frame) starts afresh from
    /// `now` instead of rushing to catch up.
    static double NextDue(double lastDue, double now, double interval);
};

} // namespace app
