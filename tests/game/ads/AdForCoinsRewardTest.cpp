// The rewarded-ad button on the simulated network: the picture cycle, the reward credited and shown on
// the next frame, the music paused and resumed, failures that only log, and the reward-amount mend.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/core/AudioSource.hpp"
#include "engine/core/SpriteRenderer.hpp"
#include "engine/core/TextMesh.hpp"
#include "game/ads/AdForCoinsReward.hpp"
#include "game/ads/AdInitializer.hpp"
#include "game/audio/PlayBackgroundMusic.hpp"
#include "game/state/GameControl.hpp"
#include "game/state/GameSettings.hpp"
#include "services/mobileads/AdNetwork.hpp"
#include "services/wallet/Wallet.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/HookRecorder.hpp"

namespace {

using game::AdForCoinsReward;
using game::GameControl;
using services::mobileads::AdNetwork;
using services::mobileads::NetworkSettings;
using testing_support::EngineFixture;

// Runs the rewarded-ad button of a small menu scene against an ad network whose delays are fixed,
// so waiting is counted in frames. AdRig holds the engine, wallet, settings and network: Start
// loads the scene, installs the network and runs one frame, and the tap helpers then drive the
// button and the overlay as a player would. Results are read back through the picture, the balance
// text, the wallet, the sound counters and the log. The last two tests need no engine and check
// how an amount becomes coins and text.
constexpr const char* kMenu = R"({"name": "Menu", "objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "camera": {"size": 5},
   "behaviours": [{"type": "TouchInput", "touchInputMask": [5]}]},
  {"name": "Ads", "behaviours": [{"type": "AdInitializer"}]},
  {"name": "Music Player", "audio": {"clip": "music", "loop": true, "playOnAwake": true},
   "behaviours": [{"type": "PlayBackgroundMusic"}]},
  {"name": "Currency Total", "text": {"text": "0"}},
  {"name": "Purchase Sound", "tag": "PurchaseComplete", "audio": {"clip": "purchase_complete"}},
  {"name": "Rewarded Ad", "layer": 5, "position": [0, -2, 0], "sprite": {"image": "ad_ready", "size": [1, 1]},
   "collider": {"shape": "box", "size": [1, 1], "depth": 1},
   "behaviours": [{"type": "AdForCoinsReward", "RewardedAdImage": "ad_ready",
                   "RewardedAdImageNotLoaded": "ad_not_ready", "currencyText": "Currency Total"}]}
]})";

/// An engine with the menu scene, a wallet and the settings; the network is installed by Start.
struct AdRig {
    // The wallet and settings are provided before any scene is loaded, so behaviours find them
    // from their first hook on. The scene is only added here, which leaves a test free to change
    // global state such as soundOn before Start loads it.
    AdRig() : f(testing_support::TestRegistry()), wallet(f.log) {
        f.engine->Provide(&wallet);
        f.engine->Provide(&settings);
        f.AddScene(kMenu);
    }
    // The settings come in by value and both times are overwritten, so a caller can choose the
    // reward and the failures but not the delays. The frame counts in the tests depend on these
    // two numbers: one second to load and two seconds of video.
    void Start(NetworkSettings s = {}) {
        s.loadDelay = 1.0;
        s.videoLength = 2.0;
        f.Load("Menu");
        network = &AdNetwork::Install(*f.engine, s);
        f.Frame();
    }
    // The lookup is not checked for null, so this and the helpers below may be called only once
    // Start has loaded the scene.
    std::string Picture() { return f.Find("Rewarded Ad")->GetSprite()->sprite; }
    std::string Balance() { return f.Find("Currency Total")->GetText()->text; }
    int PurchaseSounds() { return f.Find("Purchase Sound")->GetAudio()->GetPlays(); }
    engine::AudioSource& Music() { return *f.Find("Music Player")->GetAudio(); }
    // The point is the position the scene text gives "Rewarded Ad"; moving the button there means
    // moving it here too. The frame after the tap lets its effects settle before a test looks.
    void TapButton() {
        f.Tap({0, -2, 0});
        f.Frame();
    }
    // "Ad Close" exists only with an ad's overlay, and the result of Find is used unchecked, so an
    // ad must be showing when this is called.
    void TapClose() {
        f.Tap(f.World().Find("Ad Close")->GetPosition());
        f.Frame();
    }
    bool Logged(const std::string& line) { return f.log.Contains(line); }
    /// Taps the ready button, lets the video run to its end, closes the ad.
    void WatchToTheEnd() {
        f.Frames(70);  // loaded
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller
        // still goes on to its own checks.
        ASSERT_EQ(Picture(), "ad_ready");
        TapButton();
        // 130 frames outlast the two-second video, so the reward has been earned before the close.
        f.Frames(130);
        TapClose();
    }

