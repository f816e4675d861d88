#include "game/screens/PlayAgain.hpp"

#include "engine/scene/Registry.hpp"
#include "game/screens/MenuActions.hpp"
#include "game/state/GameControl.hpp"

namespace game {

PlayAgain::PlayAgain() {
    group.Add("Currency Icon", CoinIcon, CoinIconEndPosition);
    group.Add("Currency Text", CurrencyTotal, CurrencyTotalEndPosition);
    group.Add("GameOver Top", GameOverTop, GameOverTopEndPosition);
    group.Add("GameOver Bottom", GameOverBottom, GameOverBottomEndPosition);
    group.Add("Main Menu Button", HomeButton, HomeButtonEndPosition);
    group.Add("Play Again Button", PlayAgainButton, PlayAgainButtonEndPosition);
    group.Add("Score Label", ScoreTitleLabel, ScoreTitleTextEndPosition);
    group.Add("Score Text", ScoreText, ScoreTextEndPosition);
    group.Add("High Score Label", HighScoreLabel, HighScoreLabelEndPosition);
    group.Add("High Score Text", HighScoreText, HighScoreTextEndPosition);
    group.Add("Rewarded Ad", RewardedAdButton, RewardedAdButtonEndPosition, true);
    group.Add("RateOnPlayStore", RateButton, RateButtonEndPosition, true);
    Configure({.latch = &PlayAgainButtonPressed,
               .delay = &GameOverScreenSleepTimer,
               .speed = &movementSpeed,
               .targetScene = "Level 1",
               .lookUpOnPress = true,
               .clearsMenuBalls = false,
               .blankedContainer = "Background Container"});
}

void PlayAgain::BeforeRoutine() {
    CountNewGame();
    if (GameControl::soundOn)
        if (engine::AudioSource* chime = PlayGameSound.Get()) chime->Play();
}

void PlayAgain::Describe(engine::Registry& r) {
    r.Add<PlayAgain>("PlayAgain")
        .ReadOnly("PlayAgainButtonPressed", &PlayAgain::PlayAgainButtonPressed)
        .ReadOnly("GameOverScreenSleepTimer", &PlayAgain::GameOverScreenSleepTimer)
        .Field("PlayGameSound", &PlayAgain::PlayGameSound)
        .ReadOnly("movementSpeed", &PlayAgain::movementSpeed)
        .Field("CoinIcon", &PlayAgain::CoinIcon)
        .ReadOnly("CoinIconEndPosition", &PlayAgain::CoinIconEndPosition)
        .Field("CurrencyTotal", &PlayAgain::CurrencyTotal)
        .ReadOnly("CurrencyTotalEndPosition", &PlayAgain::CurrencyTotalEndPosition)
        .Field("GameOverTop", &PlayAgain::GameOverTop)
        .ReadOnly("GameOverTopEndPosition", &PlayAgain::GameOverTopEndPosition)
        .Field("GameOverBottom", &PlayAgain::GameOverBottom)
        .ReadOnly("GameOverBottomEndPosition", &PlayAgain::GameOverBottomEndPosition)
        .Field("HomeButton", &PlayAgain::HomeButton)
        .ReadOnly("HomeButtonEndPosition", &PlayAgain::HomeButtonEndPosition)
        .Field("PlayAgainButton", &PlayAgain::PlayAgainButton)
        .ReadOnly("PlayAgainButtonEndPosition", &PlayAgain::PlayAgainButtonEndPosition)
        .Field("ScoreTitleLabel", &PlayAgain::ScoreTitleLabel)
        .ReadOnly("ScoreTitleTextEndPosition", &PlayAgain::ScoreTitleTextEndPosition)
        .Field("ScoreText", &PlayAgain::ScoreText)
        .ReadOnly("ScoreTextEndPosition", &PlayAgain::ScoreTextEndPosition)
        .Field("HighScoreLabel", &PlayAgain::HighScoreLabel)
        .ReadOnly("HighScoreLabelEndPosition", &PlayAgain::HighScoreLabelEndPosition)
        .Field("HighScoreText", &PlayAgain::HighScoreText)
        .ReadOnly("HighScoreTextEndPosition", &PlayAgain::HighScoreTextEndPosition)
        .Field("RewardedAdButton", &PlayAgain::RewardedAdButton)
        .ReadOnly("RewardedAdButtonEndPosition", &PlayAgain::RewardedAdButtonEndPosition)
        .Field("RateButton", &PlayAgain::RateButton)
        .ReadOnly("RateButtonEndPosition", &PlayAgain::RateButtonEndPosition)
        .Message("OnTouchDown", &PlayAgain::OnTouchDown);
}

} // namespace game
