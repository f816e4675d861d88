#pragma once
// The start menu's play button: counts a new game, zeroes the score, plays the chime when sound is on,
// slides the menu apart and loads "Level 1" 0.4 s after the press.

#include "engine/audio/core/AudioSource.hpp"
#include "engine/core/Ref.hpp"
#include "game/screens/StartMenuExit.hpp"

namespace game {

class PlayButtonMainMenu : public StartMenuExit {
public:
    bool HomeScreenPlayButtonPressed = false;
    engine::ComponentRef<engine::AudioSource> playGameSound;

    PlayButtonMainMenu();
    void BeforeRoutine() override;

    static void Describe(engine::Registry& registry);
};

} // namespace game
