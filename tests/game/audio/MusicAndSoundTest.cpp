// The music player that survives loads, the sound toggle, RestartMusic and MenuTap, on inline scenes.

#include <gtest/gtest.h>

#include "engine/audio/core/AudioSource.hpp"
#include "engine/core/SpriteRenderer.hpp"
#include "game/audio/PlayBackgroundMusic.hpp"
#include "game/state/GameControl.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/HookRecorder.hpp"

namespace {

using game::GameControl;
using game::PlayBackgroundMusic;
using testing_support::EngineFixture;

using testing_support::TestRegistry;

// Drives the menu's music player, sound toggle and tap sound with simulated taps, then checks the
// audio sources, the pictures, the log and the mixer's list of events. The player of the first
// load is reached through the static MusicControl and outlives scene changes, so tests load a
// second scene and look at the same source again. GameControl::soundOn is global as well: it is
// set before a load to act as a saved choice, or between taps to change the rule.
constexpr const char* kMenu = R"({"name": "Menu", "objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "camera": {"size": 5},
   "behaviours": [{"type": "TouchInput", "touchInputMask": [5]}]},
  {"name": "Music Player", "audio": {"clip": "music", "loop": true, "playOnAwake": true},
   "behaviours": [{"type": "PlayBackgroundMusic"}]},
  {"name": "Sound On", "layer": 5, "position": [0, 2, 0], "sprite": {"image": "sound_on", "size": [1, 1]},
   "collider": {"shape": "box", "size": [1, 1], "depth": 1},
   "behaviours": [{"type": "SoundSettings", "soundOnImage": "sound_on", "soundOffImage": "sound_off"}]},
  {"name": "Button", "layer": 5, "position": [0, -2, 0], "tag": "MenuTap", "audio": {"clip": "menu_tap"},
   "collider": {"shape": "box", "size": [1, 1], "depth": 1}, "behaviours": [{"type": "MenuTap"}]}
]})";
// This scene has no music of its own, so music heard after loading it comes from the player that
// survived the menu.
constexpr const char* kRestart = R"({"name": "Restart", "objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "camera": {"size": 5}},
  {"name": "Restarter", "behaviours": [{"type": "RestartMusic"}]}
]})";

class MusicAndSound : public ::testing::Test {
protected:
    // Scenes are only added here, so a test can still set soundOn before the first load.
    MusicAndSound() : f(TestRegistry()) {
        f.AddScene(kMenu);
        f.AddScene(kRestart);
    }
    // Goes through the static pointer and not by name, since a second load of the menu brings in
    // another object called "Music Player". A menu must have been loaded before.
    engine::AudioSource& Music() { return *PlayBackgroundMusic::MusicControl->gameObject().GetAudio(); }
    std::string Sprite(const char* name) { return f.Find(name)->GetSprite()->sprite; }
    // Players already asked to remove themselves are skipped, because they can still be in the
    // object list.
    int MusicPlayers() {
        int n = 0;
        for (auto* o : f.World().GetObjects())
            if (o->GetBehaviour<PlayBackgroundMusic>() && !o->IsRemovalRequested()) ++n;
        return n;
    }
    // The height picks the target in the menu scene: 2 is the sound toggle and -2 the button.
    void TapAt(float y) {
        f.Tap({0, y, 0});
        f.Frames(2);
    }
    EngineFixture f;
};

TEST_F(MusicAndSound, TheToggleStopsThenPlaysTheMusicWithItsFourLines) {
    f.Load("Menu");
    f.Frame();
    ASSERT_TRUE(Music().IsPlaying());
    TapAt(2);
    EXPECT_FALSE(GameControl::soundOn);
    EXPECT_FALSE(Music().IsPlaying());
    EXPECT_FALSE(Music().IsPaused());  // stopped, not paused
    EXPECT_EQ(Sprite("Sound On"), "sound_off");
    TapAt(2);
    EXPECT_TRUE(GameControl::soundOn);
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_EQ(Sprite("Sound On"), "sound_on");
    const std::vector<std::string> want{"Sounds turned off", "Sound icon changed to off", "Sounds turned on",
                                        "Sound icon changed to on"};
    // The whole log is compared, so an extra line or a different order fails too.
    EXPECT_EQ(f.log.GetEntries(), want);
}

