#pragma once
// The start menu's two exits (play and store) slide the same eight objects apart, each to its own
// places, clear the decorative balls and load their scene after their delay. They differ in their latch's
// name, the end positions, the delay, the scene, the play button's field name, and the play button's chime.

#include <string>
#include <string_view>

#include "engine/core/Ref.hpp"
#include "engine/core/Vec3.hpp"
#include "engine/scene/Registry.hpp"
#include "game/screens/ExitSlide.hpp"

namespace game {

class StartMenuExit : public ExitSlide {
public:
    float homeScreenSleepTime;
    float movementSpeed = 10;
    engine::ObjectRef titleTop;
    engine::Vec3 titleTopEndPosition;
    engine::ObjectRef titleBottom;
    engine::Vec3 titleBottomEndPosition;
    engine::ObjectRef soundButton;
    engine::Vec3 soundButtonEndPosition;
    engine::ObjectRef storeButton;
    engine::Vec3 storeButtonEndPosition;
    engine::ObjectRef rewardedAdButton;
    engine::Vec3 rewardedAdButtonEndPosition;
    engine::ObjectRef coinImageHomeScreen;
    engine::Vec3 coinImageHomeScreenEndPosition;
    engine::ObjectRef currencyTextHomeScreen;
    engine::Vec3 currencyTextHomeScreenEndPosition;
    engine::ObjectRef playButton;
    engine::Vec3 playButtonEndPosition;

protected:
    struct EndPositions {
        engine::Vec3 titleTop, titleBottom, soundButton, storeButton, rewardedAdButton, coinImage, currencyText,
            playButton;
    };
    /// `latch` is a field of the derived class, named by it.
    StartMenuExit(bool& latch, float delay, std::string_view targetScene, const EndPositions& ends);

    /// Registers the shared fields for the exit type T under its own name: the latch, `afterLatch(builder)`'s
    /// fields, the delay, the slide fields (the play button's under `playButtonName`) and the press.
    template <class T, class AfterLatch>
    static void DescribeAs(engine::Registry& r, const std::string& name, const std::string& latchName,
                           bool T::*latch, AfterLatch afterLatch, const std::string& playButtonName) {
        engine::TypeBuilder<T> b = r.Add<T>(name);
        b.ReadOnly(latchName, latch);
        afterLatch(b);
        b.ReadOnly("homeScreenSleepTime", &T::homeScreenSleepTime)
            .ReadOnly("movementSpeed", &T::movementSpeed)
            .Field("titleTop", &T::titleTop)
            .ReadOnly("titleTopEndPosition", &T::titleTopEndPosition)
            .Field("titleBottom", &T::titleBottom)
            .ReadOnly("titleBottomEndPosition", &T::titleBottomEndPosition)
            .Field("soundButton", &T::soundButton)
            .ReadOnly("soundButtonEndPosition", &T::soundButtonEndPosition)
            .Field("storeButton", &T::storeButton)
            .ReadOnly("storeButtonEndPosition", &T::storeButtonEndPosition)
            .Field("rewardedAdButton", &T::rewardedAdButton)
            .ReadOnly("rewardedAdButtonEndPosition", &T::rewardedAdButtonEndPosition)
            .Field("coinImageHomeScreen", &T::coinImageHomeScreen)
            .ReadOnly("coinImageHomeScreenEndPosition", &T::coinImageHomeScreenEndPosition)
            .Field("currencyTextHomeScreen", &T::currencyTextHomeScreen)
            .ReadOnly("currencyTextHomeScreenEndPosition", &T::currencyTextHomeScreenEndPosition)
            .Field(playButtonName, &T::playButton)
            .ReadOnly(playButtonName + "EndPosition", &T::playButtonEndPosition)
            .Message("OnTouchDown", &T::OnTouchDown);
    }
};

} // namespace game
