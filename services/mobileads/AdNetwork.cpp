#include "services/mobileads/AdNetwork.hpp"

#include <algorithm>
#include <exception>

#include "engine/audio/core/AudioMixer.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/Registry.hpp"
#include "services/mobileads/AdCloseButton.hpp"
#include "services/mobileads/AdNetworkPump.hpp"
#include "services/mobileads/AdOverlay.hpp"
#include "services/mobileads/RewardedAd.hpp"

namespace services::mobileads {

AdNetwork::AdNetwork(NetworkSettings settings) : settings(std::move(settings)) {}

AdNetwork::~AdNetwork() { HoldSound(false); }

AdNetwork& AdNetwork::Install(engine::Engine& engine, NetworkSettings settings) {
    auto network = std::make_shared<AdNetwork>(std::move(settings));
    network->engine = &engine;
    network->mixer = &engine.GetMixer();
    network->overlay = std::make_unique<AdOverlay>(engine, *network);
    AdNetwork& ref = *network;
    AdNetworkPump::Attach(engine, std::move(network));
    engine.Provide(&ref);
    return ref;
}

void AdNetwork::Describe(engine::Registry& registry) {
    AdNetworkPump::Describe(registry);
    AdCloseButton::Describe(registry);
}

// Without an engine, time stands still between pumps: it is the value last passed to Pump.
double AdNetwork::Now() const { return engine ? engine->GetTime().realTime : clock; }

void AdNetwork::Initialize(InitializationCallback onComplete) {
    ++initializeRequests;
    initCallbacks.push_back(std::move(onComplete));
}

int AdNetwork::Register(RewardedAd& ad) {
    const int id = nextId++;
    ads[id].ad = &ad;
    return id;
}

void AdNetwork::Unregister(int id) {
    ads.erase(id);
    std::erase_if(pending, [id](const Pending& p) { return p.ad == id; });
    // Its overlay goes at the next pump: this may run while the engine is tearing its objects down.
    if (showing == id) {
        showing = 0;
        closeRequested = false;
    }
}

// Loading again drops an ad that was ready and starts the delay afresh.
void AdNetwork::Load(int id) {
    auto it = ads.find(id);
    if (it == ads.end()) return;
    it->second.loaded = false;
    it->second.loading = true;
    it->second.loadDue = Now() + settings.loadDelay;
}

bool AdNetwork::IsLoaded(int id) const {
    auto it = ads.find(id);
    return it != ads.end() && it->second.loaded;
}

void AdNetwork::Show(int id) {
    auto it = ads.find(id);
    if (it == ads.end()) return;
    if (showing != 0) return Queue(id, Kind::FailedToShow, "Another ad is being shown");
    if (!it->second.loaded) return Queue(id, Kind::FailedToShow, "The ad has not loaded yet");
    if (settings.failShows) return Queue(id, Kind::FailedToShow, "The ad could not be shown (shows are set to fail)");
    it->second.loaded = false;  // an ad is shown once
    showing = id;
    watched = 0;
    watchedUntil = Now();
    rewarded = false;
    closeRequested = false;
    if (overlay) overlay->Show(settings.videoLength);
    HoldSound(true);
    Queue(id, Kind::Opening);
}

double AdNetwork::VideoRemaining() const {
    if (!showing || rewarded) return 0;
    return std::max(0.0, settings.videoLength - watched);
}

void AdNetwork::RequestClose() {
    if (showing) closeRequested = true;
}

void AdNetwork::Queue(int ad, Kind kind, std::string message) {
    Pending p{ad, kind, {std::move(message)}, {}};
    if (kind == Kind::EarnedReward) p.reward = {settings.rewardType, settings.rewardAmount};
    pending.push_back(std::move(p));
}

void AdNetwork::HoldSound(bool hold) {
    if (hold == soundHeld) return;
    soundHeld = hold;
    if (mixer) mixer->SetAdHold(hold);
}

void AdNetwork::Pump(double now) {
    clock = now;
    if (!initCallbacks.empty()) {
        initialized = true;
        std::vector<InitializationCallback> done;
        done.swap(initCallbacks);
        for (auto& cb : done)
            try {
                if (cb) cb(InitializationStatus{});
            } catch (const std::exception& e) {
                if (engine) engine->GetLog().Warn(std::string("Error in the ads initialisation callback: ") + e.what());
            }
    }
    for (auto& [id, state] : ads) {
        if (!state.loading || Now() + 1e-7 < state.loadDue) continue;
        state.loading = false;
        if (settings.failLoads)
            Queue(id, Kind::FailedToLoad, "No fill (loads are set to fail)");
        else if (state.ad->AdUnitId() != settings.adUnitId)
            Queue(id, Kind::FailedToLoad, "No ad unit named '" + state.ad->AdUnitId() + "'");
        else {
            state.loaded = true;
            Queue(id, Kind::Loaded);
        }
    }
    // As the engine's game time does, the pump that ends a pause counts none of it (a hidden browser
    // page runs no frames, so the first one back spans the whole absence).
    const bool held = engine && engine->GetTime().paused;
    // A frame that comes seconds after the last (a stopped process, a page busy for a while) showed
    // nothing meanwhile: it counts no more of the video than the game counts of its play.
    if (showing && !held && !heldBefore) {
        double step = std::max(0.0, Now() - watchedUntil);
        if (engine) step = std::min(step, static_cast<double>(engine::Time::kMaxDelta));
        watched += step;
    }
    watchedUntil = Now();
    heldBefore = held;
    if (showing) {
        if (!rewarded && watched + 1e-7 >= settings.videoLength) {
            rewarded = true;
            Queue(showing, Kind::EarnedReward);
        }
        if (overlay) overlay->Update(VideoRemaining(), rewarded);
        if (closeRequested) {
            const int closed = showing;
            showing = 0;
            closeRequested = false;
            Queue(closed, Kind::Closed);
        }
    }
    if (!showing) {
        if (overlay) overlay->Hide();
        HoldSound(false);
    }
    std::vector<Pending> due;
    due.swap(pending);
    for (const Pending& p : due) Raise(p);
}

void AdNetwork::Raise(const Pending& p) {
    // Unregister clears `pending` but not the batch Pump has already taken, so each event looks
    // its ad up again.
    auto it = ads.find(p.ad);
    if (it == ads.end()) return;  // the ad went away after this was queued
    RewardedAd& ad = *it->second.ad;
    try {
        switch (p.kind) {
        case Kind::Loaded: ad.OnAdLoaded.Raise(ad, {}); break;
        case Kind::FailedToLoad: ad.OnAdFailedToLoad.Raise(ad, p.error); break;
        case Kind::Opening: ad.OnAdOpening.Raise(ad, {}); break;
        case Kind::FailedToShow: ad.OnAdFailedToShow.Raise(ad, p.error); break;
        case Kind::EarnedReward: ad.OnUserEarnedReward.Raise(ad, p.reward); break;
        case Kind::Closed: ad.OnAdClosed.Raise(ad, {}); break;
        }
    } catch (const std::exception& e) {
        // Caught for each event, so one failing handler does not stop the rest of the batch.
        if (engine) engine->GetLog().Warn(std::string("Error in a rewarded-ad event handler: ") + e.what());
    }
}

} // namespace services::mobileads
