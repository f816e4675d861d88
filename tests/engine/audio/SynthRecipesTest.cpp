// The game's own sound recipes: every one reads and renders, the same bytes every time, within range
// and without clipping; the music is a seamless loop of about a minute; the three taps differ; a bad
// recipe is refused with its name and field; the clip cache hands the recorder one-shot lengths only.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/audio/core/RecordingMixer.hpp"
#include "engine/audio/sdl/SdlMixer.hpp"
#include "engine/audio/synth/ClipCache.hpp"
#include "engine/audio/synth/Synth.hpp"
#include "engine/audio/synth/SynthError.hpp"
#include "engine/audio/synth/SynthRecipes.hpp"
#include "engine/audio/synth/WavWriter.hpp"

namespace {

// Renders the recipes in the source tree's sound folder and measures the samples that come out,
// rather than comparing them with stored audio. Most tests read one shared clip cache through
// Clips(), so a recipe is not rendered afresh for each of them; the determinism test renders again
// to compare with it. The later tests go through the cache itself: what it hands to the recording
// mixer and to the SDL mixer, and how it reports recipes it could not make.
const std::filesystem::path kSounds = std::filesystem::path(JUGGLE_SOURCE_DIR) / "assets" / "sounds";

// Asking with true gives a cache that holds the music as well as the effects, which the loop tests
// depend on. The sink turns any recipe the cache reports into a failure of the test that happened
// to ask.
const engine::ClipCache& Clips() {
    return engine::ClipCache::Shared(kSounds, true, [](const std::string& m) { ADD_FAILURE() << m; });
}

// Root mean square, a measure of loudness that a single spike barely moves: samples 100, -100,
// 100, -100 give 100. The sum is kept in double because the squares of a long clip would overflow
// an int. An empty buffer gives 0 instead of dividing by zero.
double Rms(const engine::PcmBuffer& p) {
    double sum = 0;
    for (auto s : p.samples) sum += static_cast<double>(s) * s;
    return p.samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(p.samples.size()));
}

TEST(SynthRecipes, EverySoundTheGameNamesIsThere) {
    const auto names = engine::SynthRecipes(kSounds).GetNames();
    for (const char* want : {"tap_1", "tap_2", "tap_3", "play_chime", "coin", "powerup_split", "powerup_trash",
                             "powerup_multiply", "powerup_star", "powerup_touch", "menu_tap", "purchase_complete",
                             "music"})
        EXPECT_NE(std::find(names.begin(), names.end(), want), names.end()) << want;
}

TEST(SynthRecipes, EveryRecipeRendersAudibleUnclippedSound) {
    const auto names = engine::SynthRecipes(kSounds).GetNames();
    // A recipe that failed to render would be missing from the cache and so skipped by the loop
    // below; comparing the counts first catches that.
    ASSERT_EQ(Clips().GetClips().size(), names.size());
    for (const auto& [name, pcm] : Clips().GetClips()) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(pcm.samples.empty());
        EXPECT_GT(Rms(pcm), 100.0);  // audible
        // Compares by magnitude, so a deep negative trough counts as the peak too. The samples
        // widen to int before abs, so -32768 becomes 32768 without overflow.
        const auto peak = std::max_element(pcm.samples.begin(), pcm.samples.end(),
                                           [](auto a, auto b) { return std::abs(a) < std::abs(b); });
        EXPECT_LT(std::abs(static_cast<int>(*peak)), 32767);  // never driven into the rails
        const auto atRail = std::count_if(pcm.samples.begin(), pcm.samples.end(),
                                          [](auto s) { return s == 32767 || s == -32768; });
        EXPECT_EQ(atRail, 0);
        // Only the effects have to be short; a looping clip is measured in the music test.
        if (!pcm.loops) {
            EXPECT_LT(pcm.GetSeconds(), 3.0);  // effects are short
        }
        // A WAV of it reads as 16-bit PCM of the same length.
        EXPECT_EQ(engine::WavWriter::Encode(pcm).size(), 44 + pcm.samples.size() * 2);
    }
}

TEST(SynthRecipes, RenderingIsDeterministic) {
    const engine::SynthRecipes recipes(kSounds);
    const engine::Synth synth;
    for (const char* name : {"tap_1", "coin", "purchase_complete", "powerup_star"}) {
        const auto a = recipes.Render(name, synth);
        // The same Synth renders twice, so anything it carried over from one render to the next
        // would show up here.
        EXPECT_EQ(a.samples, recipes.Render(name, synth).samples) << name;
        EXPECT_EQ(a.samples, Clips().Find(name)->samples) << name;
    }
}

