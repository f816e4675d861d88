#pragma once
// The world of one frame as a draw list: every active object's sprite (with its position, rotation and
// scale), text and sparks, seen through the scene's main camera; the renderer sorts them farthest first.
// An object moved by a body is drawn between its last two physics poses (SceneObject::DrawnPosition).
// Drawing only: nothing here changes the game.

#include "engine/render/DrawList.hpp"

namespace engine {
class Engine;
}

namespace app {

class SceneDrawer {
public:
    /// Fills `list` (cleared first) with what the engine's world shows now.
    void Fill(engine::Engine& engine, engine::DrawList& list);
};

} // namespace app
