/*
 * Builds what the start menu's exits have in common: the settings for the exit slide and the list
 * of objects to move. The derived class brings the latch, delay, scene and end positions; pointers
 * then tie the base and the group to this object's own fields.
 */
#include "game/screens/StartMenuExit.hpp"

namespace game {

// The base is constructed first, so homeScreenSleepTime and movementSpeed hold no values yet when
// their addresses are passed. They may be read through those pointers only after this constructor
// has set them.
StartMenuExit::StartMenuExit(bool& latch, float delay, std::string_view targetScene, const EndPositions& ends)
    : ExitSlide({.latch = &latch,
                 .delay = &homeScreenSleepTime,
                 .speed = &movementSpeed,
                 .targetScene = targetScene,
                 .lookUpOnPress = true,
                 .clearsMenuBalls = true,
                 .blankedContainer = ""}),
      homeScreenSleepTime(delay),
      titleTopEndPosition(ends.titleTop),
      titleBottomEndPosition(ends.titleBottom),
      soundButtonEndPosition(ends.soundButton),
      storeButtonEndPosition(ends.storeButton),
      rewardedAdButtonEndPosition(ends.rewardedAdButton),
      coinImageHomeScreenEndPosition(ends.coinImage),
      currencyTextHomeScreenEndPosition(ends.currencyText),
      playButtonEndPosition(ends.playButton) {
    // Each entry points at a field rather than copying it, so a changed end position takes effect
    // at the next step.
    group.Add("Title Top", titleTop, titleTopEndPosition);
    group.Add("Title Bottom", titleBottom, titleBottomEndPosition);
    group.Add("Sound On", soundButton, soundButtonEndPosition);
    group.Add("Store", storeButton, storeButtonEndPosition);
    group.Add("Rewarded Ad", rewardedAdButton, rewardedAdButtonEndPosition);
    group.Add("Currency Icon", coinImageHomeScreen, coinImageHomeScreenEndPosition);
    group.Add("Currency Total", currencyTextHomeScreen, currencyTextHomeScreenEndPosition);
    // The object is found as "Play Button" for both exits; only the registered field name differs
    // between them.
    group.Add("Play Button", playButton, playButtonEndPosition);
}

} // namespace game