TEST_F(MusicAndSound, SoundOffAtLaunchStopsTheMusicAndShowsTheOffPicture) {
    GameControl::soundOn = false;
    f.Load("Menu");
    EXPECT_EQ(Sprite("Sound On"), "sound_on");  // until the first frame
    f.Frame();
    EXPECT_FALSE(Music().IsPlaying());
    EXPECT_EQ(Sprite("Sound On"), "sound_off");
}

TEST_F(MusicAndSound, ASecondPlayerRemovesItselfAndTheFirstPlaysOnUnbroken) {
    f.Load("Menu");
    f.Frame();
    engine::SceneObject* first = &PlayBackgroundMusic::MusicControl->gameObject();
    // The play count is remembered because IsPlaying alone could not tell music that ran on from
    // music that was restarted.
    const int plays = Music().GetPlays();
    f.engine->GetScenes().LoadScene("Menu");
    f.Frames(3);
    EXPECT_EQ(MusicPlayers(), 1);
    EXPECT_EQ(&PlayBackgroundMusic::MusicControl->gameObject(), first);
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_EQ(Music().GetPlays(), plays);  // never restarted
    int musicStarts = 0;
    // The mixer's events cover every source, so a short start by the second player would show here
    // even though that player is gone.
    for (const auto& e : f.mixer.GetEvents()) musicStarts += e.what == "play" && e.clip == "music";
    EXPECT_EQ(musicStarts, 1);  // the copy's music never started
}

// The four cases cross how the music was silenced with whether sound is on. Each has its own
// engine, so the last mixer event belongs to that case.
TEST(MusicAndSoundRestart, RestartMusicResumesPausedOrStoppedMusicOnlyWithSoundOn) {
    struct Case {
        bool stop;
        bool soundOn;
        bool playingAfter;
    };
    for (const Case c : {Case{false, true, true}, Case{true, true, true}, Case{false, false, false}, Case{true, false, false}}) {
        SCOPED_TRACE(testing::Message() << "stop " << c.stop << " soundOn " << c.soundOn);
        EngineFixture g(TestRegistry());
        g.AddScene(kMenu);
        g.AddScene(kRestart);
        g.Load("Menu");
        g.Frame();
        engine::AudioSource& music = *PlayBackgroundMusic::MusicControl->gameObject().GetAudio();
        // Done on the source directly, without the toggle, so that soundOn can be set
        // independently on the next line.
        c.stop ? music.Stop() : music.Pause();
        GameControl::soundOn = c.soundOn;
        g.engine->GetScenes().LoadScene("Restart");
        g.Frames(2);
        EXPECT_EQ(music.IsPlaying(), c.playingAfter);
        // With sound on, stopped music must "play" from new and paused music must "resume". With
        // sound off nothing may follow, so the last event is still the "stop" or "pause" made
        // above.
        EXPECT_EQ(g.mixer.GetEvents().back().what, !c.playingAfter ? (c.stop ? "stop" : "pause") : (c.stop ? "play" : "resume"));
    }
}

TEST_F(MusicAndSound, MenuTapPlaysOnlyWithSoundOnAndWritesNothing) {
    f.Load("Menu");
    f.Frame();
    GameControl::soundOn = false;
    TapAt(-2);
    // The tap with sound off must leave the count at 0, so the 1 further down can come only from
    // the second tap.
    EXPECT_EQ(f.Find("Button")->GetAudio()->GetPlays(), 0);
    GameControl::soundOn = true;
    TapAt(-2);
    EXPECT_EQ(f.Find("Button")->GetAudio()->GetPlays(), 1);
    EXPECT_TRUE(f.log.GetEntries().empty());
}

} // namespace
