// The SDL_mixer mixer on the dummy audio driver: clips from the synthesiser, voices that pause, resume
// and stop, stale ids that leave newer sounds alone, and the hold that lets go only of what it held.

#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <SDL_mixer.h>

#include "engine/audio/sdl/SdlMixer.hpp"
#include "engine/audio/synth/PcmBuffer.hpp"

namespace {

using engine::SdlMixer;

engine::PcmBuffer Tone(double seconds) {
    engine::PcmBuffer pcm;
    pcm.samples.assign(static_cast<std::size_t>(seconds * pcm.sampleRate), 1000);
    return pcm;
}

class SdlMixerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 0); }
    void SetUp() override {
        ASSERT_TRUE(mixer.IsOpen()) << mixer.GetError();
        mixer.AddClip("long", Tone(30));
    }
    SdlMixer mixer;
};

TEST_F(SdlMixerTest, AVoicePausesResumesAndStops) {
    const auto v = mixer.Play("long", 1, false);
    ASSERT_NE(v, engine::AudioMixer::kNoVoice);
    EXPECT_TRUE(mixer.IsSounding(v));
    mixer.Pause(v);
    EXPECT_FALSE(mixer.IsSounding(v));
    mixer.Resume(v);
    EXPECT_TRUE(mixer.IsSounding(v));
    mixer.Stop(v);
    EXPECT_FALSE(mixer.IsSounding(v));
}

TEST_F(SdlMixerTest, UnknownClipsAndBadIdsAreHarmless) {
    EXPECT_EQ(mixer.Play("nothing", 1, false), engine::AudioMixer::kNoVoice);
    for (auto bad : {engine::AudioMixer::kNoVoice, 0, 12345678, 0x7fffffff}) {
        mixer.Pause(bad);
        mixer.Resume(bad);
        mixer.Stop(bad);
        EXPECT_FALSE(mixer.IsSounding(bad));
    }
    mixer.PlayOneShot("nothing", {}, 1);
    mixer.Play("long", std::nanf(""), true);  // a NaN volume plays silently rather than at random
}

TEST_F(SdlMixerTest, AStaleIdDoesNotReachTheNextSoundOnItsChannel) {
    const auto old = mixer.Play("long", 1, false);
    mixer.Stop(old);
    // Fill every channel so the stopped one is surely reused.
    std::vector<engine::AudioMixer::Voice> fresh;
    for (int i = 0; i < SdlMixer::kChannels; ++i) fresh.push_back(mixer.Play("long", 1, true));
    mixer.Stop(old);
    mixer.Pause(old);
    for (auto v : fresh) EXPECT_TRUE(mixer.IsSounding(v));
    EXPECT_FALSE(mixer.IsSounding(old));
}

TEST_F(SdlMixerTest, TheHoldLetsGoOnlyOfWhatItHeld) {
    const auto music = mixer.Play("long", 1, true);
    const auto paused = mixer.Play("long", 1, false);
    mixer.Pause(paused);
    mixer.SetAllPaused(true);
    const auto during = mixer.Play("long", 1, false);  // starts held
    mixer.SetAllPaused(false);
    EXPECT_TRUE(mixer.IsSounding(music));
    EXPECT_TRUE(mixer.IsSounding(during));
    EXPECT_FALSE(mixer.IsSounding(paused));  // still paused by the game
    mixer.Resume(paused);
    EXPECT_TRUE(mixer.IsSounding(paused));
}

TEST_F(SdlMixerTest, TheAppsHoldAndTheAdsHoldAreKeptApart) {
    const auto music = mixer.Play("long", 1, true);
    mixer.SetAdHold(true);
    mixer.SetAllPaused(true);
    mixer.SetAllPaused(false);  // focus back under the ad
    EXPECT_TRUE(mixer.IsAllPaused());
    mixer.SetAdHold(false);
    EXPECT_FALSE(mixer.IsAllPaused());
    EXPECT_TRUE(mixer.IsSounding(music));
}

TEST_F(SdlMixerTest, ReplacingAClipStopsWhatPlaysIt) {
    const auto v = mixer.Play("long", 1, true);
    mixer.AddClip("long", Tone(1));
    EXPECT_FALSE(mixer.IsSounding(v));
    EXPECT_TRUE(mixer.HasClip("long"));
    EXPECT_NE(mixer.Play("long", 1, false), engine::AudioMixer::kNoVoice);
}

TEST_F(SdlMixerTest, ClipsOfAnyRateAndChannelsBecomePlayable) {
    engine::PcmBuffer slow = Tone(1);
    slow.sampleRate = 22050;           // converted by SDL
    engine::PcmBuffer stereo = Tone(1);
    stereo.channels = 2;               // copied as it is
    for (const auto& [name, pcm] : {std::pair{"slow", slow}, std::pair{"stereo", stereo}, std::pair{"mono", Tone(1)}}) {
        SCOPED_TRACE(name);
        mixer.AddClip(name, pcm);
        EXPECT_TRUE(mixer.HasClip(name)) << mixer.GetError();
        EXPECT_TRUE(mixer.IsSounding(mixer.Play(name, 1, false)));
    }
}

// A clip made on the mixer's worker thread, held back until the test lets it go.
struct SlowClip {
    std::promise<void> release;
    std::shared_future<void> ready = release.get_future().share();
    engine::PcmBuffer pcm = Tone(30);
    bool fail = false;
    std::vector<std::string> errors;

    void Promise(SdlMixer& mixer, const std::string& name) {
        mixer.AddClipLater(
            name,
            [this]() -> const engine::PcmBuffer& {
                ready.wait();
                if (fail) throw std::runtime_error("the recipe is broken");
                return pcm;
            },
            [this](const std::string& m) { errors.push_back(m); });
    }
};

