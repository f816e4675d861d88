/*
 * Sets up the slide that brings the game-over screen's parts in, and registers its fields. The
 * constructor tells IntroSlide the speed, the holder object and the part whose arrival ends the
 * intro, then lists each part with its resting place. When the scene starts, IntroSlide looks the
 * parts up; on each update it then moves them and tests the main-menu button. The exits built on
 * GameOverExit list the same objects with places off the screen.
 */
#include "game/screens/GameOverSceneStartingMovement.hpp"

#include "engine/scene/Registry.hpp"

namespace game {

// The values go in by position, in the order of IntroSlide::Setup. The holder and the completion
// object are both pointers to an ObjectRef, so the compiler would accept them swapped. The base
// only stores the addresses here, because these fields are not initialised yet.
GameOverSceneStartingMovement::GameOverSceneStartingMovement()
    : IntroSlide({&movementSpeed, &GameOverSceneLoadMovement, "GameOverSceneStartingMovement",
                  &HomeButton, &HomeButtonEndPosition}) {
    group.Add("Currency Icon", CoinIcon, CoinIconEndPosition);
    group.Add("Currency Text", CurrencyTotal, CurrencyTotalEndPosition);
    group.Add("GameOver Top", GameOverTop, GameOverTopEndPosition);
    group.Add("GameOver Bottom", GameOverBottom, GameOverBottomEndPosition);
    // The completion test uses this same end position field, so the button's target and the point
    // that ends the intro agree: (-1.6, -3.8, -2).
    group.Add("Main Menu Button", HomeButton, HomeButtonEndPosition);
    group.Add("Play Again Button", PlayAgainButton, PlayAgainButtonEndPosition);
    group.Add("Score Label", ScoreTitleLabel, ScoreTitleTextEndPosition);
    group.Add("Score Text", ScoreText, ScoreTextEndPosition);
    group.Add("High Score Label", HighScoreLabel, HighScoreLabelEndPosition);
    group.Add("High Score Text", HighScoreText, HighScoreTextEndPosition);
    group.Add("", RewardedAdButton, RewardedAdButtonEndPosition, true);
    group.Add("RateOnPlayStore", RateButton, RateButtonEndPosition, true);
}

// No OnTouchDown message is registered, unlike for the exits, since the intro starts by itself.
// GameOverSceneLoadMovement is overwritten in OnStart with what is found under the name
// "GameOverSceneStartingMovement".
void GameOverSceneStartingMovement::Describe(engine::Registry& r) {
    r.Add<GameOverSceneStartingMovement>("GameOverSceneStartingMovement")
        .ReadOnly("movementSpeed", &GameOverSceneStartingMovement::movementSpeed)
        .Field("CoinIcon", &GameOverSceneStartingMovement::CoinIcon)
        .ReadOnly("CoinIconEndPosition", &GameOverSceneStartingMovement::CoinIconEndPosition)
        .Field("CurrencyTotal", &GameOverSceneStartingMovement::CurrencyTotal)
        .ReadOnly("CurrencyTotalEndPosition", &GameOverSceneStartingMovement::CurrencyTotalEndPosition)
        .Field("GameOverTop", &GameOverSceneStartingMovement::GameOverTop)
        .ReadOnly("GameOverTopEndPosition", &GameOverSceneStartingMovement::GameOverTopEndPosition)
        .Field("GameOverBottom", &GameOverSceneStartingMovement::GameOverBottom)
        .ReadOnly("GameOverBottomEndPosition", &GameOverSceneStartingMovement::GameOverBottomEndPosition)
        .Field("HomeButton", &GameOverSceneStartingMovement::HomeButton)
        .ReadOnly("HomeButtonEndPosition", &GameOverSceneStartingMovement::HomeButtonEndPosition)
        .Field("PlayAgainButton", &GameOverSceneStartingMovement::PlayAgainButton)
        .ReadOnly("PlayAgainButtonEndPosition", &GameOverSceneStartingMovement::PlayAgainButtonEndPosition)
        .Field("ScoreTitleLabel", &GameOverSceneStartingMovement::ScoreTitleLabel)
        .ReadOnly("ScoreTitleTextEndPosition", &GameOverSceneStartingMovement::ScoreTitleTextEndPosition)
        .Field("ScoreText", &GameOverSceneStartingMovement::ScoreText)
        .ReadOnly("ScoreTextEndPosition", &GameOverSceneStartingMovement::ScoreTextEndPosition)
        .Field("HighScoreLabel", &GameOverSceneStartingMovement::HighScoreLabel)
        .ReadOnly("HighScoreLabelEndPosition", &GameOverSceneStartingMovement::HighScoreLabelEndPosition)
        .Field("HighScoreText", &GameOverSceneStartingMovement::HighScoreText)
        .ReadOnly("HighScoreTextEndPosition", &GameOverSceneStartingMovement::HighScoreTextEndPosition)
        .Field("RewardedAdButton", &GameOverSceneStartingMovement::RewardedAdButton)
        .ReadOnly("RewardedAdButtonEndPosition", &GameOverSceneStartingMovement::RewardedAdButtonEndPosition)
        .Field("RateButton", &GameOverSceneStartingMovement::RateButton)
        .ReadOnly("RateButtonEndPosition", &GameOverSceneStartingMovement::RateButtonEndPosition)
        .Field("GameOverSceneLoadMovement", &GameOverSceneStartingMovement::GameOverSceneLoadMovement);
}

} // namespace game