TEST(SynthRecipes, TheMusicIsASeamlessLoopOfAboutAMinute) {
    const engine::PcmBuffer* music = Clips().Find("music");
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->loops);
    EXPECT_GE(music->GetSeconds(), 45.0);
    EXPECT_LE(music->GetSeconds(), 90.0);
    // The seam: the step from the last sample to the first is no bigger than steps inside the tune.
    const auto& s = music->samples;
    int largestStep = 0;
    for (std::size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    // When the loop wraps, the last sample is followed by the first, so that jump is judged like
    // any other step; a larger one could be heard as a click.
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
    // Sound all the way through: no silent stretch of a second anywhere.
    const std::size_t second = static_cast<std::size_t>(music->sampleRate * music->channels);
    // Walks the tune in whole seconds laid end to end, counted in samples over all channels; a
    // remainder shorter than a second is not measured.
    for (std::size_t at = 0; at + second <= s.size(); at += second) {
        double sum = 0;
        for (std::size_t i = at; i < at + second; ++i) sum += std::abs(static_cast<double>(s[i]));
        EXPECT_GT(sum / static_cast<double>(second), 50.0) << "second " << at / second;
    }
}

TEST(SynthRecipes, TheThreeBallTapsSoundDifferent) {
    std::set<std::vector<std::int16_t>> taps;
    // The set holds whole sample vectors, so two taps with identical sound would collapse into one
    // entry and the size would fall below 3.
    for (const char* name : {"tap_1", "tap_2", "tap_3"}) taps.insert(Clips().Find(name)->samples);
    EXPECT_EQ(taps.size(), 3u);
}

TEST(SynthRecipes, ABadRecipeIsRefusedWithItsNameAndField) {
    const engine::Synth synth;
    const struct {
        const char* recipe;
        const char* field;
    } cases[] = {
        {R"({"kind": "noise"})", "kind"},
        {R"({"kind": "sound", "layers": "x"})", "layers"},
        {R"({"kind": "sound", "gain": -1, "layers": []})", ""},
    };
    // The recipes are all valid JSON, so the refusal has to come from Render and not from the
    // parser. An empty field in the table means that only the recipe's name is checked.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recipe);
        try {
            synth.Render(nlohmann::json::parse(c.recipe), "broken");
            ADD_FAILURE() << "rendered";
        } catch (const engine::SynthError& e) {
            EXPECT_EQ(e.GetRecipe(), "broken");
            EXPECT_NE(std::string(e.what()).find("broken"), std::string::npos);
            if (*c.field) {
                EXPECT_NE(e.GetField().find(c.field), std::string::npos) << e.what();
            }
        }
    }
    // Load refuses a name that leads out of the folder with the same error type as a name that has
    // no recipe.
    EXPECT_THROW(engine::SynthRecipes(kSounds).Load("../secret"), engine::SynthError);
    EXPECT_THROW(engine::SynthRecipes(kSounds).Load("missing_recipe"), engine::SynthError);
}

TEST(ClipCache, TheRecorderGetsEveryOneShotLengthAndNoLoop) {
    engine::RecordingMixer mixer;
    const int handed = engine::ClipCache::Install(mixer, kSounds, [](const std::string& m) { ADD_FAILURE() << m; });
    EXPECT_EQ(handed, static_cast<int>(engine::SynthRecipes(kSounds).GetNames().size()) - 1);  // all but the music
    const auto v = mixer.Play("coin", 1, false);
    // The coin starts at clock 0, so looking 0.01 s before and after its rendered length shows
    // that the recorder was given that very length.
    mixer.Update(Clips().Find("coin")->GetSeconds() - 0.01);
    EXPECT_TRUE(mixer.IsSounding(v));
    mixer.Update(Clips().Find("coin")->GetSeconds() + 0.01);
    EXPECT_FALSE(mixer.IsSounding(v));
}

TEST(ClipCache, AFolderWithoutRecipesIsReportedAndGivesNoClips) {
    std::vector<std::string> errors;
    const auto& cache = engine::ClipCache::Shared("/nonexistent-juggle-sounds", false,
                                                  [&](const std::string& m) { errors.push_back(m); });
    EXPECT_TRUE(cache.GetClips().empty());
    EXPECT_EQ(errors.size(), 1u);
}

