#include "game/screens/MainMenuFromGameOver.hpp"

#include "engine/scene/Registry.hpp"
#include "engine/core/World.hpp"
#include "game/play/GameSession.hpp"
#include "game/screens/MenuActions.hpp"

namespace game {

MainMenuFromGameOver::MainMenuFromGameOver() {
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
               .targetScene = "Start Menu",
               .lookUpOnPress = true,
               .clearsMenuBalls = false,
               .blankedContainer = "Background Container"});
}

void MainMenuFromGameOver::BeforeRoutine() {
    CountNewGame();
}

void MainMenuFromGameOver::BeforeLoad() {
    if (GameSession* session = world().FindObjectOfType<GameSession>()) session->ResetGame();
    ZeroScore();
}

void MainMenuFromGameOver::Describe(engine::Registry& r) {
    r.Add<MainMenuFromGameOver>("MainMenuFromGameOver")
        .ReadOnly("PlayAgainButtonPressed", &MainMenuFromGameOver::PlayAgainButtonPressed)
        .ReadOnly("GameOverScreenSleepTimer", &MainMenuFromGameOver::GameOverScreenSleepTimer)
        .ReadOnly("movementSpeed", &MainMenuFromGameOver::movementSpeed)
        .Field("CoinIcon", &MainMenuFromGameOver::CoinIcon)
        .ReadOnly("CoinIconEndPosition", &MainMenuFromGameOver::CoinIconEndPosition)
        .Field("CurrencyTotal", &MainMenuFromGameOver::CurrencyTotal)
        .ReadOnly("CurrencyTotalEndPosition", &MainMenuFromGameOver::CurrencyTotalEndPosition)
        .Field("GameOverTop", &MainMenuFromGameOver::GameOverTop)
        .ReadOnly("GameOverTopEndPosition", &MainMenuFromGameOver::GameOverTopEndPosition)
        .Field("GameOverBottom", &MainMenuFromGameOver::GameOverBottom)
        .ReadOnly("GameOverBottomEndPosition", &MainMenuFromGameOver::GameOverBottomEndPosition)
        .Field("HomeButton", &MainMenuFromGameOver::HomeButton)
        .ReadOnly("HomeButtonEndPosition", &MainMenuFromGameOver::HomeButtonEndPosition)
        .Field("PlayAgainButton", &MainMenuFromGameOver::PlayAgainButton)
        .ReadOnly("PlayAgainButtonEndPosition", &MainMenuFromGameOver::PlayAgainButtonEndPosition)
        .Field("ScoreTitleLabel", &MainMenuFromGameOver::ScoreTitleLabel)
        .ReadOnly("ScoreTitleTextEndPosition", &MainMenuFromGameOver::ScoreTitleTextEndPosition)
        .Field("ScoreText", &MainMenuFromGameOver::ScoreText)
        .ReadOnly("ScoreTextEndPosition", &MainMenuFromGameOver::ScoreTextEndPosition)
        .Field("HighScoreLabel", &MainMenuFromGameOver::HighScoreLabel)
        .ReadOnly("HighScoreLabelEndPosition", &MainMenuFromGameOver::HighScoreLabelEndPosition)
        .Field("HighScoreText", &MainMenuFromGameOver::HighScoreText)
        .ReadOnly("HighScoreTextEndPosition", &MainMenuFromGameOver::HighScoreTextEndPosition)
        .Field("RewardedAdButton", &MainMenuFromGameOver::RewardedAdButton)
        .ReadOnly("RewardedAdButtonEndPosition", &MainMenuFromGameOver::RewardedAdButtonEndPosition)
        .Field("RateButton", &MainMenuFromGameOver::RateButton)
        .ReadOnly("RateButtonEndPosition", &MainMenuFromGameOver::RateButtonEndPosition)
        .Message("OnTouchDown", &MainMenuFromGameOver::OnTouchDown);
}

} // namespace game
