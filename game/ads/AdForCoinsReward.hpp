#pragma once
// The rewarded-ad button ("Rewarded Ad" on the start menu and the game-over screen): shows the ready
// picture while an ad is loaded, shows the ad on a tap (the music paused meanwhile), credits the reward
// to the wallet, and loads the next ad when one closes. It also keeps the screen's coin balance text up
// to date every frame, with the "PurchaseComplete" sound whenever that text changes.
//
// The ad object and the request belong to this behaviour and go with its scene; the network's events
// reach the handlers on the main thread after the frame's updates.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/TextMesh.hpp"
#include "services/mobileads/AdRequest.hpp"
#include "services/mobileads/RewardedAd.hpp"

namespace engine {
class Registry;
}

namespace game {

class AdForCoinsReward : public engine::Behaviour {
public:
    std::unique_ptr<services::mobileads::RewardedAd> rewardedAd;
    std::string RewardedAdImage;
    std::string RewardedAdImageNotLoaded;
    engine::ComponentRef<engine::TextMesh> currencyText;

    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnTouchDown();
    void RemoveSpriteFromRewardButton();

    void HandleRewardedAdLoaded(services::mobileads::RewardedAd& sender, const services::mobileads::EventArgs& args);
    void HandleRewardedAdFailedToLoad(services::mobileads::RewardedAd& sender, const services::mobileads::AdError& args);
    void HandleRewardedAdOpening(services::mobileads::RewardedAd& sender, const services::mobileads::EventArgs& args);
    void HandleRewardedAdFailedToShow(services::mobileads::RewardedAd& sender, const services::mobileads::AdError& args);
    void HandleRewardedAdClosed(services::mobileads::RewardedAd& sender, const services::mobileads::EventArgs& args);
    void HandleUserEarnedReward(services::mobileads::RewardedAd& sender, const services::mobileads::Reward& args);

    /// The coins a reward amount is worth: the fraction dropped (2.9 gives 2, -2.9 gives -2). A NaN is
    /// worth 0 and an amount beyond the 32-bit range stops at its limit, where a plain conversion would
    /// be undefined.
    static std::int32_t RewardCoins(double amount);
    /// The amount as the log writes it: the shortest decimal form that reads back the same (10, 2.9).
    static std::string AmountText(double amount);

    static void Describe(engine::Registry& registry);

private:
    void SetButtonSprite(const std::string& image);
    void ResumeMusic();
    bool adOpen = false;  ///< an ad shown from this button has opened and not closed yet
    std::optional<services::mobileads::AdRequest> request;
    std::string adUnitId;
};

} // namespace game
