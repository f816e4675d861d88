/*
 * Sets up the game-over screen's way to the start menu, with a reset added just before the load.
 */
#include "game/screens/MainMenuFromGameOver.hpp"

#include "engine/core/World.hpp"
#include "game/play/GameSession.hpp"
#include "game/screens/MenuActions.hpp"

namespace game {

MainMenuFromGameOver::MainMenuFromGameOver()
    : GameOverExit({.latch = &PlayAgainButtonPressed,
                    .delay = 0.4f,
                    .targetScene = "Start Menu",
                    .blankedContainer = "Background Container",
                    .afterHomeButton = std::nullopt}) {}

void MainMenuFromGameOver::BeforeLoad() {
    // The session is optional: with none in the scene, the score is still zeroed.
    if (GameSession* session = world().FindObjectOfType<GameSession>()) session->ResetGame();
    ZeroScore();
}

void MainMenuFromGameOver::Describe(engine::Registry& r) {
    // No fields are added at either place, in line with the empty afterHomeButton above.
    DescribeAs<MainMenuFromGameOver>(r, "MainMenuFromGameOver", "PlayAgainButtonPressed",
                                     &MainMenuFromGameOver::PlayAgainButtonPressed, kNoFields, kNoFields);
}

} // namespace game