    // The order of these members matters: the wallet is built from f.log, so the fixture must be
    // constructed first and destroyed last.
    EngineFixture f;
    services::Wallet wallet;
    game::GameSettings settings;
    // Null until Start has run, because the network is installed into an engine that already has
    // its scene.
    AdNetwork* network = nullptr;
};

// Inheriting the rig lets each TEST_F use its members directly, while the table test below can
// still build a separate AdRig for every case.
class RewardedAdButton : public ::testing::Test, public AdRig {};

TEST_F(RewardedAdButton, APictureCycleFromNotLoadedToReadyToShowingAndBack) {
    Start();
    EXPECT_TRUE(Logged("reward Image set to null on start"));
    EXPECT_EQ(Picture(), "ad_not_ready");
    // With the frame run by Start this makes 56 frames, just short of the load time; the ten
    // frames after the next check take it past.
    f.Frames(55);
    EXPECT_EQ(Picture(), "ad_not_ready");  // the load takes a second
    f.Frames(10);
    EXPECT_TRUE(Logged("HandleRewardedAdLoaded event received"));
    EXPECT_EQ(Picture(), "ad_ready");
    // One line for the whole wait shows that the picture is swapped once when the ad arrives and
    // not again on every later frame.
    EXPECT_EQ(f.log.Count("reward ad loaded and sprite image found null so image changed."), 1);
    TapButton();
    EXPECT_EQ(Picture(), "ad_not_ready");
    EXPECT_TRUE(network->IsShowing());
    EXPECT_TRUE(f.World().Find("Ad Overlay"));
    EXPECT_TRUE(Logged("HandleRewardedAdOpening event received"));
    EXPECT_TRUE(Music().IsPaused());
    // Two separate states are checked: the music source is paused itself, and the mixer is paused
    // as a whole. Closing the ad must undo both.
    EXPECT_TRUE(f.mixer.IsAllPaused());
    f.Frames(130);
    TapClose();
    EXPECT_FALSE(network->IsShowing());
    EXPECT_EQ(f.World().Find("Ad Overlay"), nullptr);
    EXPECT_TRUE(Logged("HandleRewardedAdClosed event received"));
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_FALSE(f.mixer.IsAllPaused());
    f.Frames(65);  // the next ad loads
    EXPECT_EQ(Picture(), "ad_ready");
}

