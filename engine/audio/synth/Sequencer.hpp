#pragma once

#include "engine/audio/synth/Patch.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class Mixdown;
class RecipeReader;

/// The music part of a recipe: a tempo, named sections of whole bars, a form that strings the
/// sections together, instruments (patches) and tracks. A track plays one instrument and has a
/// part per section; a part shorter than its section repeats to fill it, and must fit it a whole
/// number of times (which catches a miscounted bar).
///
/// A melodic part is a line of tokens: `C5:0.5` (note, beats), `C4+E4+G4:2` or `A3min:2`
/// (chords), `r:1` (rest), `G5@0.6` (softer); a token without beats keeps the last length.
/// A drum part (a track with "grid", the step in beats) is a row of steps: `X` accent, `x` hit,
/// `o` ghost, `.` rest; spaces and `|` only help the eye. A part may be a list of such strings,
/// each optionally prefixed `N*` to repeat it, or "=B" to play the same as in section B.
class Sequencer {
public:
    /// Reads tempo, beatsPerBar, sections, form, instruments and tracks.
    static Sequencer Read(RecipeReader& reader);

    double GetLoopSeconds() const { return totalBeats * GetSecondsPerBeat(); }
    /// Seconds until the last note has died away, which may be past the loop's end.
    double GetEndSeconds() const;
    std::size_t GetNoteCount() const;

    /// Renders each distinct note once into `mixdown` and places it wherever it plays.
    void Render(Mixdown& mixdown, int sampleRate) const;

private:
    struct Note {
        double beat;       // from the start of the form
        std::size_t chord; // into `chords`
        double gate;       // seconds held
        float velocity;
    };
    struct Track {
        std::size_t instrument;
        float gain;
        float pan;
        float echo;
        std::vector<Note> notes;
    };

    double GetSecondsPerBeat() const { return 60.0 / tempo; }

    double tempo = 120.0;
    double totalBeats = 0.0;
    std::vector<Patch> instruments;
    std::vector<Track> tracks;
    /// The distinct pitch sets the tracks play, in Hz: a note is a chord of one.
    std::vector<std::vector<double>> chords;
};

} // namespace engine
