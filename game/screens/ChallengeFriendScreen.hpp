#pragma once
// The game-over screen's challenge button: counts a new game, zeroes the score and loads "LinkScene"
// 0.4 s after the press. It slides the challenge button too, and leaves "Background Container" alone.

#include "engine/core/Ref.hpp"
#include "engine/core/Vec3.hpp"
#include "game/screens/ExitSlide.hpp"

namespace engine {
class Registry;
}

namespace game {

class ChallengeFriendScreen : public ExitSlide {
public:
    bool ChallengeFriendsButtonPressed = false;
    float GameOverScreenSleepTimer = 0.4f;
    float movementSpeed = 10;
    engine::ObjectRef CoinIcon;
    engine::Vec3 CoinIconEndPosition{9, 4.76f, -1};
    engine::ObjectRef CurrencyTotal;
    engine::Vec3 CurrencyTotalEndPosition{9, 4.52f, 0};
    engine::ObjectRef GameOverTop;
    engine::Vec3 GameOverTopEndPosition{-0.495f, 9, 0};
    engine::ObjectRef GameOverBottom;
    engine::Vec3 GameOverBottomEndPosition{0.5642f, 9, 0};
    engine::ObjectRef HomeButton;
    engine::Vec3 HomeButtonEndPosition{-9, -3.8f, 0};
    engine::ObjectRef ChallengeFriendButton;
    engine::Vec3 ChallengeFriendEndPosition{0, -7, 0};
    engine::ObjectRef PlayAgainButton;
    engine::Vec3 PlayAgainButtonEndPosition{9, -3.8f, 0};
    engine::ObjectRef ScoreTitleLabel;
    engine::Vec3 ScoreTitleTextEndPosition{-9, -0.05f, 0};
    engine::ObjectRef ScoreText;
    engine::Vec3 ScoreTextEndPosition{9, -0.5f, 0};
    engine::ObjectRef HighScoreLabel;
    engine::Vec3 HighScoreLabelEndPosition{-9, 0.69f, 0};
    engine::ObjectRef HighScoreText;
    engine::Vec3 HighScoreTextEndPosition{9, 1.09f, 0};
    engine::ObjectRef RewardedAdButton;
    engine::Vec3 RewardedAdButtonEndPosition{0, -7, 0};
    engine::ObjectRef RateButton;
    engine::Vec3 RateButtonEndPosition{0, -7, 0};

    ChallengeFriendScreen();
    void BeforeRoutine() override;

    static void Describe(engine::Registry& registry);
};

} // namespace game
