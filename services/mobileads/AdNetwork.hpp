#pragma once
// The simulated rewarded-ad network, standing in for the mobile-ads SDK: initialise once, rewarded ads
// that load after a delay, and a shown ad as a full-screen overlay of ordinary scene objects with a
// countdown "video" and a close button. The reward is earned only once the video has run to its end;
// closing the ad follows, by the close button. While an ad is shown every game sound holds.
//
// Threads: none. Everything happens on the main thread. Calls from the game (Load, Show, the close
// button) only change state or queue events; Pump, run once a frame after every update and before the
// end of the frame, moves the clock on and raises the queued events in order. So a handler never runs
// inside another behaviour's hook, and what it changes is seen by the next frame's updates.
//
// Ownership: made with std::make_shared (Install does); the engine's kept "Ad Network" object holds it
// for the whole run. Rewarded ads hold it weakly.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/mobileads/AdError.hpp"
#include "services/mobileads/NetworkSettings.hpp"
#include "services/mobileads/Reward.hpp"

namespace engine {
class AudioMixer;
class Engine;
class Registry;
}

namespace services::mobileads {

class AdOverlay;
class RewardedAd;

class AdNetwork : public std::enable_shared_from_this<AdNetwork> {
public:
    struct InitializationStatus {
        bool complete = true;
    };
    using InitializationCallback = std::function<void(const InitializationStatus&)>;

    /// A network with no engine: no overlay, no sound to hold, its clock moved only by Pump (tests).
    explicit AdNetwork(NetworkSettings settings);
    /// Gives back the sound an ad being shown holds: the mixer is the caller's and may serve another
    /// game after this one (the browser starts a new one on it when the player goes back).
    ~AdNetwork();

    /// The network of a run: its kept objects (the pump, the overlay) are made in `engine`, and the
    /// engine offers it to behaviours as a service. The engine's registry must know the types that
    /// Describe registers. Returns the network, owned by the pump object.
    static AdNetwork& Install(engine::Engine& engine, NetworkSettings settings);
    /// The behaviour types of the network's own objects.
    static void Describe(engine::Registry& registry);

    /// Initialises once per run; later calls only add their callback. Callbacks run at the next pump.
    void Initialize(InitializationCallback onComplete);
    int InitializeRequests() const { return initializeRequests; }
    bool IsInitialized() const { return initialized; }

    /// One frame's turn: the clock becomes `now` (seconds of real time), loads and the video move on, and
    /// every event that became due is raised, in order. A handler that throws is written to the log
    /// (with an engine) and the others still run. The video plays only while the game is in front: the
    /// time its engine spends paused (in the background, out of focus) is not watched.
    void Pump(double now);

    bool IsShowing() const { return showing != 0; }
    /// Seconds of video left of the ad being shown (0 once the reward is earned).
    double VideoRemaining() const;
    /// The close button: the shown ad closes at the next pump.
    void RequestClose();
    const NetworkSettings& Settings() const { return settings; }

    // For RewardedAd.
    int Register(RewardedAd& ad);
    void Unregister(int id);
    void Load(int id);
    bool IsLoaded(int id) const;
    void Show(int id);

private:
    enum class Kind { Loaded, FailedToLoad, Opening, FailedToShow, EarnedReward, Closed };
    struct Pending {
        int ad;
        Kind kind;
        AdError error;
        Reward reward;
    };
    struct AdState {
        RewardedAd* ad = nullptr;
        bool loading = false;
        double loadDue = 0;
        bool loaded = false;
    };

    double Now() const;
    void Queue(int ad, Kind kind, std::string message = {});
    void Raise(const Pending& event);
    void HoldSound(bool hold);

    NetworkSettings settings;
    engine::Engine* engine = nullptr;
    engine::AudioMixer* mixer = nullptr;  ///< the caller's, which outlives the engine and may serve the next game
    std::unique_ptr<AdOverlay> overlay;
    std::map<int, AdState> ads;
    std::vector<Pending> pending;
    std::vector<InitializationCallback> initCallbacks;
    int nextId = 1;
    int initializeRequests = 0;
    bool initialized = false;
    double clock = 0;
    int showing = 0;            ///< id of the ad being shown, 0 for none
    double watched = 0;         ///< seconds of the shown ad's video played so far
    double watchedUntil = 0;    ///< the clock when `watched` was last brought up to date
    bool heldBefore = false;    ///< the engine was paused at the last pump
    bool rewarded = false;
    bool closeRequested = false;
    bool soundHeld = false;
};

} // namespace services::mobileads
