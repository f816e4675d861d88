#pragma once
// The chime of a store purchase: when the shop view on its object says an item was bought
// ("OnItemBought"), plays the source of the object tagged "PurchaseComplete", the sound coins make
// when they arrive. Only with sound on; a refused tap stays silent.

#include "engine/core/Behaviour.hpp"

namespace engine {
class Registry;
}

namespace game {

class PurchaseChime : public engine::Behaviour {
public:
    void OnItemBought();
    static void Describe(engine::Registry& registry);
};

} // namespace game
