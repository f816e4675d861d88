#pragma once
// The start menu's store button: slides the menu apart the other way and loads "Store" 0.35 s after
// the press; it neither counts a game nor plays a sound.

#include "engine/core/Ref.hpp"
#include "engine/core/Vec3.hpp"
#include "game/screens/ExitSlide.hpp"

namespace engine {
class Registry;
}

namespace game {

class Store : public ExitSlide {
public:
    bool StoreButtonPressed = false;
    float homeScreenSleepTime = 0.35f;
    float movementSpeed = 10;
    engine::ObjectRef titleTop;
    engine::Vec3 titleTopEndPosition{-9, 2.817f, -4};
    engine::ObjectRef titleBottom;
    engine::Vec3 titleBottomEndPosition{9, 1.986f, -4};
    engine::ObjectRef soundButton;
    engine::Vec3 soundButtonEndPosition{-9, -3.68f, -4};
    engine::ObjectRef storeButton;
    engine::Vec3 storeButtonEndPosition{9, -3.68f, -4};
    engine::ObjectRef rewardedAdButton;
    engine::Vec3 rewardedAdButtonEndPosition{0, -7, -4};
    engine::ObjectRef coinImageHomeScreen;
    engine::Vec3 coinImageHomeScreenEndPosition{9, 4.72f, -4};
    engine::ObjectRef currencyTextHomeScreen;
    engine::Vec3 currencyTextHomeScreenEndPosition{9, 4.72f, -4};
    engine::ObjectRef PlayButton;
    engine::Vec3 PlayButtonEndPosition{-4.61f, -0.46f, -4};

    Store();

    static void Describe(engine::Registry& registry);
};

} // namespace game
