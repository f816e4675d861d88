#pragma once
// A rewarded video ad for one ad unit: load it with a request, ask whether it is loaded, show it.
// Outcomes arrive later through the six events, raised by the network's pump on the main thread
// between the frame's updates and its end, never from inside a call made here.
//
// Ownership: the caller owns the ad; the network only keeps a way to it, dropped when the ad is
// destroyed. An ad that outlives its network answers "not loaded" and does nothing.

#include <memory>
#include <string>

#include "services/mobileads/AdError.hpp"
#include "services/mobileads/AdEvent.hpp"
#include "services/mobileads/AdRequest.hpp"
#include "services/mobileads/EventArgs.hpp"
#include "services/mobileads/Reward.hpp"

namespace services::mobileads {

class AdNetwork;

class RewardedAd {
public:
    RewardedAd(AdNetwork& network, std::string adUnitId);
    ~RewardedAd();
    RewardedAd(const RewardedAd&) = delete;
    RewardedAd& operator=(const RewardedAd&) = delete;

    /// Starts a load; its outcome is OnAdLoaded or OnAdFailedToLoad after the network's delay.
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const;
    /// Shows the loaded ad full screen (OnAdOpening, later OnUserEarnedReward once the video has run to
    /// its end, then OnAdClosed when the player closes it), or reports OnAdFailedToShow.
    void Show();

    const std::string& AdUnitId() const { return adUnitId; }

    AdEvent<EventArgs> OnAdLoaded;
    AdEvent<AdError> OnAdFailedToLoad;
    AdEvent<EventArgs> OnAdOpening;
    AdEvent<AdError> OnAdFailedToShow;
    AdEvent<Reward> OnUserEarnedReward;
    AdEvent<EventArgs> OnAdClosed;

private:
    std::weak_ptr<AdNetwork> network;
    std::string adUnitId;
    int id = 0;
};

} // namespace services::mobileads
