#include "game/ads/AdForCoinsReward.hpp"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/audio/core/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SpriteRenderer.hpp"
#include "engine/scene/Registry.hpp"
#include "game/audio/PlayBackgroundMusic.hpp"
#include "game/audio/SoundOn.hpp"
#include "game/state/GameControl.hpp"
#include "game/state/GameSettings.hpp"
#include "services/mobileads/AdNetwork.hpp"
#include "services/wallet/Wallet.hpp"

namespace game {

namespace {
using services::mobileads::AdError;
using services::mobileads::EventArgs;
using services::mobileads::Reward;
using services::mobileads::RewardedAd;

// The balance the text shows; credits go by the reward's own type instead.
constexpr const char* kCurrency = "coins";

// Null when no music player is alive or its object has no audio source, so callers test the result
// before use.
engine::AudioSource* Music() {
    PlayBackgroundMusic* player = PlayBackgroundMusic::MusicControl.Get();
    return player ? player->gameObject().GetAudio() : nullptr;
}
} // namespace

std::int32_t AdForCoinsReward::RewardCoins(double amount) {
    // Must come first: a NaN compares false with both limits and would reach the cast below.
    if (std::isnan(amount)) return 0;
    // A double holds both 32-bit limits exactly, so the comparisons below are not blurred by
    // rounding. An amount of 3e9 stops at 2147483647.
    constexpr double kMax = static_cast<double>(std::numeric_limits<std::int32_t>::max());
    constexpr double kMin = static_cast<double>(std::numeric_limits<std::int32_t>::min());
    if (amount >= kMax) return std::numeric_limits<std::int32_t>::max();
    if (amount <= kMin) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(amount);  // in range now: truncation toward zero is defined
}

std::string AdForCoinsReward::AmountText(double amount) {
    // The shortest digits that read back as the amount, in plain decimals unless the number is very
    // large or very small: 100000 is "100000", not "1e+05"; 1e15 and 1e-6 keep their exponent.
    char buffer[400];
    // Written in scientific form first, only to read the exponent: 100000 gives "1e+05", so the
    // exponent is 5 and the fixed form is used.
    auto r = std::to_chars(buffer, buffer + sizeof buffer, amount, std::chars_format::scientific);
    const std::string scientific(buffer, r.ptr);
    const auto e = scientific.find('e');
    // Without an "e" there is no exponent to parse, and std::stoi would throw on such text.
    if (e == std::string::npos) return scientific;  // nan, inf
    const int exponent = std::stoi(scientific.substr(e + 1));
    if (exponent < -5 || exponent >= 15) return scientific;
    // Exponents from -5 to 14 get here, so the plain form stays short: 0.00001 is still written
    // out.
    r = std::to_chars(buffer, buffer + sizeof buffer, amount, std::chars_format::fixed);
    return std::string(buffer, r.ptr);
}

// Changes only the picture's name; an object without a sprite renderer is left as it is.
void AdForCoinsReward::SetButtonSprite(const std::string& image) {
    if (engine::SpriteRenderer* s = gameObject().GetSprite()) s->sprite = image;
}

void AdForCoinsReward::RemoveSpriteFromRewardButton() { SetButtonSprite(RewardedAdImageNotLoaded); }

void AdForCoinsReward::OnStart() {
    log().Write("reward Image set to null on start");
    SetButtonSprite(RewardedAdImageNotLoaded);
    // Read before the ad is made, because the id is handed to its constructor.
    if (const auto* settings = engine().Service<GameSettings>()) adUnitId = settings->ads.adUnitId;
    auto* network = engine().Service<services::mobileads::AdNetwork>();
    if (!network) {
        log().Write("No ad network: the rewarded-ad button stays without ads");
        return;
    }
    rewardedAd = std::make_unique<RewardedAd>(*network, adUnitId);
    request = services::mobileads::AdRequest::Builder().Build();
    rewardedAd->LoadAd(*request);
    // Subscribed after the load: its outcome comes at the network's next turn, not from inside LoadAd.
    rewardedAd->OnAdLoaded += [this](RewardedAd& s, const EventArgs& a) { HandleRewardedAdLoaded(s, a); };
    rewardedAd->OnAdFailedToLoad += [this](RewardedAd& s, const AdError& a) { HandleRewardedAdFailedToLoad(s, a); };
    rewardedAd->OnAdOpening += [this](RewardedAd& s, const EventArgs& a) { HandleRewardedAdOpening(s, a); };
    rewardedAd->OnAdFailedToShow += [this](RewardedAd& s, const AdError& a) { HandleRewardedAdFailedToShow(s, a); };
    rewardedAd->OnUserEarnedReward += [this](RewardedAd& s, const Reward& a) { HandleUserEarnedReward(s, a); };
    rewardedAd->OnAdClosed += [this](RewardedAd& s, const EventArgs& a) { HandleRewardedAdClosed(s, a); };
}

void AdForCoinsReward::OnUpdate() {
    const engine::SpriteRenderer* sprite = gameObject().GetSprite();
    // Comparing with the not-loaded picture makes the swap and its log line happen once per loaded
    // ad, not every frame.
    if (rewardedAd && rewardedAd->IsLoaded() && sprite && sprite->sprite == RewardedAdImageNotLoaded) {
        log().Write("reward ad loaded and sprite image found null so image changed.");
        SetButtonSprite(RewardedAdImage);
    }
    const auto* wallet = engine().Service<services::Wallet>();
    engine::TextMesh* text = currencyText.Get();
    if (!wallet || !text) return;
    // The text itself is the last known balance. If the scene starts with "0" and the wallet holds
    // 50, the first update writes "50" and asks for the sound; later frames find them equal and do
    // nothing.
    if (std::to_string(wallet->GetBalance(kCurrency)) != text->text) {
        text->text = std::to_string(wallet->GetBalance(kCurrency));
        PlayIfSoundOn(FindWithTag("PurchaseComplete"));
    }
}

void AdForCoinsReward::OnTouchDown() {
    log().Write("On Touch down entered and reward sprite set to null");
    // Done before the loaded check, so a tap with no ad ready also leaves the not-loaded picture.
    SetButtonSprite(RewardedAdImageNotLoaded);
    if (!rewardedAd || !rewardedAd->IsLoaded()) return;
    // Paused before the ad is shown, and only if playing; the close handler starts it again.
    if (engine::AudioSource* music = Music(); music && music->IsPlaying()) music->Pause();
    rewardedAd->Show();
}

void AdForCoinsReward::HandleRewardedAdLoaded(RewardedAd&, const EventArgs&) {
    log().Write("HandleRewardedAdLoaded event received");
}

void AdForCoinsReward::HandleRewardedAdFailedToLoad(RewardedAd&, const AdError& error) {
    log().Write("HandleRewardedAdFailedToLoad event received with message: " + error.message);
}

void AdForCoinsReward::HandleRewardedAdOpening(RewardedAd&, const EventArgs&) {
    log().Write("HandleRewardedAdOpening event received");
    adOpen = true;
}

void AdForCoinsReward::HandleRewardedAdFailedToShow(RewardedAd&, const AdError& error) {
    log().Write("HandleRewardedAdFailedToShow event received with message: " + error.message);
}

void AdForCoinsReward::HandleRewardedAdClosed(RewardedAd&, const EventArgs&) {
    log().Write("HandleRewardedAdClosed event received");
    adOpen = false;
    RemoveSpriteFromRewardButton();
    if (rewardedAd && request) rewardedAd->LoadAd(*request);
    ResumeMusic();
}

void AdForCoinsReward::OnDisable() {
    // An ad opened just before a scene change (a tap in the slide's last moments) goes with the button,
    // and its close never comes: the music it paused plays again as if it had closed.
    if (!adOpen) return;
    adOpen = false;
    ResumeMusic();
}

void AdForCoinsReward::ResumeMusic() {
    if (engine::AudioSource* music = Music(); music && !music->IsPlaying() && GameControl::soundOn) music->Play();
}

void AdForCoinsReward::HandleUserEarnedReward(RewardedAd&, const Reward& reward) {
    log().Write("HandleRewardedAdRewarded event received for " + AmountText(reward.amount) + " " + reward.type);
    // An amount of 2.9 is logged as "2.9" and credits 2; -2.9 becomes -2 here and is then raised
    // to 0.
    std::int32_t coins = RewardCoins(reward.amount);
    log().Write("User should have received " + std::to_string(coins) + " of " + reward.type);
    // A misconfigured ad unit must never take coins away for watching an ad.
    if (coins < 0) {
        log().Write("A reward below zero credits nothing: 0 of " + reward.type + " credited");
        coins = 0;
    }
    // The reward's type is the wallet's currency key as it comes; the ad unit is set up to pay "coins".
    if (auto* wallet = engine().Service<services::Wallet>()) wallet->IncreaseBalance(reward.type, coins);
}

// Scene files reach the fields and the tap message by these names. The ad handlers are absent
// because the ad calls them directly.
void AdForCoinsReward::Describe(engine::Registry& r) {
    r.Add<AdForCoinsReward>("AdForCoinsReward")
        .Field("RewardedAdImage", &AdForCoinsReward::RewardedAdImage)
        .Field("RewardedAdImageNotLoaded", &AdForCoinsReward::RewardedAdImageNotLoaded)
        .Field("currencyText", &AdForCoinsReward::currencyText)
        .Message("OnTouchDown", &AdForCoinsReward::OnTouchDown);
}

} // namespace game
