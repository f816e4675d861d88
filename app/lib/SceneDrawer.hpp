#pragma once
// The world of one frame as a draw list: every active object's sprite (with its position, rotation and
// scale), text and sparks, seen through the scene's main camera; the renderer sorts them farthest first.
// It also adds the feedback a tap game lives on, which is drawing only and never touches the game:
// a squash on a ball just tapped and a small "+N" rising from it while a tap is worth more than one point.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.hpp"

namespace engine {
class Engine;
}

namespace app {

class SceneDrawer {
public:
    static constexpr float squashSeconds = 0.18f;
    static constexpr float squashAmount = 0.28f;    ///< widest stretch, as a share of the ball's size
    static constexpr float popupSeconds = 0.7f;
    static constexpr float popupRise = 2.5f;        ///< world units the "+N" climbs over its life

    /// Fills `list` (cleared first) with what the engine's world shows now. Call it once for each
    /// frame drawn: taps are seen as a ball's upward kick between two consecutive frames.
    void Fill(engine::Engine& engine, engine::DrawList& list);

    /// How squashed the ball with this id is drawn now: 0 at rest, up to 1 right after a tap.
    float SquashOf(std::uint64_t objectId) const;
    std::size_t PopupCount() const { return popups.size(); }

private:
    struct BallTrack {
        float vy = 0;
        long long frame = -1;      ///< the frame vy was seen in
        double tappedAt = -1e9;    ///< game time of the last tap seen
        float squash = 0;          ///< as of the last Fill
        bool seen = false;
    };
    struct Popup {
        float x = 0, y = 0, z = 0;
        double startedAt = 0;
        std::string text;
    };

    void TrackBalls(engine::Engine& engine, int pointsPerTap);

    std::unordered_map<std::uint64_t, BallTrack> balls;
    std::vector<Popup> popups;
    std::string sceneName;
};

} // namespace app
