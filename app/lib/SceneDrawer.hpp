#pragma once
// The world of one frame as a draw list: every active object's sprite (with its position, rotation and
// scale), text and sparks, seen through the scene's main camera; the renderer sorts them farthest first.
// An object moved by a body is drawn between its last two physics poses (SceneObject::DrawnPosition).
// Drawing only: nothing here changes the game.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/DrawList.hpp"

namespace engine {
class Engine;
class Renderer;
struct ObjectPlan;
}

namespace app {

class SceneDrawer {
public:
    /// Fills `list` (cleared first) with what the engine's world shows now.
    void Fill(engine::Engine& engine, engine::DrawList& list);
    /// Whether a scene was loaded since the last look, that is in the frame just run (asked once a
    /// frame). A new scene's objects get their first-frame hooks only in the next frame, so a picture
    /// of this one would show them as their file has them for a frame (a best of 0, a store without its
    /// buttons): the window and the browser keep the last picture up instead. False at the first look.
    bool SceneJustLoaded(const engine::Engine& engine);
    /// Fills `list` (cleared first) with the sprites of a scene not built yet, as its file places them,
    /// seen through its camera: what its first frame draws, but where its behaviours move things first.
    static void FillPlanned(const std::vector<engine::ObjectPlan>& plans, engine::DrawList& list);

private:
    std::optional<std::uint64_t> loadsSeen;
};

/// The game's other scenes' large pictures (a background) started ahead (Renderer::MakeAhead) once the
/// first scene has been shown for a moment: the first visit to a scene then does not make them in its
/// first frame, which in the browser (one thread) is a frame of some 80 ms on a phone's screen.
class ScenesAhead {
public:
    /// Frames shown before the pictures are started: the first ones have enough to do.
    static constexpr int kAfterFrames = 30;
    /// After each frame drawn; true in the frame that starts them (Renderer::WorkAhead makes them).
    bool AfterFrame(engine::Engine& engine, engine::Renderer& renderer);

private:
    int frames = 0;
    engine::DrawList list;
};

} // namespace app
