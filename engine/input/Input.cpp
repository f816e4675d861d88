/*
 * Folds a batch of events into a persistent finger list, then rebuilds the touch list from it, so
 * a finger keeps its state across frames while touches and keys last one frame. BeginFrame must
 * run before the getters are read, since they return what the latest call built.
 */
#include "engine/input/Input.hpp"

#include <algorithm>

namespace engine {

// Ended and canceled fingers are skipped, so a new press can reuse their id before they are
// erased.
Input::Finger* Input::FindFinger(int id) {
    for (Finger& f : fingers)
        if (f.id == id && !f.ended && !f.canceled) return &f;
    return nullptr;
}

bool Input::GetKeyDown(int key) const { return std::find(keys.begin(), keys.end(), key) != keys.end(); }

void Input::BeginFrame(const std::vector<InputEvent>& events) {
    touches.clear();
    keys.clear();
    // Fingers lifted last frame are gone; a lift held back from last frame ends now.
    fingers.erase(std::remove_if(fingers.begin(), fingers.end(), [](const Finger& f) { return f.ended || f.canceled; }),
                  fingers.end());
    for (Finger& f : fingers) {
        f.began = false;
        f.moved = false;
        // Runs after the erase; the other way round, the held-back finger would be dropped before
        // its end was reported.
        if (f.upPending) {
            f.upPending = false;
            f.ended = true;
        }
    }
    std::vector<Touch> raw;
    for (const InputEvent& e : events) {
        switch (e.kind) {
        case InputEvent::Kind::FingerDown: {
            if (Finger* old = FindFinger(e.fingerId)) old->ended = true;  // a lost lift: close it
            fingers.push_back({e.fingerId, e.x, e.y, true, false, false, false, false});
            break;
        }
        case InputEvent::Kind::FingerMove:
            if (Finger* f = FindFinger(e.fingerId); f && !f->upPending) {
                // Movement accumulates over the batch: going from x 10 to 20 and back to 10 still
                // counts as moved.
                f->moved = f->moved || f->x != e.x || f->y != e.y;
                f->x = e.x;
                f->y = e.y;
            }
            break;
        case InputEvent::Kind::FingerUp:
            if (Finger* f = FindFinger(e.fingerId); f && !f->upPending) {
                f->x = e.x;
                f->y = e.y;
                if (f->began) f->upPending = true;  // it must be seen as began first
                else f->ended = true;
            }
            break;
        case InputEvent::Kind::FingerCancel:
            if (Finger* f = FindFinger(e.fingerId)) {
                // A finger that went down in this batch reports Began now and Ended next frame,
                // not Canceled.
                if (f->began) f->upPending = true;
                else f->canceled = true;
            }
            break;
        case InputEvent::Kind::KeyDown:
            keys.push_back(e.key);
            break;
        case InputEvent::Kind::RawTouch:
            raw.push_back({e.fingerId, e.rawPhase, e.x, e.y});
            break;
        }
    }
    for (const Finger& f : fingers) {
        // Began outranks the rest, so a press that also moved shows as Began at its latest
        // position.
        TouchPhase phase = f.began      ? TouchPhase::Began
                           : f.canceled ? TouchPhase::Canceled
                           : f.ended    ? TouchPhase::Ended
                           : f.moved    ? TouchPhase::Moved
                                        : TouchPhase::Stationary;
        touches.push_back({f.id, phase, f.x, f.y});
    }
    touches.insert(touches.end(), raw.begin(), raw.end());
}

} // namespace engine
