#pragma once
// Turns the platform's finger events into this frame's touches with phases. A finger that goes down and
// up between two frames is still delivered: began in this frame, ended in the next. No tap is lost.

#include <vector>

#include "engine/input/Touch.hpp"

namespace engine {

class Input {
public:
    Input() { touches.reserve(16); fingers.reserve(16); keys.reserve(4); }

    /// Step 1 of the frame: the events since the last frame become this frame's touches and keys.
    void BeginFrame(const std::vector<InputEvent>& events);

    const std::vector<Touch>& GetTouches() const { return touches; }
    int GetTouchCount() const { return static_cast<int>(touches.size()); }
    /// The key went down during this frame.
    bool GetKeyDown(int key) const;

private:
    struct Finger {
        int id;
        float x, y;
        bool began;        ///< went down since the last frame
        bool moved;
        bool upPending;    ///< lifted in the same batch it went down in: ends next frame
        bool ended;
        bool canceled;
    };
    Finger* FindFinger(int id);

    std::vector<Touch> touches;
    std::vector<Finger> fingers;
    std::vector<int> keys;
};

} // namespace engine
