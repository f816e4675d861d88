/*
 * Reads layered sounds from a recipe and renders them as float samples. Patch::Read turns each
 * layer object into one or more PatchLayer values, then collects their distinct pan and echo pairs
 * as routes. RenderRoute selects the layers of one route, has RenderLayer render each note into
 * the scratch buffer, and adds the result at the layer's start and gain. RenderLayer works in
 * short blocks, passing each through oscillator, filter and envelope in that order.
 */
#include "engine/audio/synth/Patch.hpp"

#include "engine/audio/synth/Float4.hpp"
#include "engine/audio/synth/NoteName.hpp"
#include "engine/audio/synth/RecipeReader.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace engine {

namespace {

constexpr int blockSize = 64;

double ReadNoteField(RecipeReader& reader, std::string_view key) {
    std::string text = reader.String(key, "");
    std::optional<int> midi = NoteName::Parse(text);
    // Fail throws, so `midi` holds a value on the next line.
    if (!midi) reader.Fail(key, "\"" + text + "\" is not a note name such as C4, F#5 or Bb3");
    return NoteName::Frequency(*midi);
}

Envelope::Shape ReadEnvelope(RecipeReader& layer) {
    Envelope::Shape shape;
    if (!layer.Has("env")) {
        layer.Allow("env");
        return shape;
    }
    // A nested reader keeps its own record of the keys it has read, so it needs its own Finish.
    RecipeReader env = layer.Object("env");
    shape.attack = env.Number("attack", shape.attack, 0.0, 10.0);
    shape.decay = env.Number("decay", shape.decay, 0.0, 30.0);
    shape.sustain = env.Number("sustain", shape.sustain, 0.0, 1.0);
    shape.release = env.Number("release", shape.release, 0.0, 30.0);
    env.Finish();
    return shape;
}

/// One layer of the recipe; a sound layer with "notes" becomes one layer per note.
std::vector<PatchLayer> ReadLayer(RecipeReader& reader, bool sound, std::size_t index) {
    PatchLayer layer;
    // The default seed depends on the layer's position (17, 7936, ...), so noise layers in one
    // patch do not all produce the same samples.
    layer.seed = static_cast<std::uint32_t>(index * 7919 + 17);
    // The index is cast straight to the enum, so these names must stay in the order of Waveform.
    layer.wave = static_cast<Waveform>(
        reader.Choice("wave", {"sine", "square", "triangle", "saw", "noise"}, 0));
    layer.duty = reader.Number("duty", 0.5, 0.05, 0.95);

    const bool hasFreq = reader.Has("freq");
    const bool hasNote = reader.Has("note");
    const bool hasNotes = reader.Has("notes");
    // Having none of the three passes here; whether that is allowed depends on `sound` and the
    // waveform, and is checked further down.
    if (int(hasFreq) + int(hasNote) + int(hasNotes) > 1) {
        reader.Fail(hasNotes ? "notes" : "note", "give only one of freq, note and notes");
    }
    if (hasFreq) layer.fixedHertz = reader.RequiredNumber("freq", 20.0, 20000.0);
    if (hasNote) layer.fixedHertz = ReadNoteField(reader, "note");

    std::vector<double> noteHertz;
    double step = reader.Number("step", 0.1, 0.0, 10.0);
    double stepGain = reader.Number("stepGain", 1.0, 0.0, 2.0);
    if (hasNotes) {
        if (!sound) reader.Fail("notes", "only a sound's layers can list notes; music plays its own");
        // At least one note is required, so `noteHertz` is empty below only when the recipe has no
        // "notes".
        const nlohmann::json& notes = reader.Array("notes", 1);
        for (std::size_t i = 0; i < notes.size(); ++i) {
            const std::string path = reader.PathOf("notes", i);
            if (!notes[i].is_string()) reader.FailAt(path, "must be a note name such as C5");
            std::optional<int> midi = NoteName::Parse(notes[i].get<std::string>());
            if (!midi) reader.FailAt(path, "\"" + notes[i].get<std::string>() + "\" is not a note name");
            noteHertz.push_back(NoteName::Frequency(*midi));
        }
    } else if (reader.Has("step") || reader.Has("stepGain")) {
        reader.Fail(reader.Has("step") ? "step" : "stepGain", "only means something with notes");
    }
    // Noise is exempt because it can play without a pitch.
    if (sound && !hasFreq && !hasNote && !hasNotes && layer.wave != Waveform::Noise) {
        reader.FailAt(reader.GetPath(), "a sound's tone layer needs freq, note or notes");
    }

    // Detune is in hundredths of a semitone: a transpose of 12 and a detune of 50 give 12.5.
    layer.transpose = reader.Number("transpose", 0.0, -48.0, 48.0) +
                      reader.Number("detune", 0.0, -100.0, 100.0) / 100.0;
    layer.pitch = Curve::Read(reader, "pitch", 0.0, -96.0, 96.0);
    if (reader.Has("vibrato")) {
        RecipeReader vibrato = reader.Object("vibrato");
        layer.vibratoRate = vibrato.RequiredNumber("rate", 0.0, 40.0);
        layer.vibratoDepth = vibrato.RequiredNumber("depth", 0.0, 12.0);
        layer.vibratoDelay = vibrato.Number("delay", 0.0, 0.0, 10.0);
        vibrato.Finish();
    } else {
        reader.Allow("vibrato");
    }
    if (reader.Has("fm")) {
        RecipeReader fm = reader.Object("fm");
        // The lower limit is above zero because RenderLayer takes a ratio of zero to mean that
        // there is no modulator.
        layer.fmRatio = fm.RequiredNumber("ratio", 0.01, 16.0);
        layer.fmIndex = Curve::Read(fm, "index", 1.0, 0.0, 20.0);
        fm.Finish();
    } else {
        reader.Allow("fm");
    }
    layer.envelope = ReadEnvelope(reader);
    // A negative duration marks a layer that follows the gate. The recipe cannot ask for one
    // directly, since its values start at 0.
    layer.duration = reader.Has("duration") ? reader.RequiredNumber("duration", 0.0, 60.0) : -1.0;
    if (!reader.Has("duration")) reader.Allow("duration");
    // The envelope must have been read by now. An attack of 0.01 and a decay of 0.2 hold the layer
    // for 0.21 seconds.
    if (sound && layer.duration < 0.0) layer.duration = layer.envelope.attack + layer.envelope.decay;
    layer.start = reader.Number("start", 0.0, 0.0, 60.0);
    layer.gain = reader.Number("gain", 1.0, 0.0, 4.0);
    layer.pan = reader.Number("pan", 0.0, -1.0, 1.0);
    layer.echo = reader.Number("echo", 1.0, 0.0, 1.0);
    layer.seed = static_cast<std::uint32_t>(reader.Integer("seed", static_cast<int>(layer.seed), 0, 1 << 30));
    if (reader.Has("filter")) {
        RecipeReader filter = reader.Object("filter");
        // Same order as the names passed to Choice below. The fallback of -1 makes "type"
        // required, so it is never used as an index.
        static constexpr Filter::Mode modes[] = {Filter::Mode::LowPass, Filter::Mode::HighPass,
                                                 Filter::Mode::BandPass, Filter::Mode::LowPass1,
                                                 Filter::Mode::HighPass1};
        layer.filtered = true;
        layer.filterMode = modes[filter.Choice(
            "type", {"lowpass", "highpass", "bandpass", "lowpass1", "highpass1"}, -1)];
        layer.cutoff = Curve::Read(filter, "cutoff", 1000.0, 20.0, 20000.0, true);
        layer.q = filter.Number("q", 0.707, 0.1, 20.0);
        filter.Finish();
    } else {
        reader.Allow("filter");
    }
    reader.Allow("description");
    // This has to follow the last field read, because it rejects every key that has not been asked
    // for by then.
    reader.Finish();

    if (noteHertz.empty()) return {layer};
    std::vector<PatchLayer> copies;
    // Each copy starts `step` later and is scaled once more by `stepGain`: with a start of 0, a
    // gain of 1, a step of 0.1 and a stepGain of 0.5, three notes start at 0, 0.1 and 0.2 with
    // gains 1, 0.5 and 0.25.
    double level = layer.gain;
    for (std::size_t i = 0; i < noteHertz.size(); ++i) {
        PatchLayer copy = layer;
        copy.fixedHertz = noteHertz[i];
        copy.start = layer.start + step * static_cast<double>(i);
        copy.gain = level;
        copy.seed = layer.seed + static_cast<std::uint32_t>(i) * 131u;
        copies.push_back(copy);
        level *= stepGain;
    }
    return copies;
}

} // namespace

