#pragma once
// The game-over screen's play-again button: counts a new game, zeroes the score, plays the chime when
// sound is on, blanks "Background Container" every frame and loads "Level 1" 0.5 s after the press.

#include "engine/audio/core/AudioSource.hpp"
#include "engine/core/Ref.hpp"
#include "game/screens/GameOverExit.hpp"

namespace game {

class PlayAgain : public GameOverExit {
public:
    bool PlayAgainButtonPressed = false;
    engine::ComponentRef<engine::AudioSource> PlayGameSound;

    PlayAgain();
    void BeforeRoutine() override;

    static void Describe(engine::Registry& registry);
};

} // namespace game
