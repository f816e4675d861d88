#pragma once
// The game in progress: scores taps into GameControl's current score, keeps the high score and both
// texts up to date, holds the tap counter the splitting rule reads, and credits tapped coins.
// One per play scene (and one on the game-over screen, whose start shows the finished game).

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/TextMesh.hpp"

namespace engine {
class Registry;
}

namespace game {

class GameSession final : public engine::Behaviour {
public:
    engine::ComponentRef<engine::TextMesh> scoreText;
    engine::ComponentRef<engine::TextMesh> highScoreText;
    bool ShouldCountTaps = true;
    int pointsPerBallTapped = 1;
    int tapCounter = 0;

    void OnCreate() override { ShouldCountTaps = true; }
    void OnStart() override;

    void AddToScore();
    void AddToTapCounter();
    void AddToCurrencyOnCoinTap();
    void ResetGame();

    static void Describe(engine::Registry& registry);
};

} // namespace game
