/*
 * Turns a touch on the ad's close button into a close request that the network carries out in its
 * pump; without an AdNetwork service the touch does nothing.
 */
#include "services/mobileads/AdCloseButton.hpp"

#include "engine/core/Engine.hpp"
#include "engine/scene/Registry.hpp"
#include "services/mobileads/AdNetwork.hpp"

namespace services::mobileads {

void AdCloseButton::OnTouchDown() {
    if (AdNetwork* network = engine().Service<AdNetwork>()) network->RequestClose();
}

void AdCloseButton::Describe(engine::Registry& r) {
    r.Add<AdCloseButton>("AdCloseButton").Message("OnTouchDown", &AdCloseButton::OnTouchDown);
}

} // namespace services::mobileads