Patch Patch::Read(RecipeReader& reader, bool sound) {
    Patch patch;
    patch.gain = reader.Number("gain", 1.0, 0.0, 16.0);
    const nlohmann::json& layers = reader.Array("layers", 1);
    for (std::size_t i = 0; i < layers.size(); ++i) {
        RecipeReader layer(layers[i], reader.GetRecipe(), reader.PathOf("layers", i));
        for (PatchLayer& read : ReadLayer(layer, sound, i)) patch.layers.push_back(read);
    }
    for (const PatchLayer& layer : patch.layers) {
        // Narrowed to float just as RenderRoute does it, so the exact comparisons there match
        // every layer to a route.
        const Route route{static_cast<float>(layer.pan), static_cast<float>(layer.echo)};
        auto same = [&](const Route& other) { return other.pan == route.pan && other.echo == route.echo; };
        if (std::none_of(patch.routes.begin(), patch.routes.end(), same)) patch.routes.push_back(route);
    }
    return patch;
}

// The latest end counts, not the sum: a layer that starts at 0.5 and sounds for 1 second gives
// 1.5, even beside one that starts at 0 and lasts 1.2.
double Patch::Length(double gate) const {
    double length = 0.0;
    for (const PatchLayer& layer : layers) {
        double held = layer.duration >= 0.0 ? layer.duration : gate;
        length = std::max(length, layer.start + Envelope::Length(layer.envelope, held));
    }
    return length;
}

