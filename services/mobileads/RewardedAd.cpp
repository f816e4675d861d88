/*
 * Forwards each call to the network under the id that Register returned, and does nothing once the
 * network is gone.
 */
#include "services/mobileads/RewardedAd.hpp"

#include "services/mobileads/AdNetwork.hpp"

namespace services::mobileads {

// The network must already be held by a shared_ptr, otherwise the weak handle stays empty.
RewardedAd::RewardedAd(AdNetwork& network, std::string adUnitId)
    : network(network.weak_from_this()), adUnitId(std::move(adUnitId)) {
    id = network.Register(*this);
}

RewardedAd::~RewardedAd() {
    if (auto n = network.lock()) n->Unregister(id);
}

void RewardedAd::LoadAd(const AdRequest&) {
    if (auto n = network.lock()) n->Load(id);
}

bool RewardedAd::IsLoaded() const {
    auto n = network.lock();
    return n && n->IsLoaded(id);
}

void RewardedAd::Show() {
    if (auto n = network.lock()) n->Show(id);
}

} // namespace services::mobileads
