/*
 * Parses the music part of a recipe into timed notes per track, then renders them as clips into a
 * Mixdown. Read works in beats: it lays out the form from the section lengths, turns each part's
 * text into PartNotes through ReadPart and ReadLine, and copies those to each place where the form
 * plays the section. Pitch sets are stored once in `chords`, and notes and tracks refer to chords
 * and patches by index. GetEndSeconds and Render turn the beats into seconds and frames through
 * the tempo, while held lengths are already in seconds by then.
 */
#include "engine/audio/synth/Sequencer.hpp"
#include "engine/audio/synth/SynthError.hpp"

#include "engine/audio/synth/Mixdown.hpp"
#include "engine/audio/synth/NoteName.hpp"
#include "engine/audio/synth/RecipeReader.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <tuple>

namespace engine {

namespace {

// Caps one pass of the form. At tempo 120 a beat lasts 0.5 s, so the form may hold up to 1200
// beats.
constexpr double maxLoopSeconds = 600.0;
// Compared with the number of times a part fits its section, not with beats. It absorbs the
// rounding left when fractions such as 1/3 are added up.
constexpr double beatTolerance = 1e-6;

/// A note of a part before it is placed in the form: beats from the part's start.
struct PartNote {
    double beat;
    double beats;
    std::vector<int> midi; // empty for a drum hit
    float velocity;
};

struct Part {
    // Ordered by beat, since each line is appended where the one before it ended.
    std::vector<PartNote> notes;
    // Length so far, rests included, and so also the start of the next line.
    double beats = 0.0;
    double lastLength = 1.0; // a token without beats keeps the length before it, rests included
};

// Accepts the text only if the whole of it is one finite number: "2x", "" and "inf" all give
// nullopt. A minus sign does parse, so callers check the range themselves.
std::optional<double> ParseNumber(std::string_view text) {
    double value = 0.0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

/// "0.5", "2" or a fraction such as "1/3" (triplets), in beats.
std::optional<double> ParseBeats(std::string_view text) {
    std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) return ParseNumber(text);
    std::optional<double> top = ParseNumber(text.substr(0, slash));
    std::optional<double> bottom = ParseNumber(text.substr(slash + 1));
    // Only the bottom is checked for its sign here. "0/3" comes back as 0, and ReadLine's range
    // check turns it down.
    if (!top || !bottom || *bottom <= 0.0) return std::nullopt;
    return *top / *bottom;
}

/// Reads one string of a part, appending its notes from `part.beats` on.
void ReadLine(std::string_view line, double grid, Part& part, const RecipeReader& reader,
              const std::string& path) {
    int repeats = 1;
    // For a line of nothing but spaces the search gives npos, and the min turns that into the
    // line's full length, leaving it empty.
    line.remove_prefix(std::min(line.size(), line.find_first_not_of(' ')));
    std::size_t star = line.find('*');
    if (star != std::string_view::npos) {
        // In "2*C5:1 D5:1" the digits before the star give 2 and the rest becomes "C5:1 D5:1". A
        // line that starts with the star has no digits, so the count fails to parse.
        std::optional<double> count = ParseNumber(line.substr(0, line.find_first_not_of("0123456789")));
        // The middle test makes the star the first character that is neither a digit nor a space,
        // so a star later in the notes is not taken for a repeat.
        if (!count || line.find_first_not_of("0123456789 ") != star || *count < 1 || *count > 256) {
            reader.FailAt(path, "a repeat is written \"N*...\" with N from 1 to 256");
        }
        repeats = static_cast<int>(*count);
        line.remove_prefix(star + 1);
    }
    // Holds a single pass with beats counted from 0, so that the loop at the end can append it
    // `repeats` times.
    Part once;
    if (grid > 0.0) {
        for (char step : line) {
            if (step == ' ' || step == '|') continue;
            // Zero stands for a rest and for an unknown character alike; the check below lets only
            // '.' through with it.
            float velocity = step == 'X' ? 1.0f : step == 'x' ? 0.7f : step == 'o' ? 0.4f : 0.0f;
            if (velocity == 0.0f && step != '.') {
                reader.FailAt(path, std::string("step '") + step + "' is not one of X x o . (accent, hit, ghost, rest)");
            }
            // The empty pitch list marks a drum hit, which Read later fills with the track's fixed
            // pitch.
            if (velocity > 0.0f) once.notes.push_back({once.beats, grid, {}, velocity});
            once.beats += grid;
        }
    } else {
        // Starts from the length the previous line ended with. The tokens are parsed once even
        // when the line repeats, so in "2*C5 D5:2" after a length of 1, C5 lasts 1 beat in both
        // passes.
        double beats = part.lastLength;
        std::istringstream tokens{std::string(line)};
        std::string token;
        int number = 0;
        while (tokens >> token) {
            ++number;
            auto fail = [&](const std::string& why) {
                reader.FailAt(path, "token " + std::to_string(number) + " \"" + token + "\": " + why);
            };
            std::string_view body = token;
            float velocity = 1.0f;
            if (std::size_t at = body.find('@'); at != std::string_view::npos) {
                std::optional<double> v = ParseNumber(body.substr(at + 1));
                if (!v || *v < 0.0 || *v > 2.0) fail("velocity after @ must be from 0 to 2");
                velocity = static_cast<float>(*v);
                body = body.substr(0, at);
            }
            if (std::size_t colon = body.find(':'); colon != std::string_view::npos) {
                std::optional<double> b = ParseBeats(body.substr(colon + 1));
                if (!b || *b <= 0.0 || *b > 64.0) fail("beats after : must be above 0 and at most 64");
                beats = *b;
                body = body.substr(0, colon);
            }
            if (body == "r") {
                once.beats += beats;
                continue;
            }
            std::vector<int> midi = NoteName::ParseChord(body);
            if (midi.empty()) fail("not a note (C5), chord (C4+E4+G4, A3min) or rest (r)");
            once.notes.push_back({once.beats, beats, midi, velocity});
            once.beats += beats;
        }
        part.lastLength = beats;
    }
    // With a grid of 0.5, "2*x.." lasts 1.5 beats per pass, so its hits land at 0 and 1.5 and the
    // part grows by 3 beats.
    for (int r = 0; r < repeats; ++r) {
        for (PartNote note : once.notes) {
            note.beat += part.beats;
            part.notes.push_back(note);
        }
        part.beats += once.beats;
    }
}

// Feeds one string, or each string of a list, into the same Part, so position and last length run
// on from line to line. Errors inside a list name the item, as in "path[2]".
Part ReadPart(const nlohmann::json& value, double grid, const RecipeReader& reader,
              const std::string& path) {
    Part part;
    if (value.is_string()) {
        ReadLine(value.get<std::string>(), grid, part, reader, path);
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            const std::string linePath = path + "[" + std::to_string(i) + "]";
            if (!value[i].is_string()) reader.FailAt(linePath, "must be a string of notes");
            ReadLine(value[i].get<std::string>(), grid, part, reader, linePath);
        }
    } else {
        reader.FailAt(path, "must be a string of notes or a list of them");
    }
    // Catches an empty list, an empty string and a row of bars alone. Read divides by this length,
    // so it must be above zero; a part made only of rests passes.
    if (part.beats <= 0.0) reader.FailAt(path, "is empty");
    return part;
}

} // namespace

