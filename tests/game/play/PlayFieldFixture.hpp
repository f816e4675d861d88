#pragma once
// A small play field for the play tests: no gravity, so nothing moves unless a test pushes it; a wallet
// in memory; the balls, pickups and session a test asks for, as inline scene JSON.

#include <string>

#include "engine/core/SceneObject.hpp"
#include "services/wallet/Wallet.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/HookRecorder.hpp"

namespace play_tests {

inline std::string BallJson(float x, float y) {
    return R"({"name": "Ball", "tag": "Ball", "layer": 8, "position": [)" + std::to_string(x) + ", " + std::to_string(y) +
           R"(, 0], "sprite": {"image": "ball_1"}, "body": {"type": "dynamic"},
              "collider": {"shape": "circle", "radius": 0.5},
              "behaviours": [{"type": "BallBehavior3D", "tappyBallsVar": "Ball",
                              "ballOne": "b1", "ballTwo": "b2", "ballThree": "b3", "ballFour": "b4", "ballFive": "b5", "ballSix": "b6"}]})";
}

class PlayField {
public:
    PlayField() : wallet(walletLog), f(testing_support::TestRegistry()) { f.engine->Provide<services::Wallet>(&wallet); }

    /// A scene named "Field" with GameControl, a session with a score text, and `objects` (JSON, comma-led).
    void Load(const std::string& objects, const std::string& templates = "") {
        f.AddScene(R"({"name": "Field", "physics": {"gravity": [0, 0]},
            "templates": {"Ball": )" + BallJson(0, 0) + templates + R"(},
            "objects": [
              {"name": "GameControl", "behaviours": [{"type": "GameControl"}]},
              {"name": "Score Text", "text": {"text": "0"}},
              {"name": "Session", "behaviours": [{"type": "GameSession", "scoreText": "Score Text"}]})" +
                   objects + "]}");
        f.Load("Field");
        f.Frame();
    }
    int Balls() {
        std::vector<engine::SceneObject*> out;
        f.World().FindAllWithTag("Ball", out);
        return static_cast<int>(out.size());
    }

    engine::Log walletLog;
    services::Wallet wallet;   ///< outlives the engine, which holds it
    testing_support::EngineFixture f;
};

} // namespace play_tests
