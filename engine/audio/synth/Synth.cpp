/*
 * Renders a recipe, sound or music, to PCM. Synth::Render reads the settings common to both kinds,
 * then hands the same reader to Patch or Sequencer for the rest and rejects leftover keys before
 * any audio is made. Either branch fills a Mixdown with clips and sets the length in frames; the
 * Mixdown then produces the samples, and a render that does not loop loses its silent end.
 */
#include "engine/audio/synth/Synth.hpp"

#include "engine/audio/synth/Echo.hpp"
#include "engine/audio/synth/Mixdown.hpp"
#include "engine/audio/synth/Patch.hpp"
#include "engine/audio/synth/RecipeReader.hpp"
#include "engine/audio/synth/Sequencer.hpp"
#include "engine/audio/synth/SynthError.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace engine {

namespace {

// Limits a single sound with its echo tail included.
constexpr double maxSoundSeconds = 30.0;
constexpr double fadeSeconds = 0.005;

// Gives nullopt when the recipe has no echo. Optional fields pass the defaults of Echo::Settings
// as their fallback, so changing a default there changes such recipes; only "time" must be given.
std::optional<Echo::Settings> ReadEcho(RecipeReader& top) {
    if (!top.Has("echo")) {
        top.Allow("echo");
        return std::nullopt;
    }
    RecipeReader echo = top.Object("echo");
    Echo::Settings settings;
    settings.time = echo.RequiredNumber("time", 0.01, 2.0);
    settings.feedback = echo.Number("feedback", settings.feedback, 0.0, 0.9);
    settings.mix = echo.Number("mix", settings.mix, 0.0, 1.0);
    settings.damp = echo.Number("damp", settings.damp, 200.0, 20000.0);
    echo.Finish();
    return settings;
}

// Rounds up and adds one, so even a length of zero gives a frame: 0.5 s at 44100 Hz is 22051.
std::size_t FramesFor(double seconds, int sampleRate) {
    return static_cast<std::size_t>(std::ceil(seconds * sampleRate)) + 1;
}

} // namespace

Synth::Synth(int sampleRate, int channels) : sampleRate(sampleRate), channels(channels) {
    if (sampleRate < 8000 || sampleRate > 192000) {
        throw std::invalid_argument("Synth: sample rate " + std::to_string(sampleRate) +
                                    " is outside 8000..192000");
    }
    if (channels != 1 && channels != 2) {
        throw std::invalid_argument("Synth: " + std::to_string(channels) + " channels; only 1 or 2");
    }
}

PcmBuffer Synth::Render(const nlohmann::json& recipe, std::string_view name) const {
    RecipeReader top(recipe, std::string(name), "");
    // Choice gives the position in the list, so 1 is music. The fallback of -1 makes the key
    // required.
    const bool music = top.Choice("kind", {"sound", "music"}, -1) == 1;
    top.Allow("description");
    const double gain = top.Number("gain", 1.0, 0.0, 16.0);
    std::optional<double> normalize;
    if (top.Has("normalize")) {
        // Tests for the key, not its value, so writing the default gain of 1 beside normalize is
        // refused too.
        if (top.Has("gain")) top.Fail("normalize", "give gain or normalize, not both");
        normalize = top.RequiredNumber("normalize", -60.0, 0.0);
    } else {
        top.Allow("normalize");
    }
    const std::optional<Echo::Settings> echo = ReadEcho(top);
    const double echoTail = echo ? Echo::TailSeconds(*echo) : 0.0;

    Mixdown mixdown;
    Mixdown::Settings mix;
    mix.channels = channels;
    mix.sampleRate = sampleRate;
    mix.echo = echo;
    mix.normalizeDb = normalize;
    mix.gain = gain;
    if (music) {
        mix.loop = top.Bool("loop", true);
        const Sequencer sequencer = Sequencer::Read(top);
        // Has to come after Sequencer::Read, which asks for the music keys through the same
        // reader.
        top.Finish();
        // A loop keeps exactly the form's length so that it repeats in time; otherwise the last
        // note and the echo get room to die away.
        const double seconds = mix.loop ? sequencer.GetLoopSeconds() : sequencer.GetEndSeconds() + echoTail;
        mix.frames = static_cast<std::size_t>(std::llround(seconds * sampleRate));
        sequencer.Render(mixdown, sampleRate);
    } else {
        const Patch patch = Patch::Read(top, true);
        top.Finish();
        // A lone sound is held for 0 seconds. RenderRoute below gets the same value, so the length
        // matches what is rendered.
        const double length = patch.Length(0.0) + echoTail;
        if (length > maxSoundSeconds) {
            top.FailAt("layers", "the sound lasts " + FormatNumber(length) + " seconds; the most is " +
                                     FormatNumber(maxSoundSeconds) + " (music has no such limit)");
        }
        mix.frames = FramesFor(length, sampleRate);
        // The echo is cut where it falls below -60 dB; a few milliseconds of fade hide the cut.
        if (echo) mix.fadeSeconds = fadeSeconds;
        std::vector<float> scratch;
        for (const Patch::Route& route : patch.GetRoutes()) {
            std::vector<float> samples;
            patch.RenderRoute(route, {0.0}, 0.0, sampleRate, samples, scratch);
            // Each route starts at frame 0, so the layers sound together.
            mixdown.Place(mixdown.AddClip(std::move(samples)), 0, static_cast<float>(patch.GetGain()), route.pan,
                          route.echo);
        }
    }
    PcmBuffer pcm = mixdown.Render(mix);

    // A loop keeps its silent end, since cutting it would bring the repeat in early.
    if (!pcm.loops) {
        // Trailing frames that rounded to silence are dropped, keeping at least one frame.
        std::size_t frames = pcm.GetFrames();
        auto silent = [&](std::size_t frame) {
            for (int c = 0; c < channels; ++c) {
                // Samples are interleaved, and a frame is silent only when each of its channels is
                // 0.
                if (pcm.samples[frame * channels + c] != 0) return false;
            }
            return true;
        };
        while (frames > 1 && silent(frames - 1)) --frames;
        pcm.samples.resize(frames * channels);
    }
    return pcm;
}

} // namespace engine
