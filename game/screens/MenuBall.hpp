#pragma once
// What the start menu's and the store's decorative balls share: a random push when they start and on
// every tap (the new velocity replaces the old), and one of three tap sounds, at the camera, when sound
// is on. HomeScreenBall and StoreScreenBall differ only in how they meet triggers.

#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/scene/Registry.hpp"

namespace game {

class MenuBall : public engine::Behaviour {
public:
    std::string TapSoundOne, TapSoundTwo, TapSoundThree;   ///< clip names, set in the scene
    int soundFileSelect = 0;
    float xPush = 0, yPush = 0;
    float xPushMin = -5, xPushMax = 5, YPushMin = 2, YPushMax = 4;

    void OnStart() override { Push(); }
    void OnTouchDown();

protected:
    /// The fields and the tap message, for each concrete ball type's registry entry.
    template <class T> static engine::TypeBuilder<T>& DescribeBall(engine::TypeBuilder<T>&& b) {
        return b.template Field<std::string>("TapSoundOne", &T::TapSoundOne)
            .template Field<std::string>("TapSoundTwo", &T::TapSoundTwo)
            .template Field<std::string>("TapSoundThree", &T::TapSoundThree)
            .template ReadOnly<int>("soundFileSelect", &T::soundFileSelect)
            .template Field<float>("xPush", &T::xPush)
            .template ReadOnly<float>("yPush", &T::yPush)
            .template ReadOnly<float>("xPushMin", &T::xPushMin)
            .template ReadOnly<float>("xPushMax", &T::xPushMax)
            .template ReadOnly<float>("YPushMin", &T::YPushMin)
            .template ReadOnly<float>("YPushMax", &T::YPushMax)
            .Message("OnTouchDown", &T::OnTouchDown);
    }

private:
    void Push();
};

} // namespace game
