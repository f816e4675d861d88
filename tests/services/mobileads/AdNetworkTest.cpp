// The simulated ad network on its own clock: events only at the pump and in order, the load delay, the
// ad unit, a reward only at the video's end with the close after it, and ads that go away mid-way.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "services/mobileads/AdNetwork.hpp"
#include "services/mobileads/RewardedAd.hpp"

namespace {

using namespace services::mobileads;

// Turns each event into a line of text, so a test can compare the whole sequence, order included.
// The handlers keep a pointer to this Recorder, so it must stay where it is while the ad can still
// raise events.
struct Recorder {
    std::vector<std::string> events;
    void Attach(RewardedAd& ad) {
        ad.OnAdLoaded += [this](RewardedAd&, const EventArgs&) { events.push_back("loaded"); };
        ad.OnAdFailedToLoad += [this](RewardedAd&, const AdError& e) { events.push_back("failed to load: " + e.message); };
        ad.OnAdOpening += [this](RewardedAd&, const EventArgs&) { events.push_back("opening"); };
        ad.OnAdFailedToShow += [this](RewardedAd&, const AdError& e) { events.push_back("failed to show: " + e.message); };
        ad.OnUserEarnedReward += [this](RewardedAd&, const Reward& r) {
            events.push_back("reward " + std::to_string(static_cast<int>(r.amount)) + " " + r.type);
        };
        ad.OnAdClosed += [this](RewardedAd&, const EventArgs&) { events.push_back("closed"); };
    }
};

class AdNetworkTest : public ::testing::Test {
protected:
    // Overwrites the delay and length it is given, so in tests that call it a load takes 1 second
    // and a video 3. Such a test must call it first, since `network` and `ad` are null until then.
    void Make(NetworkSettings s = {}) {
        s.loadDelay = 1;
        s.videoLength = 3;
        network = std::make_shared<AdNetwork>(s);
        ad = std::make_unique<RewardedAd>(*network, s.adUnitId);
        recorder.Attach(*ad);
    }
    // `t` is a time on the network's clock, not a step to add to it.
    void PumpTo(double t) { network->Pump(t); }
    std::shared_ptr<AdNetwork> network;
    std::unique_ptr<RewardedAd> ad;
    Recorder recorder;
    const AdRequest request = AdRequest::Builder().Build();
};

TEST_F(AdNetworkTest, ALoadCompletesAfterItsDelayAndOnlyAtAPump) {
    Make();
    ad->LoadAd(request);
    EXPECT_TRUE(recorder.events.empty());  // never from inside the call
    // Asked for at time 0 with a delay of 1, the load is not due at 0.5 and is due at exactly 1.0.
    PumpTo(0.5);
    EXPECT_FALSE(ad->IsLoaded());
    PumpTo(1.0);
    EXPECT_TRUE(ad->IsLoaded());
    EXPECT_EQ(recorder.events, std::vector<std::string>{"loaded"});
}

TEST_F(AdNetworkTest, TheRewardComesOnlyAtTheVideosEndAndTheCloseAfterIt) {
    Make();
    ad->LoadAd(request);
    PumpTo(1);
    ad->Show();
    EXPECT_FALSE(ad->IsLoaded());  // an ad is shown once
    EXPECT_TRUE(network->IsShowing());
    // Shown at 1, the 3-second video ends at 4: 2 seconds remain at 2, nothing is earned at 3.9,
    // and the reward comes at 4.
    PumpTo(2);
    EXPECT_DOUBLE_EQ(network->VideoRemaining(), 2);
    PumpTo(3.9);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"loaded", "opening"}));
    PumpTo(4);
    EXPECT_EQ(recorder.events.back(), "reward 10 coins");
    PumpTo(10);  // no close until the player closes it
    EXPECT_EQ(recorder.events.back(), "reward 10 coins");
    network->RequestClose();
    PumpTo(10.1);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"loaded", "opening", "reward 10 coins", "closed"}));
    EXPECT_FALSE(network->IsShowing());
}

