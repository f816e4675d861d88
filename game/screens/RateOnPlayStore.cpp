/*
 * Turns a press into a request to the platform to open a link. StorePageLink builds the text
 * separately, so the link can be examined without opening anything.
 */
#include "game/screens/RateOnPlayStore.hpp"

#include "engine/core/Engine.hpp"
#include "engine/scene/Registry.hpp"
#include "game/state/GameSettings.hpp"

namespace game {

// The settings service is asked for on each call, so the link follows the identifier held at that
// moment.
std::string RateOnPlayStore::StorePageLink() const {
    const GameSettings* settings = engine().Service<GameSettings>();
    return kStorePagePrefix + (settings ? settings->applicationId : engine().GetPlatform().GetApplicationId());
}

void RateOnPlayStore::OnTouchDown() { engine().GetPlatform().OpenLink(StorePageLink()); }

void RateOnPlayStore::Describe(engine::Registry& r) {
    r.Add<RateOnPlayStore>("RateOnPlayStore").Message("OnTouchDown", &RateOnPlayStore::OnTouchDown);
}

} // namespace game
