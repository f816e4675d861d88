#include "engine/core/Routines.hpp"

#include "engine/core/World.hpp"

namespace engine {

void Routines::Start(ObjectHandle owner, float seconds, std::function<void()> then) {
    routines.push_back({owner, now + static_cast<double>(seconds), std::move(then)});
}

void Routines::Run(double realTime, const World& world) {
    // Virtual clocks advance by sums of the frame step; a hair of slack keeps 0.4 s at 24 frames of 1/60.
    constexpr double kSlack = 1e-7;
    const std::size_t n = routines.size();
    due.clear();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Routine& r = routines[i];
        if (!world.Get(r.owner)) continue;  // its object is gone: the routine ends with it
        if (realTime + kSlack >= r.due) {
            due.push_back(std::move(r.then));
        } else {
            if (kept != i) routines[kept] = std::move(r);
            ++kept;
        }
    }
    // Keep the routines started after the snapshot, in order.
    for (std::size_t i = n; i < routines.size(); ++i) routines[kept++] = std::move(routines[i]);
    routines.resize(kept);
    // Run from a list of their own: a routine may start others. The list keeps its room for next time.
    running.swap(due);
    for (auto& fn : running) fn();
    running.clear();
}

} // namespace engine
