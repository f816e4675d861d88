#pragma once
// The game-over screen's main-menu button: counts a new game, zeroes the score, blanks "Background
// Container" every frame; 0.4 s after the press it resets the scene's GameSession, zeroes the score again
// and loads "Start Menu".

#include "game/screens/GameOverExit.hpp"

namespace game {

class MainMenuFromGameOver : public GameOverExit {
public:
    bool PlayAgainButtonPressed = false;

    MainMenuFromGameOver();
    void BeforeLoad() override;

    static void Describe(engine::Registry& registry);
};

} // namespace game