// One mixer at a time here: SDL_mixer's channels belong to the process, not to a mixer.
TEST(SdlMixerLater, ASoundAskedForBeforeItsClipComesStartsWhenItArrivesAsItWasLeft) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    struct Case {
        const char* name;
        bool pause, hold, stop;
        bool soundingAfter;   // once the clip is in, as the game sees it
        int playing, paused;  // the device's channels then
    };
    const Case cases[] = {
        {"untouched", false, false, false, true, 1, 0},
        {"paused by the game", true, false, false, false, 1, 1},
        {"held (focus lost)", false, true, false, true, 1, 1},
        {"stopped (sound turned off)", false, false, true, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SdlMixer later;
        ASSERT_TRUE(later.IsOpen()) << later.GetError();
        SlowClip clip;
        clip.Promise(later, "music");
        EXPECT_EQ(later.GetClipsToCome(), 1u);
        const auto v = later.Play("music", 0.5f, true);
        ASSERT_NE(v, engine::AudioMixer::kNoVoice);
        EXPECT_TRUE(later.IsSounding(v));   // started, as far as the game can tell
        if (c.pause) later.Pause(v);
        if (c.hold) later.SetAllPaused(true);
        if (c.stop) later.Stop(v);
        later.Update(0);                    // not made yet: nothing changes
        EXPECT_FALSE(later.HasClip("music"));
        clip.release.set_value();
        later.FinishClips();
        EXPECT_TRUE(later.HasClip("music"));
        EXPECT_EQ(later.GetClipsToCome(), 0u);
        EXPECT_EQ(later.IsSounding(v), c.soundingAfter);
        EXPECT_EQ(Mix_Playing(-1), c.playing);
        EXPECT_EQ(Mix_Paused(-1), c.paused);
        if (c.pause) {
            later.Resume(v);
            EXPECT_TRUE(later.IsSounding(v));
        }
        if (c.hold) {
            later.SetAllPaused(false);
            EXPECT_EQ(Mix_Paused(-1), 0);
        }
        EXPECT_TRUE(clip.errors.empty());
    }
}

// The first frame is drawn before the music is made: a clip to come is not started before the second
// frame (so here FinishClips makes it itself); from then on it is made on a worker.
TEST_F(SdlMixerTest, AClipToComeIsStartedOnAWorkerOnlyFromTheSecondFrame) {
    const engine::PcmBuffer pcm = Tone(30);
    std::thread::id madeOn;
    auto promise = [&](const std::string& name) {
        mixer.AddClipLater(
            name,
            [&]() -> const engine::PcmBuffer& {
                madeOn = std::this_thread::get_id();
                return pcm;
            },
            {});
    };
    promise("music");
    mixer.Update(0);
    mixer.FinishClips();
    EXPECT_EQ(madeOn, std::this_thread::get_id());
    EXPECT_TRUE(mixer.HasClip("music"));

    promise("music 2");
    mixer.Update(0);
    mixer.FinishClips();
    EXPECT_NE(madeOn, std::this_thread::get_id());
    EXPECT_TRUE(mixer.HasClip("music 2"));
}

TEST_F(SdlMixerTest, AChannelHeldForAClipToComeIsNotGivenToAnotherSound) {
    SlowClip clip;
    clip.Promise(mixer, "music");
    const auto waiting = mixer.Play("music", 1, true);
    std::vector<engine::AudioMixer::Voice> others;
    for (int i = 0; i < SdlMixer::kChannels; ++i) others.push_back(mixer.Play("long", 1, false));
    // Every other channel is taken; the last ask finds none rather than the waiting one.
    EXPECT_EQ(others.back(), engine::AudioMixer::kNoVoice);
    for (std::size_t i = 0; i + 1 < others.size(); ++i) EXPECT_TRUE(mixer.IsSounding(others[i]));
    clip.release.set_value();
    mixer.FinishClips();
    EXPECT_TRUE(mixer.IsSounding(waiting));
    for (std::size_t i = 0; i + 1 < others.size(); ++i) EXPECT_TRUE(mixer.IsSounding(others[i]));
}

TEST_F(SdlMixerTest, AClipThatCannotBeMadeIsReportedAndWhatWaitedStaysSilent) {
    SlowClip clip;
    clip.fail = true;
    clip.Promise(mixer, "music");
    const auto v = mixer.Play("music", 1, true);
    clip.release.set_value();
    mixer.FinishClips();
    ASSERT_EQ(clip.errors.size(), 1u);
    EXPECT_NE(clip.errors[0].find("broken"), std::string::npos);
    EXPECT_FALSE(mixer.IsSounding(v));
    EXPECT_FALSE(mixer.HasClip("music"));
    EXPECT_EQ(mixer.Play("music", 1, true), engine::AudioMixer::kNoVoice);  // no longer coming
    EXPECT_NE(mixer.Play("long", 1, false), engine::AudioMixer::kNoVoice);   // the channel is free again
}

TEST(SdlMixerLater, AMixerThatGoesWhileAClipIsMadeWaitsForItsWorker) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    SlowClip clip;
    {
        SdlMixer mixer;
        ASSERT_TRUE(mixer.IsOpen()) << mixer.GetError();
        clip.Promise(mixer, "music");
        mixer.Play("music", 1, true);
        clip.release.set_value();
    }   // joined here; the made chunk is freed, not leaked (the sanitizer build checks)
    EXPECT_TRUE(clip.errors.empty());
}

} // namespace
