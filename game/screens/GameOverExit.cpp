/*
 * Turns the few values in which the game-over exits differ into an ExitSlide setup, and lists the
 * screen's objects for the slide that the press sets going.
 */
#include "game/screens/GameOverExit.hpp"

#include "game/screens/MenuActions.hpp"

namespace game {

// ExitSlide is built before these fields and the derived latch have their values, so it may only
// store the addresses, not read through them yet.
GameOverExit::GameOverExit(const Exit& exit)
    : ExitSlide({.latch = exit.latch,
                 .delay = &GameOverScreenSleepTimer,
                 .speed = &movementSpeed,
                 .targetScene = exit.targetScene,
                 .lookUpOnPress = true,
                 .clearsMenuBalls = false,
                 .blankedContainer = exit.blankedContainer}),
      GameOverScreenSleepTimer(exit.delay) {
    group.Add("Currency Icon", CoinIcon, CoinIconEndPosition);
    group.Add("Currency Text", CurrencyTotal, CurrencyTotalEndPosition);
    group.Add("GameOver Top", GameOverTop, GameOverTopEndPosition);
    group.Add("GameOver Bottom", GameOverBottom, GameOverBottomEndPosition);
    group.Add("Main Menu Button", HomeButton, HomeButtonEndPosition);
    if (exit.afterHomeButton) group.Add(*exit.afterHomeButton);
    group.Add("Play Again Button", PlayAgainButton, PlayAgainButtonEndPosition);
    group.Add("Score Label", ScoreTitleLabel, ScoreTitleTextEndPosition);
    group.Add("Score Text", ScoreText, ScoreTextEndPosition);
    group.Add("High Score Label", HighScoreLabel, HighScoreLabelEndPosition);
    group.Add("High Score Text", HighScoreText, HighScoreTextEndPosition);
    // This button and the next both go to (0, -7), so from their intro places at x -1.6 and 1.6
    // they draw together on the way down.
    group.Add("Rewarded Ad", RewardedAdButton, RewardedAdButtonEndPosition, true);
    group.Add("RateOnPlayStore", RateButton, RateButtonEndPosition, true);
}

// A second press counts a second game, as nothing stops the repeat.
void GameOverExit::BeforeRoutine() { CountNewGame(); }

} // namespace game