TEST(ClipCache, AScanMadeAheadWithoutASinkTellsTheNextCallerWhatItCouldNotMake) {
    const auto folder = std::filesystem::temp_directory_path() / ("juggle-clips-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(kSounds / "coin.json", folder / "coin.json");
    std::filesystem::copy_file(kSounds / "tap_1.json", folder / "tap.json");
    std::ofstream(folder / "broken.json") << "{ not json";
    engine::ClipCache::Shared(folder, false, nullptr);  // a scan made ahead, with no one to tell
    std::vector<std::string> errors;
    const auto sink = [&](const std::string& m) { errors.push_back(m); };
    const auto& cache = engine::ClipCache::Shared(folder, false, sink);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("broken"), std::string::npos) << errors[0];
    engine::ClipCache::Shared(folder, false, sink);
    EXPECT_EQ(errors.size(), 1u);  // told once
    // Rendered several at once, each is what rendering it alone gives.
    for (const char* name : {"coin", "tap"}) {
        ASSERT_NE(cache.Find(name), nullptr) << name;
        EXPECT_EQ(cache.Find(name)->samples, engine::SynthRecipes(folder).Render(name, engine::Synth()).samples) << name;
    }
    std::filesystem::remove_all(folder);
}

TEST(ClipCache, TheWindowsMixerGetsTheEffectsAtOnceAndTheMusicFromAWorker) {
    // Set before the mixer is built, because the device is already open when the constructor
    // returns. The final 0 leaves a driver chosen in the environment alone.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::SdlMixer mixer;
    ASSERT_TRUE(mixer.IsOpen()) << mixer.GetError();
    const int handed = engine::ClipCache::Install(mixer, kSounds, [](const std::string& m) { ADD_FAILURE() << m; });
    // The music counts as handed over although it is still being made, so nothing is subtracted
    // here as it is for the recorder.
    EXPECT_EQ(handed, static_cast<int>(engine::SynthRecipes(kSounds).GetNames().size()));
    EXPECT_TRUE(mixer.HasClip("coin"));
    EXPECT_EQ(mixer.GetClipsToCome(), 1u);   // the music
    const auto music = mixer.Play("music", 1, true);
    EXPECT_TRUE(mixer.IsSounding(music));
    mixer.FinishClips();
    EXPECT_TRUE(mixer.HasClip("music"));
    // The id given out before the clip existed must still name the same voice once the music is
    // in.
    EXPECT_TRUE(mixer.IsSounding(music));
    ASSERT_NE(Clips().Find("music"), nullptr);
    EXPECT_TRUE(Clips().Find("music")->loops);
}

TEST(ClipCache, InstalledLaterTheEffectsComeWithTheMusicAndEachFailureIsToldByName) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const auto folder = std::filesystem::temp_directory_path() / ("juggle-later-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(kSounds / "coin.json", folder / "coin.json");
    std::filesystem::copy_file(kSounds / "music.json", folder / "music.json");
    std::ofstream(folder / "broken.json") << "{ not json";
    std::vector<std::string> errors;
    const auto sink = [&](const std::string& m) { errors.push_back(m); };
    {
        engine::SdlMixer mixer;
        ASSERT_TRUE(mixer.IsOpen()) << mixer.GetError();
        EXPECT_EQ(engine::ClipCache::InstallLater(mixer, folder, sink), 3);
        EXPECT_FALSE(mixer.HasClip("coin"));  // nothing is rendered before the mixer's workers
        EXPECT_EQ(mixer.GetClipsToCome(), 3u);
        const auto coin = mixer.Play("coin", 1, false);
        EXPECT_TRUE(mixer.IsSounding(coin));  // waits for its clip
        mixer.FinishClips();
        EXPECT_TRUE(mixer.HasClip("coin"));
        EXPECT_TRUE(mixer.HasClip("music"));
        EXPECT_FALSE(mixer.HasClip("broken"));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("broken"), std::string::npos) << errors[0];
    }
    // A mixer that plays no samples gets the effects at once, the music not at all.
    engine::RecordingMixer recorder;
    errors.clear();
    EXPECT_EQ(engine::ClipCache::InstallLater(recorder, kSounds, sink),
              static_cast<int>(engine::SynthRecipes(kSounds).GetNames().size()) - 1);
    EXPECT_TRUE(errors.empty());
    std::filesystem::remove_all(folder);
}

} // namespace
