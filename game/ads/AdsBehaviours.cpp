#include "engine/scene/Registry.hpp"
#include "game/Behaviours.hpp"
#include "game/ads/AdForCoinsReward.hpp"
#include "game/ads/AdInitializer.hpp"
#include "services/mobileads/AdNetwork.hpp"

namespace game {

void RegisterAdsBehaviours(engine::Registry& registry) {
    AdInitializer::Describe(registry);
    AdForCoinsReward::Describe(registry);
    // The simulated network's own objects (its pump, the overlay's close button).
    services::mobileads::AdNetwork::Describe(registry);
}

} // namespace game
