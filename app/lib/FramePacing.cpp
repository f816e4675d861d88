#include "app/lib/FramePacing.hpp"

namespace app {

double FramePacing::Interval(const FrameConditions& c) {
    if (c.paused) return pausedInterval;
    if (c.vsyncConfirmed && !c.software) return 0;
    // A rate no display has is a driver's guess: the usual one is the better bet.
    const int hz = c.refreshHz >= 24 && c.refreshHz <= 500 ? c.refreshHz : defaultRefreshHz;
    return 1.0 / hz;
}

double FramePacing::NextDue(double lastDue, double now, double interval) {
    const double due = lastDue + interval;
    return due < now - interval ? now : due;
}

} // namespace app
