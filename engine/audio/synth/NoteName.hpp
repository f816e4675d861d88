#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace engine {

/// Note names as recipes write them: a letter A-G, an optional # or b, an octave 0-8
/// ("C4" is middle C, "A4" is 440 Hz). A chord is a root note and a quality written after it
/// ("A3min", "G3dom7"), or notes joined by '+' ("C4+E4+G4").
class NoteName {
public:
    /// The MIDI number of a single note, or nothing when `text` is not a note name.
    static std::optional<int> Parse(std::string_view text);
    /// The MIDI numbers of a note or chord, lowest first as written; empty when not a chord.
    static std::vector<int> ParseChord(std::string_view text);
    /// Equal temperament, A4 = 440 Hz.
    static double Frequency(double midi);
};

} // namespace engine