// Works in dependency order: section lengths are needed to place the form and to check parts, and
// instruments must be indexed before tracks name them. A mistake throws, so a half-filled
// Sequencer never reaches the caller.
Sequencer Sequencer::Read(RecipeReader& reader) {
    Sequencer sequencer;
    sequencer.tempo = reader.RequiredNumber("tempo", 30.0, 300.0);
    const int beatsPerBar = reader.Integer("beatsPerBar", 4, 1, 16);

    std::map<std::string, double> sectionBeats;
    RecipeReader sections = reader.Object("sections");
    const nlohmann::json& sectionList = *reader.Raw("sections");
    for (auto item = sectionList.begin(); item != sectionList.end(); ++item) {
        if (item.key().empty() || item.key()[0] == '=') sections.Fail(item.key(), "is not a usable section name");
        // Section lengths are kept in beats: 8 bars of 4 beats make 32.
        sectionBeats[item.key()] = sections.Integer(item.key(), 1, 1, 256) * static_cast<double>(beatsPerBar);
    }
    if (sectionBeats.empty()) reader.Fail("sections", "needs at least one section");

    struct Placed {
        std::string section;
        double beat;
    };
    // Each entry starts where the total stood before it. With A of 32 beats and B of 16, the form
    // A A B starts at 0, 32 and 64 and totals 80.
    std::vector<Placed> form;
    const nlohmann::json& formList = reader.Array("form", 1);
    for (std::size_t i = 0; i < formList.size(); ++i) {
        const std::string path = reader.PathOf("form", i);
        if (!formList[i].is_string() || !sectionBeats.contains(formList[i].get<std::string>())) {
            reader.FailAt(path, "must name one of the sections (got " + formList[i].dump() + ")");
        }
        form.push_back({formList[i].get<std::string>(), sequencer.totalBeats});
        sequencer.totalBeats += sectionBeats[form.back().section];
    }
    // Checked before the tracks are read, so an overlong form is refused before its notes are
    // expanded.
    if (sequencer.GetLoopSeconds() > maxLoopSeconds) {
        reader.Fail("form", "plays for " + FormatNumber(sequencer.GetLoopSeconds()) + " seconds; the most is " +
                                FormatNumber(maxLoopSeconds));
    }

    std::map<std::string, std::size_t> instrumentIndex;
    RecipeReader instruments = reader.Object("instruments");
    const nlohmann::json& instrumentList = *reader.Raw("instruments");
    for (auto item = instrumentList.begin(); item != instrumentList.end(); ++item) {
        RecipeReader patch = instruments.Object(item.key());
        // The index is taken before the push, so it is the slot the new patch is about to fill.
        instrumentIndex[item.key()] = sequencer.instruments.size();
        sequencer.instruments.push_back(Patch::Read(patch, false));
        patch.Allow("description");
        // Must follow Patch::Read and Allow, because it rejects keys that nobody has asked for
        // yet.
        patch.Finish();
    }
    instruments.Finish();

    // Shared by all tracks, so the same pitches get the same index wherever they occur. Render
    // relies on this to group equal notes across tracks.
    std::map<std::vector<double>, std::size_t> chordIndex;
    const nlohmann::json& trackList = reader.Array("tracks", 1);
    for (std::size_t t = 0; t < trackList.size(); ++t) {
        RecipeReader track(trackList[t], reader.GetRecipe(), reader.PathOf("tracks", t));
        track.Allow("name");
        track.Allow("description");
        Track playing{};
        std::string instrument = track.RequiredString("instrument");
        if (!instrumentIndex.contains(instrument)) track.Fail("instrument", "no instrument is called \"" + instrument + "\"");
        playing.instrument = instrumentIndex[instrument];
        playing.gain = static_cast<float>(track.Number("gain", 1.0, 0.0, 4.0));
        playing.pan = static_cast<float>(track.Number("pan", 0.0, -1.0, 1.0));
        playing.echo = static_cast<float>(track.Number("echo", 0.0, 0.0, 1.0));
        const double gate = track.Number("gate", 0.9, 0.05, 4.0);
        const double transpose = track.Number("transpose", 0.0, -48.0, 48.0);
        // Zero lies outside the allowed range, so it can only mean that the key is absent and the
        // track is melodic.
        const double grid = track.Number("grid", 0.0, 1.0 / 64.0, 4.0);
        double gridHertz = 0.0;
        if (track.Has("note")) {
            if (grid <= 0.0) track.Fail("note", "only a drum track (with grid) has a fixed note");
            std::optional<int> midi = NoteName::Parse(track.String("note", ""));
            if (!midi) track.Fail("note", "is not a note name such as C2");
            // The transposition is added to the note number before the conversion, so it need not
            // be whole.
            gridHertz = NoteName::Frequency(*midi + transpose);
        } else {
            track.Allow("note");
            // A drum track without a note plays MIDI note 60, middle C, before transposition.
            // Melodic tracks compute this too but never use it, as their notes carry pitches.
            gridHertz = NoteName::Frequency(60 + transpose);
        }

        RecipeReader parts = track.Object("parts");
        const nlohmann::json& partList = *track.Raw("parts");
        std::map<std::string, Part> read;
        // First pass: parts written out in full. References starting with "=" wait for the second
        // pass, because the section they name may come later in the object.
        for (auto item = partList.begin(); item != partList.end(); ++item) {
            const std::string path = parts.PathOf(item.key());
            parts.Allow(item.key());
            if (!sectionBeats.contains(item.key())) parts.FailAt(path, "is not one of the sections");
            if (item->is_string() && item->get<std::string>().starts_with("=")) continue;
            Part part = ReadPart(*item, grid, parts, path);
            double fits = sectionBeats[item.key()] / part.beats;
            // A part of 4 beats fits a section of 16 four times; one of 3 beats gives 5.33 and
            // fails. The second test is for a part so much longer than its section that the ratio
            // rounds to 0 within the tolerance.
            if (std::fabs(fits - std::round(fits)) > beatTolerance || fits < 1.0 - beatTolerance) {
                parts.FailAt(path, "lasts " + FormatNumber(part.beats) + " beats, which does not fill the " +
                                       FormatNumber(sectionBeats[item.key()]) + " beats of section " +
                                       item.key() + " a whole number of times");
            }
            read[item.key()] = std::move(part);
        }
        for (auto item = partList.begin(); item != partList.end(); ++item) {
            if (!item->is_string() || !item->get<std::string>().starts_with("=")) continue;
            std::string same = item->get<std::string>().substr(1);
            if (!read.contains(same)) {
                parts.FailAt(parts.PathOf(item.key()), "\"=" + same + "\" must name a section this track writes out");
            }
            // An exact comparison works here, since both lengths are products of whole numbers.
            if (sectionBeats[same] != sectionBeats[item.key()]) {
                parts.FailAt(parts.PathOf(item.key()), "section " + same + " is not as long as " + item.key());
            }
            read[item.key()] = read[same];
        }

        for (const Placed& placed : form) {
            auto found = read.find(placed.section);
            // A track may leave out a section and is then silent while it plays.
            if (found == read.end()) continue;
            const Part& part = found->second;
            // Recovers the whole number that the check above accepted, for instance 3.9999999 as
            // 4.
            const int times = static_cast<int>(std::lround(sectionBeats[placed.section] / part.beats));
            for (int r = 0; r < times; ++r) {
                for (const PartNote& note : part.notes) {
                    // With the section placed at beat 32 and a part of 4 beats, the note at beat 1
                    // of the third pass (r = 2) lands at 32 + 8 + 1 = 41.
                    const double beat = placed.beat + r * part.beats + note.beat;
                    // One beat at gate 0.9 and tempo 120 is held for 0.45 s. A gate above 1 holds
                    // a note past its written length.
                    const double held = note.beats * gate * sequencer.GetSecondsPerBeat();
                    std::vector<double> hertz;
                    if (note.midi.empty()) hertz.push_back(gridHertz);
                    for (int midi : note.midi) hertz.push_back(NoteName::Frequency(midi + transpose));
                    // The size offered as the value is the index that the push below fills, so map
                    // and list must grow together. This `found` hides the outer one and refers to
                    // the chord entry.
                    auto [found, added] = chordIndex.try_emplace(hertz, sequencer.chords.size());
                    if (added) sequencer.chords.push_back(hertz);
                    playing.notes.push_back({beat, found->second, held, note.velocity});
                }
            }
        }
        // Comes last so that each key the track uses has been asked for by now.
        track.Finish();
        sequencer.tracks.push_back(std::move(playing));
    }
    return sequencer;
}