TEST_F(RewardedAdButton, AWatchedAdCreditsTheRewardAndTheBalanceTextFollowsOnTheNextFrame) {
    Start();
    f.Frames(2);
    ASSERT_EQ(Balance(), "0");
    // Later checks compare against this count, so a sound played while the scene was settling
    // would not disturb them.
    const int soundsBefore = PurchaseSounds();
    // Together with the two frames above this makes 70, enough for the load to finish.
    f.Frames(68);
    TapButton();
    const std::string before = Balance();
    // Run frame by frame to the reward: the wallet has it at once, the text one frame later.
    for (int i = 0; i < 200 && wallet.GetBalance("coins") == 0; ++i) f.Frame();
    // The loop also ends after 200 frames without a reward, so this check tells a credited reward
    // from a wait that ran out.
    ASSERT_EQ(wallet.GetBalance("coins"), 10);
    EXPECT_EQ(Balance(), "0");
    EXPECT_EQ(PurchaseSounds(), soundsBefore);
    f.Frame();
    EXPECT_EQ(Balance(), "10");
    EXPECT_EQ(PurchaseSounds(), soundsBefore + 1);
    f.Frames(5);
    EXPECT_EQ(PurchaseSounds(), soundsBefore + 1);  // a matching text is left alone
    EXPECT_TRUE(Logged("HandleRewardedAdRewarded event received for 10 coins"));
    EXPECT_TRUE(Logged("User should have received 10 of coins"));
    EXPECT_FALSE(Logged("HandleRewardedAdClosed event received"));  // closing is the player's
    TapClose();
    EXPECT_TRUE(Logged("HandleRewardedAdClosed event received"));
}

TEST_F(RewardedAdButton, ClosingBeforeTheVideoEndsEarnsNothing) {
    Start();
    f.Frames(70);
    TapButton();
    f.Frames(30);
    TapClose();
    // Far more frames than the rest of the video would have needed, so a reward that arrived late,
    // after the close, would be caught too.
    f.Frames(200);
    EXPECT_EQ(wallet.GetBalance("coins"), 0);
    EXPECT_TRUE(Logged("HandleRewardedAdClosed event received"));
    EXPECT_FALSE(Logged("User should have received 10 of coins"));
}

// A phone's ad stops while the game is away: time in the background (a hidden page runs no frames at
// all) or out of focus is not watched, and the reward still needs the video's whole length in front.
TEST_F(RewardedAdButton, TheVideoDoesNotPlayWhileTheGameIsAway) {
    Start();
    f.Frames(70);
    TapButton();
    f.Frames(30);  // half a second of the two
    f.platform.QueueApp(engine::AppEvent::WillEnterBackground);
    f.Frame();
    f.platform.QueueApp(engine::AppEvent::DidEnterForeground);
    f.Frame(10.0);
    f.platform.QueueApp(engine::AppEvent::FocusLost);
    f.Frame();
    f.Frames(300);  // five seconds out of focus, frames running
    f.platform.QueueApp(engine::AppEvent::FocusGained);
    f.Frame();
    EXPECT_NEAR(network->VideoRemaining(), 1.5, 0.05);
    EXPECT_EQ(wallet.GetBalance("coins"), 0);
    f.Frames(95);
    EXPECT_EQ(wallet.GetBalance("coins"), 10);
}

TEST_F(RewardedAdButton, AStalledFrameCountsNoMoreOfTheVideoThanTheLongestFrameOfPlay) {
    // The process stopped (a debugger, a busy page, SIGSTOP) for ten seconds half a second into the
    // video: nobody saw those seconds, so they count as one long frame does in the game, 0.25 s.
    Start();
    f.Frames(70);
    TapButton();
    f.Frames(30);
    f.Frame(10.0);
    EXPECT_NEAR(network->VideoRemaining(), 1.25, 0.05);
    f.Frame();
    EXPECT_EQ(wallet.GetBalance("coins"), 0);
    f.Frames(80);
    EXPECT_EQ(wallet.GetBalance("coins"), 10);
}

