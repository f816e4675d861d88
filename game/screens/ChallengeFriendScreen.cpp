#include "game/screens/ChallengeFriendScreen.hpp"

#include "engine/scene/Registry.hpp"
#include "game/screens/MenuActions.hpp"

namespace game {

ChallengeFriendScreen::ChallengeFriendScreen() {
    group.Add("Currency Icon", CoinIcon, CoinIconEndPosition);
    group.Add("Currency Text", CurrencyTotal, CurrencyTotalEndPosition);
    group.Add("GameOver Top", GameOverTop, GameOverTopEndPosition);
    group.Add("GameOver Bottom", GameOverBottom, GameOverBottomEndPosition);
    group.Add("Main Menu Button", HomeButton, HomeButtonEndPosition);
    group.Add("Challenge Friend Button", ChallengeFriendButton, ChallengeFriendEndPosition);
    group.Add("Play Again Button", PlayAgainButton, PlayAgainButtonEndPosition);
    group.Add("Score Label", ScoreTitleLabel, ScoreTitleTextEndPosition);
    group.Add("Score Text", ScoreText, ScoreTextEndPosition);
    group.Add("High Score Label", HighScoreLabel, HighScoreLabelEndPosition);
    group.Add("High Score Text", HighScoreText, HighScoreTextEndPosition);
    group.Add("Rewarded Ad", RewardedAdButton, RewardedAdButtonEndPosition, true);
    group.Add("RateOnPlayStore", RateButton, RateButtonEndPosition, true);
    Configure({.latch = &ChallengeFriendsButtonPressed,
               .delay = &GameOverScreenSleepTimer,
               .speed = &movementSpeed,
               .targetScene = "LinkScene",
               .lookUpOnPress = true,
               .clearsMenuBalls = false,
               .blankedContainer = ""});
}

void ChallengeFriendScreen::BeforeRoutine() {
    CountNewGame();
}

void ChallengeFriendScreen::Describe(engine::Registry& r) {
    r.Add<ChallengeFriendScreen>("ChallengeFriendScreen")
        .ReadOnly("ChallengeFriendsButtonPressed", &ChallengeFriendScreen::ChallengeFriendsButtonPressed)
        .ReadOnly("GameOverScreenSleepTimer", &ChallengeFriendScreen::GameOverScreenSleepTimer)
        .ReadOnly("movementSpeed", &ChallengeFriendScreen::movementSpeed)
        .Field("CoinIcon", &ChallengeFriendScreen::CoinIcon)
        .ReadOnly("CoinIconEndPosition", &ChallengeFriendScreen::CoinIconEndPosition)
        .Field("CurrencyTotal", &ChallengeFriendScreen::CurrencyTotal)
        .ReadOnly("CurrencyTotalEndPosition", &ChallengeFriendScreen::CurrencyTotalEndPosition)
        .Field("GameOverTop", &ChallengeFriendScreen::GameOverTop)
        .ReadOnly("GameOverTopEndPosition", &ChallengeFriendScreen::GameOverTopEndPosition)
        .Field("GameOverBottom", &ChallengeFriendScreen::GameOverBottom)
        .ReadOnly("GameOverBottomEndPosition", &ChallengeFriendScreen::GameOverBottomEndPosition)
        .Field("HomeButton", &ChallengeFriendScreen::HomeButton)
        .ReadOnly("HomeButtonEndPosition", &ChallengeFriendScreen::HomeButtonEndPosition)
        .Field("ChallengeFriendButton", &ChallengeFriendScreen::ChallengeFriendButton)
        .ReadOnly("ChallengeFriendEndPosition", &ChallengeFriendScreen::ChallengeFriendEndPosition)
        .Field("PlayAgainButton", &ChallengeFriendScreen::PlayAgainButton)
        .ReadOnly("PlayAgainButtonEndPosition", &ChallengeFriendScreen::PlayAgainButtonEndPosition)
        .Field("ScoreTitleLabel", &ChallengeFriendScreen::ScoreTitleLabel)
        .ReadOnly("ScoreTitleTextEndPosition", &ChallengeFriendScreen::ScoreTitleTextEndPosition)
        .Field("ScoreText", &ChallengeFriendScreen::ScoreText)
        .ReadOnly("ScoreTextEndPosition", &ChallengeFriendScreen::ScoreTextEndPosition)
        .Field("HighScoreLabel", &ChallengeFriendScreen::HighScoreLabel)
        .ReadOnly("HighScoreLabelEndPosition", &ChallengeFriendScreen::HighScoreLabelEndPosition)
        .Field("HighScoreText", &ChallengeFriendScreen::HighScoreText)
        .ReadOnly("HighScoreTextEndPosition", &ChallengeFriendScreen::HighScoreTextEndPosition)
        .Field("RewardedAdButton", &ChallengeFriendScreen::RewardedAdButton)
        .ReadOnly("RewardedAdButtonEndPosition", &ChallengeFriendScreen::RewardedAdButtonEndPosition)
        .Field("RateButton", &ChallengeFriendScreen::RateButton)
        .ReadOnly("RateButtonEndPosition", &ChallengeFriendScreen::RateButtonEndPosition)
        .Message("OnTouchDown", &ChallengeFriendScreen::OnTouchDown);
}

} // namespace game
