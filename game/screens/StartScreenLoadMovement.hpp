/*
 * Stores the intro's references and resting places side by side as pairs. The constructor hands
 * out pointers to them, so the slide works directly on these fields and they must outlive it.
 */
#pragma once
// The start menu's intro: title, buttons and coin display slide to their resting places; it ends when "Play Button" arrives.

#include "engine/core/Ref.hpp"
#include "engine/core/Vec3.hpp"
#include "game/screens/IntroSlide.hpp"

namespace engine {
class Registry;
}

namespace game {

class StartScreenLoadMovement : public IntroSlide {
public:
    // In units per second: at 60 frames a second each object moves about 0.167 units a frame.
    float movementSpeed = 10;
    engine::ObjectRef CoinIcon;
    // Every resting place here has z -4, so an object that starts at that depth slides without
    // changing it.
    engine::Vec3 CoinIconEndPosition{2.463f, 4.72f, -4};
    engine::ObjectRef CurrencyTotal;
    engine::Vec3 CurrencyTotalEndPosition{0.07f, 4.5f, -4};
    engine::ObjectRef TitleTop;
    engine::Vec3 TitleTopEndPosition{-0.0592f, 2.817f, -4};
    engine::ObjectRef TitleBottom;
    engine::Vec3 TitleBottomEndPosition{0.552f, 1.986f, -4};
    engine::ObjectRef PlayButton;
    // Reaching this point ends the intro, so moving it nearer or farther also changes how long the
    // intro lasts.
    engine::Vec3 PlayButtonEndPosition{0, -0.46f, -4};
    engine::ObjectRef SoundOnButton;
    engine::Vec3 SoundOnEndPosition{-1.75f, -3.68f, -4};
    engine::ObjectRef RewardedAdButton;
    engine::Vec3 RewardedAdButtonEndPosition{0, -3.68f, -4};
    engine::ObjectRef StoreButton;
    engine::Vec3 StoreButtonEndPosition{1.75f, -3.68f, -4};
    // Not one of the sliding objects, hence no end position beside it.
    engine::ObjectRef LoadingMovement;

    StartScreenLoadMovement();

    static void Describe(engine::Registry& registry);
};

} // namespace game
