// The headless mixer: finished voices give their slots back, and ids kept after the end stay harmless.

#include <gtest/gtest.h>

#include "engine/audio/core/AudioSource.hpp"
#include "engine/audio/core/RecordingMixer.hpp"

namespace {

using engine::RecordingMixer;

// Drives the headless mixer by hand: Update takes the absolute clock in seconds, so each test
// decides exactly when a clip of a set length runs out. The tests then ask IsSounding,
// GetSlotCount and GetEvents what is left. Between them they pin down slot reuse, ids that outlive
// their sound, time that does not count while paused or held, and a bounded event list.
TEST(RecordingMixer, ManySoundsOneAfterAnotherReuseOneSlot) {
    RecordingMixer m;
    m.SetClipLength("tap", 0.1);
    double t = 0;
    for (int i = 0; i < 10000; ++i) {
        // Each step of 0.2 s outlasts the 0.1 s tap, so the previous one has ended before the next
        // asks for a slot.
        m.Update(t += 0.2);
        ASSERT_NE(m.Play("tap", 1, false), engine::AudioMixer::kNoVoice);
    }
    EXPECT_EQ(m.GetSlotCount(), 1u);
}

TEST(RecordingMixer, AStaleIdNeitherSoundsNorStopsTheNewerSoundInItsSlot) {
    RecordingMixer m;
    m.SetClipLength("tap", 0.1);
    const auto old = m.Play("tap", 1, false);
    m.Update(1);  // the tap has run out
    EXPECT_FALSE(m.IsSounding(old));
    const auto fresh = m.Play("music", 1, true);
    EXPECT_EQ(m.GetSlotCount(), 1u);
    EXPECT_NE(fresh, old);
    EXPECT_FALSE(m.IsSounding(old));
    m.Stop(old);
    m.Pause(old);
    EXPECT_TRUE(m.IsSounding(fresh));
    EXPECT_EQ(m.GetEvents().back().what, "play");  // the stale calls recorded nothing
}

TEST(RecordingMixer, OverlappingSoundsGetTheirOwnSlots) {
    RecordingMixer m;
    const auto a = m.Play("music", 1, true);
    const auto b = m.Play("tap", 1, false);
    EXPECT_EQ(m.GetSlotCount(), 2u);
    m.Stop(a);
    EXPECT_TRUE(m.IsSounding(b));
    const auto c = m.Play("coin", 1, false);  // takes the stopped music's slot
    EXPECT_EQ(m.GetSlotCount(), 2u);
    EXPECT_TRUE(m.IsSounding(b));
    EXPECT_TRUE(m.IsSounding(c));
}

TEST(RecordingMixer, PausedTimeAndHeldTimeDoNotRunASoundOut) {
    RecordingMixer m;
    m.SetClipLength("jingle", 1.0);
    const auto v = m.Play("jingle", 1, false);
    m.Update(0.5);
    m.Pause(v);
    // Moves the clock while the voice is still paused, so these 4.5 s fall before Resume: 0.5 s
    // heard so far, then 0.4 s more up to 5.4.
    m.Update(5);
    m.Resume(v);
    m.Update(5.4);
    EXPECT_TRUE(m.IsSounding(v));  // 0.9 s heard
    m.SetAllPaused(true);
    m.Update(20);
    m.SetAllPaused(false);
    m.Update(20.05);
    EXPECT_TRUE(m.IsSounding(v));  // 0.95 s heard
    m.Update(20.2);
    EXPECT_FALSE(m.IsSounding(v));
}

TEST(RecordingMixer, AnAudioSourceReplayingAShortClipStaysCorrect) {
    RecordingMixer m;
    m.SetClipLength("tap", 0.1);
    engine::AudioSource source(m);
    source.clip = "tap";
    for (int i = 0; i < 100; ++i) {
        // A step of 0.05 s is half the clip, so from the second round on Play finds the last tap
        // still sounding and must give it up to stay within one slot.
        m.Update(i * 0.05);
        source.Play();
        EXPECT_TRUE(source.IsPlaying());
    }
    EXPECT_LE(m.GetSlotCount(), 1u);
    m.Update(100);
    EXPECT_FALSE(source.IsPlaying());
}

TEST(RecordingMixer, AnEffectRingsOutWhenItsSourceGoesALoopOrAPausedSoundStops) {
    struct Case {
        const char* what;
        bool loop;
        bool onceAfterStart;  // `loop` turned off while the loop sounds
        bool pauseFirst;
        bool soundingAfter;
    } cases[] = {
        {"an effect", false, false, false, true},
        {"a loop", true, false, false, false},
        {"a loop set to play once after it started", true, true, false, false},
        {"a paused effect", false, false, true, false},
    };
    for (const Case& c : cases) {
        RecordingMixer m;
        m.SetClipLength("chime", 1.5);
        {
            engine::AudioSource source(m);
            source.clip = "chime";
            source.loop = c.loop;
            source.Play();
            if (c.pauseFirst) source.Pause();
            if (c.onceAfterStart) source.loop = false;
            m.Update(0.4);
        }  // its object is destroyed, as a scene change does
        const bool stopped = m.GetEvents().back().what == "stop";
        EXPECT_EQ(!stopped, c.soundingAfter) << c.what;
        m.Update(1.0);
        EXPECT_EQ(m.GetEvents().back().what == "stop", stopped) << c.what << ": nothing stops it later";
    }
}

} // namespace

namespace {

TEST(RecordingMixerHolds, SoundComesBackOnlyOnceNeitherTheAppNorTheAdHolds) {
    engine::RecordingMixer m;
    m.SetClipLength("jingle", 1.0);
    const auto v = m.Play("jingle", 1, false);
    m.SetAdHold(true);
    m.Update(0.5);
    m.SetAllPaused(true);   // focus lost under the ad
    m.Update(3);
    m.SetAllPaused(false);  // focus back: the ad still holds
    EXPECT_TRUE(m.IsAllPaused());
    // Has to come before the ad lets go, so that 3 to 10 passes under the hold; counting starts at
    // 10, and 11.1 then makes 1.1 s.
    m.Update(10);
    m.SetAdHold(false);
    EXPECT_FALSE(m.IsAllPaused());
    m.Update(10.9);
    EXPECT_TRUE(m.IsSounding(v));  // only 0.9 s heard: the whole held stretch did not count
    m.Update(11.1);
    EXPECT_FALSE(m.IsSounding(v));
}

} // namespace

namespace {

TEST(RecordingMixerEvents, ALongRunKeepsTheLatestEventsInBoundedMemory) {
    engine::RecordingMixer m;
    // The extra 7 ends the run off a multiple of the limit, where the size must still be exact.
    const std::size_t plays = engine::RecordingMixer::kMaxEvents * 3 + 7;
    for (std::size_t i = 0; i < plays; ++i) m.PlayOneShot(i + 1 == plays ? "last" : "tap", {}, 1);
    EXPECT_EQ(m.GetEvents().size(), engine::RecordingMixer::kMaxEvents);
    EXPECT_EQ(m.GetEvents().back().clip, "last");
}

} // namespace
