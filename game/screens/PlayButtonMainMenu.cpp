#include "game/screens/PlayButtonMainMenu.hpp"

#include "engine/scene/Registry.hpp"
#include "game/screens/MenuActions.hpp"
#include "game/state/GameControl.hpp"

namespace game {

PlayButtonMainMenu::PlayButtonMainMenu() {
    group.Add("Title Top", titleTop, titleTopEndPosition);
    group.Add("Title Bottom", titleBottom, titleBottomEndPosition);
    group.Add("Sound On", soundButton, soundButtonEndPosition);
    group.Add("Store", storeButton, storeButtonEndPosition);
    group.Add("Rewarded Ad", rewardedAdButton, rewardedAdButtonEndPosition);
    group.Add("Currency Icon", coinImageHomeScreen, coinImageHomeScreenEndPosition);
    group.Add("Currency Total", currencyTextHomeScreen, currencyTextHomeScreenEndPosition);
    group.Add("Play Button", playButton, playButtonEndPosition);
    Configure({.latch = &HomeScreenPlayButtonPressed,
               .delay = &homeScreenSleepTime,
               .speed = &movementSpeed,
               .targetScene = "Level 1",
               .lookUpOnPress = true,
               .clearsMenuBalls = true,
               .blankedContainer = ""});
}

void PlayButtonMainMenu::BeforeRoutine() {
    CountNewGame();
    if (GameControl::soundOn)
        if (engine::AudioSource* chime = playGameSound.Get()) chime->Play();
}

void PlayButtonMainMenu::Describe(engine::Registry& r) {
    r.Add<PlayButtonMainMenu>("PlayButtonMainMenu")
        .ReadOnly("HomeScreenPlayButtonPressed", &PlayButtonMainMenu::HomeScreenPlayButtonPressed)
        .Field("playGameSound", &PlayButtonMainMenu::playGameSound)
        .ReadOnly("homeScreenSleepTime", &PlayButtonMainMenu::homeScreenSleepTime)
        .ReadOnly("movementSpeed", &PlayButtonMainMenu::movementSpeed)
        .Field("titleTop", &PlayButtonMainMenu::titleTop)
        .ReadOnly("titleTopEndPosition", &PlayButtonMainMenu::titleTopEndPosition)
        .Field("titleBottom", &PlayButtonMainMenu::titleBottom)
        .ReadOnly("titleBottomEndPosition", &PlayButtonMainMenu::titleBottomEndPosition)
        .Field("soundButton", &PlayButtonMainMenu::soundButton)
        .ReadOnly("soundButtonEndPosition", &PlayButtonMainMenu::soundButtonEndPosition)
        .Field("storeButton", &PlayButtonMainMenu::storeButton)
        .ReadOnly("storeButtonEndPosition", &PlayButtonMainMenu::storeButtonEndPosition)
        .Field("rewardedAdButton", &PlayButtonMainMenu::rewardedAdButton)
        .ReadOnly("rewardedAdButtonEndPosition", &PlayButtonMainMenu::rewardedAdButtonEndPosition)
        .Field("coinImageHomeScreen", &PlayButtonMainMenu::coinImageHomeScreen)
        .ReadOnly("coinImageHomeScreenEndPosition", &PlayButtonMainMenu::coinImageHomeScreenEndPosition)
        .Field("currencyTextHomeScreen", &PlayButtonMainMenu::currencyTextHomeScreen)
        .ReadOnly("currencyTextHomeScreenEndPosition", &PlayButtonMainMenu::currencyTextHomeScreenEndPosition)
        .Field("playButton", &PlayButtonMainMenu::playButton)
        .ReadOnly("playButtonEndPosition", &PlayButtonMainMenu::playButtonEndPosition)
        .Message("OnTouchDown", &PlayButtonMainMenu::OnTouchDown);
}

} // namespace game
