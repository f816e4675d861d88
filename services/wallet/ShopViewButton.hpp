#pragma once
// One buy button of the shop view: knows its item and hands a tap to the view that made it.

#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Registry;
}

namespace services {

class ShopView;

class ShopViewButton : public engine::Behaviour {
public:
    std::string item;                        ///< the wallet key, e.g. "split_03"
    engine::BehaviourRef<ShopView> view;     ///< set by the view when it makes the button
    std::string state;                       ///< what it shows: "buyable", "owned", "locked", "cannot pay"

    void OnTouchDown();

    static void Describe(engine::Registry& registry);
};

} // namespace services
