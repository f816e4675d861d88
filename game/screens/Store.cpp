#include "game/screens/Store.hpp"

#include "engine/scene/Registry.hpp"

namespace game {

Store::Store() {
    group.Add("Title Top", titleTop, titleTopEndPosition);
    group.Add("Title Bottom", titleBottom, titleBottomEndPosition);
    group.Add("Sound On", soundButton, soundButtonEndPosition);
    group.Add("Store", storeButton, storeButtonEndPosition);
    group.Add("Rewarded Ad", rewardedAdButton, rewardedAdButtonEndPosition);
    group.Add("Currency Icon", coinImageHomeScreen, coinImageHomeScreenEndPosition);
    group.Add("Currency Total", currencyTextHomeScreen, currencyTextHomeScreenEndPosition);
    group.Add("Play Button", PlayButton, PlayButtonEndPosition);
    Configure({.latch = &StoreButtonPressed,
               .delay = &homeScreenSleepTime,
               .speed = &movementSpeed,
               .targetScene = "Store",
               .lookUpOnPress = true,
               .clearsMenuBalls = true,
               .blankedContainer = ""});
}

void Store::Describe(engine::Registry& r) {
    r.Add<Store>("Store")
        .ReadOnly("StoreButtonPressed", &Store::StoreButtonPressed)
        .ReadOnly("homeScreenSleepTime", &Store::homeScreenSleepTime)
        .ReadOnly("movementSpeed", &Store::movementSpeed)
        .Field("titleTop", &Store::titleTop)
        .ReadOnly("titleTopEndPosition", &Store::titleTopEndPosition)
        .Field("titleBottom", &Store::titleBottom)
        .ReadOnly("titleBottomEndPosition", &Store::titleBottomEndPosition)
        .Field("soundButton", &Store::soundButton)
        .ReadOnly("soundButtonEndPosition", &Store::soundButtonEndPosition)
        .Field("storeButton", &Store::storeButton)
        .ReadOnly("storeButtonEndPosition", &Store::storeButtonEndPosition)
        .Field("rewardedAdButton", &Store::rewardedAdButton)
        .ReadOnly("rewardedAdButtonEndPosition", &Store::rewardedAdButtonEndPosition)
        .Field("coinImageHomeScreen", &Store::coinImageHomeScreen)
        .ReadOnly("coinImageHomeScreenEndPosition", &Store::coinImageHomeScreenEndPosition)
        .Field("currencyTextHomeScreen", &Store::currencyTextHomeScreen)
        .ReadOnly("currencyTextHomeScreenEndPosition", &Store::currencyTextHomeScreenEndPosition)
        .Field("PlayButton", &Store::PlayButton)
        .ReadOnly("PlayButtonEndPosition", &Store::PlayButtonEndPosition)
        .Message("OnTouchDown", &Store::OnTouchDown);
}

} // namespace game
