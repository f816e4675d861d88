#pragma once
// The shown ad's close button: a tap asks the network to close the ad.

#include "engine/core/Behaviour.hpp"

namespace engine {
class Registry;
}

namespace services::mobileads {

class AdCloseButton : public engine::Behaviour {
public:
    void OnTouchDown();
    static void Describe(engine::Registry& registry);
};

} // namespace services::mobileads