// Each row plays one whole ad and compares both log lines and the wallet. The first line carries
// the amount as the network gave it, the second the whole number made from it, and "credited" is
// what the balance gains, which differs from the second line when the amount is negative.
TEST(RewardedAdRewards, AmountsAndTypesAreCreditedAsTheLogSays) {
    struct Case {
        const char* type;
        double amount;
        const char* firstLine;
        const char* secondLine;
        int credited;
        int held = 0;  ///< coins in the wallet before the ad
    };
    const Case cases[] = {
        {"coins", 2.9, "HandleRewardedAdRewarded event received for 2.9 coins", "User should have received 2 of coins", 2},
        {"gems", 10, "HandleRewardedAdRewarded event received for 10 gems", "User should have received 10 of gems", 10},
        {"coins", 1e12, "HandleRewardedAdRewarded event received for 1000000000000 coins",
         "User should have received 2147483647 of coins", 2147483647},
        {"coins", std::numeric_limits<double>::quiet_NaN(), "HandleRewardedAdRewarded event received for nan coins",
         "User should have received 0 of coins", 0},
        // A reward below zero takes nothing away.
        {"coins", -50, "HandleRewardedAdRewarded event received for -50 coins", "User should have received -50 of coins",
         0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstLine);
        // A new rig for each row keeps the balance and the log of one case from satisfying the
        // checks of the next.
        AdRig t;
        NetworkSettings s;
        s.rewardType = c.type;
        s.rewardAmount = c.amount;
        t.wallet.IncreaseBalance(c.type, c.held);
        t.Start(s);
        t.WatchToTheEnd();
        EXPECT_TRUE(t.Logged(c.firstLine));
        EXPECT_TRUE(t.Logged(c.secondLine));
        // For the -50 row this is 100 + 0 = 100: the log names -50, but the coins already held
        // stay untouched.
        EXPECT_EQ(t.wallet.GetBalance(c.type), c.held + c.credited);
        // Comparing two truth values tests both directions: the extra line must appear for -50 and
        // must be missing everywhere else. NaN < 0 is false, so the NaN row expects no such line
        // although it also credits 0.
        EXPECT_EQ(t.Logged("A reward below zero credits nothing: 0 of " + std::string(c.type) + " credited"), c.amount < 0);
        // The type is a C string, so it is wrapped in std::string to compare the characters and
        // not the pointers.
        if (std::string(c.type) != "coins") {
            EXPECT_EQ(t.wallet.GetBalance("coins"), 0);
        }
    }
}

TEST_F(RewardedAdButton, WithSoundOffTheMusicStaysSilentAndTheBalanceChangesSilently) {
    // This must come before Start, because the music's start and the first frame already depend on
    // it.
    GameControl::soundOn = false;
    Start();
    EXPECT_FALSE(Music().IsPlaying());
    const int sounds = PurchaseSounds();
    WatchToTheEnd();
    f.Frames(2);
    EXPECT_EQ(Balance(), "10");
    EXPECT_EQ(PurchaseSounds(), sounds);
    EXPECT_FALSE(Music().IsPlaying());
    EXPECT_FALSE(Music().IsPaused());  // never paused on the tap, never started on the close
}

TEST_F(RewardedAdButton, ATapWhileNoAdIsLoadedChangesNothingButTheLog) {
    Start();
    // Taken after Start, so the difference below belongs to the tap alone.
    const std::size_t entries = f.log.GetEntries().size();
    TapButton();
    EXPECT_EQ(f.log.GetEntries().size(), entries + 1);
    EXPECT_EQ(f.log.GetEntries().back(), "On Touch down entered and reward sprite set to null");
    EXPECT_EQ(Picture(), "ad_not_ready");
    EXPECT_FALSE(network->IsShowing());
    EXPECT_TRUE(Music().IsPlaying());
}

TEST_F(RewardedAdButton, AFailedLoadLeavesTheButtonNotLoaded) {
    NetworkSettings s;
    s.failLoads = true;
    Start(s);
    // Several times the load delay, so the ad would have been ready long before if the load had
    // succeeded.
    f.Frames(300);
    EXPECT_TRUE(Logged("HandleRewardedAdFailedToLoad event received with message: No fill (loads are set to fail)"));
    EXPECT_EQ(Picture(), "ad_not_ready");
    TapButton();
    EXPECT_FALSE(network->IsShowing());
}