// Layer gains are applied here but the patch's own gain is not. `out` stays empty when no layer
// matches or nothing sounds.
void Patch::RenderRoute(const Route& route, const std::vector<double>& hertz, double gate, int sampleRate,
                        std::vector<float>& out, std::vector<float>& scratch) const {
    out.clear();
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const PatchLayer& layer = layers[i];
        if (static_cast<float>(layer.pan) != route.pan || static_cast<float>(layer.echo) != route.echo) continue;
        const auto start = static_cast<std::size_t>(std::llround(layer.start * sampleRate));
        const auto layerGain = static_cast<float>(layer.gain);
        for (double note : hertz) {
            RenderLayer(i, note, gate, sampleRate, scratch);
            if (scratch.empty()) continue;
            // Growing keeps what is already summed and fills the new part with silence. The
            // pointer below is taken afterwards, since resizing may move the data.
            if (out.size() < start + scratch.size()) out.resize(start + scratch.size(), 0.0f);
            AddScaled(out.data() + start, scratch.data(), scratch.size(), layerGain);
        }
    }
}

void Patch::RenderLayer(std::size_t index, double hertz, double gate, int sampleRate,
                        std::vector<float>& out) const {
    const PatchLayer& layer = layers[index];
    const double held = layer.duration >= 0.0 ? layer.duration : gate;
    const double rate = sampleRate;
    const long long total = std::llround(Envelope::Length(layer.envelope, held) * rate);
    // Noise ignores the note played: it is white unless the layer gives it a pitch of its own.
    const double base = layer.fixedHertz > 0.0 ? layer.fixedHertz
                        : layer.wave == Waveform::Noise ? 0.0 : hertz;
    const bool whiteNoise = layer.wave == Waveform::Noise && base <= 0.0;
    // A tone without any pitch renders as nothing, and RenderRoute skips it.
    if (total <= 0 || (base <= 0.0 && !whiteNoise)) {
        out.clear();
        return;
    }
    out.resize(static_cast<std::size_t>(total));

    // Built afresh on each call, so no state leaks from one note to the next and equal arguments
    // give equal samples.
    Oscillator oscillator(layer.wave, layer.duty, layer.seed);
    Oscillator modulator(Waveform::Sine, 0.5, 0);
    Envelope envelope(layer.envelope, held, sampleRate);
    Filter filter(layer.filterMode);
    // A constant cutoff is set just this once; a moving one is set again for each block.
    if (layer.filtered) filter.SetCutoff(layer.cutoff.At(0.0), layer.q, sampleRate);
    const bool sweepCutoff = layer.filtered && !layer.cutoff.IsConstant();
    const bool fm = layer.fmRatio > 0.0;

    // Steps in cycles per sample at a time from the layer's start; kept below Nyquist.
    auto stepAt = [&](double seconds) {
        double semitones = layer.transpose + layer.pitch.At(seconds);
        if (layer.vibratoDepth > 0.0 && seconds > layer.vibratoDelay) {
            // Vibrato fades in over 0.1 seconds so that the pitch does not lurch when the delay
            // ends; 0.05 seconds in, it has half its depth.
            double fadeIn = std::min(1.0, (seconds - layer.vibratoDelay) / 0.1);
            semitones += fadeIn * layer.vibratoDepth *
                         std::sin(2.0 * std::numbers::pi * layer.vibratoRate * seconds);
        }
        // The limits are 1 Hz and 0.45 of the sample rate, or 19845 Hz at 44100. Staying under 0.5
        // also keeps the two correction zones in Blep from overlapping.
        return std::clamp(base * std::exp2(semitones / 12.0) / rate, 1.0 / rate, 0.45);
    };

    float shift[blockSize];
    // A step of one whole cycle makes the oscillator draw a new noise value for every sample.
    double stepStart = whiteNoise ? 1.0 : stepAt(0.0);
    for (long long done = 0; done < total; done += blockSize) {
        float* samples = out.data() + done;
        // The last block may be short: 150 samples are rendered as 64, 64 and 22.
        const int count = static_cast<int>(std::min<long long>(blockSize, total - done));
        const double blockEnd = static_cast<double>(done + count) / rate;
        const double stepEnd = whiteNoise ? 1.0 : stepAt(blockEnd);
        if (fm) {
            // The index is in radians while the oscillator takes its shift in cycles, hence the
            // division.
            const double index = layer.fmIndex.At(static_cast<double>(done) / rate) /
                                 (2.0 * std::numbers::pi);
            // Limited again because the ratio can raise the step: 0.1 times 16 would be 1.6 cycles
            // per sample.
            modulator.Render(shift, count, std::min(0.45, stepStart * layer.fmRatio),
                             std::min(0.45, stepEnd * layer.fmRatio), nullptr);
            for (int i = 0; i < count; ++i) shift[i] = static_cast<float>(index * shift[i]);
        }
        oscillator.Render(samples, count, stepStart, stepEnd, fm ? shift : nullptr);
        // Set before Process, so that each block is filtered with the cutoff of its own start
        // time.
        if (sweepCutoff) filter.SetCutoff(layer.cutoff.At(static_cast<double>(done) / rate), layer.q, sampleRate);
        if (layer.filtered) filter.Process(samples, count);
        // The envelope comes last, so it shapes the filter's ringing as well.
        envelope.Apply(samples, count);
        // The next block starts at exactly the step this one glided to, which keeps the pitch
        // continuous.
        stepStart = stepEnd;
    }
}

} // namespace engine
