#pragma once
// The game-over screen's intro; it ends when "Main Menu Button" arrives. Its "Rewarded Ad" reference is
// set in the scene, not looked up; the ad and rate buttons move only while they are on.

#include "engine/core/Ref.hpp"
#include "engine/core/Vec3.hpp"
#include "game/screens/IntroSlide.hpp"

namespace engine {
class Registry;
}

namespace game {

class GameOverSceneStartingMovement : public IntroSlide {
public:
    float movementSpeed = 10;
    engine::ObjectRef CoinIcon;
    engine::Vec3 CoinIconEndPosition{2.54f, 4.76f, -2};
    engine::ObjectRef CurrencyTotal;
    engine::Vec3 CurrencyTotalEndPosition{1.207f, 4.52f, -2};
    engine::ObjectRef GameOverTop;
    engine::Vec3 GameOverTopEndPosition{-0.495f, 3, -2};
    engine::ObjectRef GameOverBottom;
    engine::Vec3 GameOverBottomEndPosition{0.5642f, 2.233f, -2};
    engine::ObjectRef HomeButton;
    engine::Vec3 HomeButtonEndPosition{-1.6f, -3.8f, -2};
    engine::ObjectRef PlayAgainButton;
    engine::Vec3 PlayAgainButtonEndPosition{1.6f, -3.8f, -2};
    engine::ObjectRef ScoreTitleLabel;
    engine::Vec3 ScoreTitleTextEndPosition{0, 0, -2};
    engine::ObjectRef ScoreText;
    engine::Vec3 ScoreTextEndPosition{0, -0.5f, -2};
    engine::ObjectRef HighScoreLabel;
    engine::Vec3 HighScoreLabelEndPosition{-0.78f, 0.69f, -2};
    engine::ObjectRef HighScoreText;
    engine::Vec3 HighScoreTextEndPosition{1.64f, 1.09f, -2};
    engine::ObjectRef RewardedAdButton;
    engine::Vec3 RewardedAdButtonEndPosition{-1.6f, -2.6f, -2};
    engine::ObjectRef RateButton;
    engine::Vec3 RateButtonEndPosition{1.6f, -2.6f, -2};
    engine::ObjectRef GameOverSceneLoadMovement;

    GameOverSceneStartingMovement();

    static void Describe(engine::Registry& registry);
};

} // namespace game
