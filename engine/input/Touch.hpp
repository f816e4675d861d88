#pragma once
// One touch of this frame, as the platform numbers its phases. Positions are screen pixels of the game
// view, origin at the top left, y downwards.

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    float x = 0, y = 0;
};

/// What a platform reports between frames, in the order it happened.
struct InputEvent {
    enum class Kind { FingerDown, FingerMove, FingerUp, FingerCancel, KeyDown, RawTouch };
    Kind kind = Kind::FingerDown;
    int fingerId = 0;
    float x = 0, y = 0;
    int key = 0;
    TouchPhase rawPhase = TouchPhase::Began;   ///< RawTouch only: delivered as is, for one frame
};

/// The device's back key arrives as Escape.
inline constexpr int kKeyEscape = 27;

} // namespace engine