TEST_F(RewardedAdButton, AFailedShowLogsAndKeepsTheAdForTheNextFrame) {
    NetworkSettings s;
    s.failShows = true;
    Start(s);
    f.Frames(70);
    TapButton();
    EXPECT_TRUE(Logged("HandleRewardedAdFailedToShow event received with message: The ad could not be shown (shows are set to fail)"));
    f.Frame();
    EXPECT_EQ(Picture(), "ad_ready");  // still loaded, so the picture comes back
    // The first line came from the load, the second from the frame after the failed show, when the
    // picture cleared by the tap was put back.
    EXPECT_EQ(f.log.Count("reward ad loaded and sprite image found null so image changed."), 2);
    EXPECT_TRUE(Music().IsPaused());    // stays paused until an ad closes or a scene restarts it
}

TEST_F(RewardedAdButton, ASecondInitializerRemovesItselfAndTheNetworkIsInitialisedOnce) {
    Start();
    // The menu is loaded a second time, which brings in another "Ads" object beside the
    // initializer that is already there.
    f.engine->GetScenes().LoadScene("Menu");
    f.Frames(3);
    int initializers = 0;
    // An object asked to be removed may still be listed, so it is left out of the count; each
    // remaining initializer adds 1.
    for (auto* o : f.World().GetObjects())
        initializers += o->GetBehaviour<game::AdInitializer>() && !o->IsRemovalRequested();
    EXPECT_EQ(initializers, 1);
    EXPECT_EQ(network->InitializeRequests(), 1);
    EXPECT_TRUE(network->IsInitialized());
}

TEST_F(RewardedAdButton, LeavingTheSceneWhileAnAdShowsTakesTheOverlayAwayAndReleasesTheSound) {
    Start();
    f.Frames(70);
    TapButton();
    ASSERT_TRUE(Music().IsPaused());
    f.engine->GetScenes().LoadScene("Menu");
    f.Frames(2);
    EXPECT_FALSE(network->IsShowing());
    EXPECT_EQ(f.World().Find("Ad Overlay"), nullptr);
    EXPECT_FALSE(f.mixer.IsAllPaused());
    EXPECT_TRUE(Music().IsPlaying());  // the ad went with its scene, so the music it paused plays again
}

TEST_F(RewardedAdButton, AGameEndedWhileAnAdShowsLeavesItsMixerFreeForTheNextGame) {
    Start();
    f.Frames(70);
    TapButton();
    ASSERT_TRUE(f.mixer.IsAllPaused());
    // The browser's back key: this game goes and the next one is made on the same mixer.
    f.engine.reset();
    EXPECT_FALSE(f.mixer.IsAllPaused());
}

// The fraction is cut toward zero, so -2.9 gives -2 and not -3. Amounts beyond 32 bits stop at the
// nearest limit: 3e9 gives 2147483647, while 2147483647.9 fits once its fraction is gone. NaN has
// no nearest limit and gives 0.
TEST(RewardCoins, DropsTheFractionAndStopsAtTheLimits) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double amount;
        std::int32_t coins;
    } cases[] = {{10, 10}, {2.9, 2}, {12.9, 12}, {-2.9, -2}, {0.5, 0}, {2147483647.9, 2147483647},
                 {3e9, 2147483647}, {inf, 2147483647}, {-inf, std::numeric_limits<std::int32_t>::min()},
                 {std::nan(""), 0}};
    for (const auto& c : cases) EXPECT_EQ(AdForCoinsReward::RewardCoins(c.amount), c.coins) << c.amount;
}

TEST(RewardAmountText, ShortestDigitsInPlainDecimalsUnlessHugeOrTiny) {
    const struct {
        double amount;
        const char* text;
    } cases[] = {{10, "10"}, {2.9, "2.9"}, {0.1 + 0.2, "0.30000000000000004"}, {100000, "100000"},
                 {1e14, "100000000000000"}, {1e15, "1e+15"}, {123456.5, "123456.5"}, {0.00001, "0.00001"},
                 {1e-6, "1e-06"}, {-3, "-3"}, {0, "0"}, {std::numeric_limits<double>::infinity(), "inf"}};
    for (const auto& c : cases) EXPECT_EQ(AdForCoinsReward::AmountText(c.amount), c.text) << c.text;
}

} // namespace
