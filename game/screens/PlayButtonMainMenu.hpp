#pragma once
// The start menu's play button: counts a new game, zeroes the score, plays the chime when sound is on,
// slides the menu apart and loads "Level 1" 0.4 s after the press.

#include "engine/core/Ref.hpp"
#include "engine/core/Vec3.hpp"
#include "engine/audio/core/AudioSource.hpp"
#include "game/screens/ExitSlide.hpp"

namespace engine {
class Registry;
}

namespace game {

class PlayButtonMainMenu : public ExitSlide {
public:
    bool HomeScreenPlayButtonPressed = false;
    engine::ComponentRef<engine::AudioSource> playGameSound;
    float homeScreenSleepTime = 0.4f;
    float movementSpeed = 10;
    engine::ObjectRef titleTop;
    engine::Vec3 titleTopEndPosition{-4.95f, 2.817f, -4};
    engine::ObjectRef titleBottom;
    engine::Vec3 titleBottomEndPosition{9, 1.986f, 0};
    engine::ObjectRef soundButton;
    engine::Vec3 soundButtonEndPosition{-9, -3.68f, 0};
    engine::ObjectRef storeButton;
    engine::Vec3 storeButtonEndPosition{9, -3.68f, 0};
    engine::ObjectRef rewardedAdButton;
    engine::Vec3 rewardedAdButtonEndPosition{0, -7, 0};
    engine::ObjectRef coinImageHomeScreen;
    engine::Vec3 coinImageHomeScreenEndPosition{9, 4.72f, 0};
    engine::ObjectRef currencyTextHomeScreen;
    engine::Vec3 currencyTextHomeScreenEndPosition{9, 4.72f, 0};
    engine::ObjectRef playButton;
    engine::Vec3 playButtonEndPosition{4.61f, -0.46f, -4};

    PlayButtonMainMenu();
    void BeforeRoutine() override;

    static void Describe(engine::Registry& registry);
};

} // namespace game