// Starts from the loop length, so rests at the end of the form still count. Each note is checked,
// because an early one with a long release may outlast the last one.
double Sequencer::GetEndSeconds() const {
    double end = GetLoopSeconds();
    for (const Track& track : tracks) {
        for (const Note& note : track.notes) {
            end = std::max(end, note.beat * GetSecondsPerBeat() + instruments[track.instrument].Length(note.gate));
        }
    }
    return end;
}

// Counts notes as played, with repeats and each placement of a section included.
std::size_t Sequencer::GetNoteCount() const {
    std::size_t count = 0;
    for (const Track& track : tracks) count += track.notes.size();
    return count;
}

void Sequencer::Render(Mixdown& mixdown, int sampleRate) const {
    // Most notes of a tune recur exactly (the same instrument, chord and length), so each
    // distinct note is rendered once and placed wherever it plays. The order is fixed, so the
    // sum, and with it every byte of the render, is the same on every run.
    struct Placement {
        std::size_t track;
        std::size_t note;
    };
    std::vector<Placement> placements;
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        for (std::size_t n = 0; n < tracks[t].notes.size(); ++n) placements.push_back({t, n});
    }
    // What makes two notes share a clip. Velocity, gain, pan and echo are left out because they
    // are applied when the clip is placed.
    auto sound = [&](const Placement& placement) {
        const Track& track = tracks[placement.track];
        const Note& note = track.notes[placement.note];
        return std::make_tuple(track.instrument, note.chord, note.gate);
    };
    std::sort(placements.begin(), placements.end(), [&](const Placement& a, const Placement& b) {
        // Track and note number break ties, so no two placements compare equal and the unstable
        // sort still has just one possible result.
        return std::make_tuple(sound(a), a.track, a.note) < std::make_tuple(sound(b), b.track, b.note);
    });

    const double framesPerBeat = GetSecondsPerBeat() * sampleRate;
    std::vector<float> scratch;
    for (std::size_t first = 0; first < placements.size();) {
        // Finds the end of the run of equal sounds; the run is [first, last).
        std::size_t last = first + 1;
        while (last < placements.size() && sound(placements[last]) == sound(placements[first])) ++last;
        const auto [instrument, chord, gate] = sound(placements[first]);
        const Patch& patch = instruments[instrument];
        // Each route gets a clip of its own, since routes differ in pan and echo.
        for (const Patch::Route& route : patch.GetRoutes()) {
            std::vector<float> samples;
            patch.RenderRoute(route, chords[chord], gate, sampleRate, samples, scratch);
            const std::size_t clip = mixdown.AddClip(std::move(samples));
            for (std::size_t p = first; p < last; ++p) {
                const Track& track = tracks[placements[p].track];
                const Note& note = track.notes[placements[p].note];
                // Computed from the beat itself, so rounding does not build up. At tempo 120 and
                // 44100 Hz a beat is 22050 frames, and beat 41 starts at frame 904050.
                const auto frame = static_cast<std::size_t>(std::llround(note.beat * framesPerBeat));
                // The pans add up and are clamped: 0.7 for the track and 0.5 for the route give 1.
                mixdown.Place(clip, frame, static_cast<float>(patch.GetGain()) * note.velocity * track.gain,
                              std::clamp(track.pan + route.pan, -1.0f, 1.0f), track.echo * route.echo);
            }
        }
        first = last;
    }
}

} // namespace engine