TEST_F(AdNetworkTest, ClosingEarlyEarnsNothing) {
    Make();
    ad->LoadAd(request);
    PumpTo(1);
    ad->Show();
    PumpTo(2);
    network->RequestClose();
    PumpTo(2.1);
    // Time 20 is well past 4, when the video would have ended, so a reward that was merely delayed
    // would show up here.
    PumpTo(20);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"loaded", "opening", "closed"}));
}

TEST_F(AdNetworkTest, FailuresAreEventsWithAMessage) {
    struct Case {
        const char* name;
        bool failLoads, failShows, otherUnit, load;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"loads fail", true, false, false, true, {"failed to load: No fill (loads are set to fail)", "failed to show: The ad has not loaded yet"}},
        {"shows fail", false, true, false, true, {"loaded", "failed to show: The ad could not be shown (shows are set to fail)"}},
        {"unknown unit", false, false, true, true, {"failed to load: No ad unit named 'other'", "failed to show: The ad has not loaded yet"}},
        {"never loaded", false, false, false, false, {"failed to show: The ad has not loaded yet"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetworkSettings s;
        s.failLoads = c.failLoads;
        s.failShows = c.failShows;
        auto net = std::make_shared<AdNetwork>(s);
        RewardedAd a(*net, c.otherUnit ? "other" : s.adUnitId);
        Recorder r;
        r.Attach(a);
        if (c.load) a.LoadAd(request);
        // These networks keep the default delays, so 5 must be late enough for a load to finish
        // before Show. The second pump delivers the outcome of Show.
        net->Pump(5);
        a.Show();
        net->Pump(6);
        EXPECT_EQ(r.events, c.want);
        EXPECT_FALSE(net->IsShowing());
        // Only the "shows fail" row ever has a loaded ad, so failShows is also the right expected
        // value for the other three: false.
        EXPECT_EQ(a.IsLoaded(), c.failShows);  // a failed show keeps the ad
    }
}

TEST_F(AdNetworkTest, AnAdThatGoesAwayTakesItsEventsAndItsShowWithIt) {
    Make();
    ad->LoadAd(request);
    PumpTo(1);
    ad->Show();
    // No pump comes between Show and this line, so "opening" has not been delivered yet and is
    // dropped with the ad, as are the reward and the close.
    ad.reset();  // its scene went while it showed
    EXPECT_FALSE(network->IsShowing());
    PumpTo(10);
    EXPECT_EQ(recorder.events, std::vector<std::string>{"loaded"});
    // An ad that outlives its network is harmless.
    RewardedAd orphan(*network, "juggle-rewarded-coins");
    network.reset();
    orphan.LoadAd(request);
    orphan.Show();
    EXPECT_FALSE(orphan.IsLoaded());
}

TEST_F(AdNetworkTest, InitialisingCallsEveryCallbackOnceAtThePump) {
    Make();
    int calls = 0;
    // Adding the bool counts a callback only when it reports completion. Two pumps follow, so a
    // callback that was kept and called again would raise the count to 2.
    network->Initialize([&](const AdNetwork::InitializationStatus& s) { calls += s.complete; });
    EXPECT_FALSE(network->IsInitialized());
    EXPECT_EQ(calls, 0);
    PumpTo(0);
    PumpTo(1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(network->IsInitialized());
    EXPECT_EQ(network->InitializeRequests(), 1);
}

TEST_F(AdNetworkTest, AHandlerMayLoadAgainAndItsOutcomeWaitsForALaterPump) {
    Make();
    ad->OnAdClosed += [this](RewardedAd& sender, const EventArgs&) { sender.LoadAd(request); };
    ad->LoadAd(request);
    PumpTo(1);
    ad->Show();
    network->RequestClose();
    PumpTo(1.5);
    EXPECT_EQ(recorder.events.back(), "closed");
    // The handler ran in the pump at 1.5, so with a delay of 1 the new load is due at 2.5 and not
    // yet at 2.4.
    PumpTo(2.4);
    EXPECT_FALSE(ad->IsLoaded());
    PumpTo(2.5);
    EXPECT_TRUE(ad->IsLoaded());
}

} // namespace
