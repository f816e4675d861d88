/*
 * Supplies the start menu's shared exit with the play button's timing, scene and end positions,
 * and does the new-game bookkeeping and the chime in BeforeRoutine.
 */
#include "game/screens/PlayButtonMainMenu.hpp"

#include "game/audio/SoundOn.hpp"
#include "game/screens/MenuActions.hpp"

namespace game {

// From its resting place at x 0 the play button has 4.61 units to go, but speed 10 for 0.4 s
// covers only about 4, so the scene changes while it is still moving. Ends with z 0 also use part
// of each step for depth, since the intro rests everything at z -4.
PlayButtonMainMenu::PlayButtonMainMenu()
    : StartMenuExit(HomeScreenPlayButtonPressed, 0.4f, "Level 1",
                    {.titleTop = {-4.95f, 2.817f, -4},
                     .titleBottom = {9, 1.986f, 0},
                     .soundButton = {-9, -3.68f, 0},
                     .storeButton = {9, -3.68f, 0},
                     .rewardedAdButton = {0, -7, 0},
                     .coinImage = {9, 4.72f, 0},
                     .currencyText = {9, 4.72f, 0},
                     .playButton = {4.61f, -0.46f, -4}}) {}

void PlayButtonMainMenu::BeforeRoutine() {
    CountNewGame();
    PlayIfSoundOn(playGameSound);
}

void PlayButtonMainMenu::Describe(engine::Registry& r) {
    // The last argument registers the reference as "playButton" and its end as
    // "playButtonEndPosition"; Store spells the same pair with a capital P.
    DescribeAs<PlayButtonMainMenu>(
        r, "PlayButtonMainMenu", "HomeScreenPlayButtonPressed", &PlayButtonMainMenu::HomeScreenPlayButtonPressed,
        [](auto& b) { b.Field("playGameSound", &PlayButtonMainMenu::playGameSound); }, "playButton");
}

} // namespace game
