#pragma once
// Delayed routines: a continuation that runs once a wait of real time has passed. A routine belongs to
// the object of the behaviour that started it and ends with it (and so with its scene).

#include <functional>
#include <vector>

#include "engine/core/ObjectHandle.hpp"

namespace engine {

class World;

class Routines {
public:
    /// `now` is the real time of the current frame; the routine runs in the first frame at or past now + seconds.
    void Start(ObjectHandle owner, float seconds, std::function<void()> then);
    /// Runs the routines that are due, in the order they were started. Routines started meanwhile wait
    /// for a later frame.
    void Run(double realTime, const World& world);
    void SetNow(double realTime) { now = realTime; }
    std::size_t GetCount() const { return routines.size(); }

private:
    struct Routine {
        ObjectHandle owner;
        double due;
        std::function<void()> then;
    };
    std::vector<Routine> routines;
    std::vector<std::function<void()>> due;       ///< kept between frames for its room
    std::vector<std::function<void()>> running;
    double now = 0;
};

} // namespace engine
