// The SDL_mixer mixer on the dummy audio driver: clips from the synthesiser, voices that pause, resume
// and stop, stale ids that leave newer sounds alone, and the hold that lets go only of what it held.

#include <gtest/gtest.h>

#include <cstdlib>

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
        ASSERT_TRUE(mixer.IsOpen()) << mixer.Error();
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
    EXPECT_TRUE(mixer.AllPaused());
    mixer.SetAdHold(false);
    EXPECT_FALSE(mixer.AllPaused());
    EXPECT_TRUE(mixer.IsSounding(music));
}

TEST_F(SdlMixerTest, ReplacingAClipStopsWhatPlaysIt) {
    const auto v = mixer.Play("long", 1, true);
    mixer.AddClip("long", Tone(1));
    EXPECT_FALSE(mixer.IsSounding(v));
    EXPECT_TRUE(mixer.HasClip("long"));
    EXPECT_NE(mixer.Play("long", 1, false), engine::AudioMixer::kNoVoice);
}

} // namespace
