/*
 * Turns the text of notes and chords into MIDI numbers, and MIDI numbers into frequencies.
 * ParseFront reads one note and reports how many characters it took. Parse then insists that
 * nothing is left over, while ParseChord uses the remainder to tell a lone note, a named quality
 * and a '+' list apart. Bad text gives an empty result, so reporting it is up to the caller.
 */
#include "engine/audio/synth/NoteName.hpp"

#include <cmath>
#include <cstddef>
#include <utility>

namespace engine {

namespace {

/// Reads one note from the front of `text`; `used` gets the characters consumed.
std::optional<int> ParseFront(std::string_view text, std::size_t& used) {
    // Semitones above C, because the octave number changes at C: A is 9 and B is 11.
    static constexpr int letterSemitones[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (text.empty() || text[0] < 'A' || text[0] > 'G') return std::nullopt;
    int semitone = letterSemitones[text[0] - 'A'];
    std::size_t at = 1;
    if (at < text.size() && (text[at] == '#' || text[at] == 'b')) {
        semitone += text[at] == '#' ? 1 : -1;
        ++at;
    }
    if (at >= text.size() || text[at] < '0' || text[at] > '8') return std::nullopt;
    int octave = text[at] - '0';
    ++at;
    used = at;
    // "C4" gives (4 + 1) * 12 + 0 = 60. An accidental may cross the octave's edge: "Cb4" gives 59.
    return (octave + 1) * 12 + semitone;
}

struct ChordQuality {
    std::string_view name;
    std::vector<int> intervals;
};

const std::vector<ChordQuality>& Qualities() {
    static const std::vector<ChordQuality> qualities = {
        {"maj", {0, 4, 7}},     {"min", {0, 3, 7}},     {"dom7", {0, 4, 7, 10}},
        {"maj7", {0, 4, 7, 11}}, {"min7", {0, 3, 7, 10}}, {"sus2", {0, 2, 7}},
        {"sus4", {0, 5, 7}},    {"dim", {0, 3, 6}},     {"five", {0, 7}},
    };
    return qualities;
}

} // namespace

std::optional<int> NoteName::Parse(std::string_view text) {
    std::size_t used = 0;
    std::optional<int> midi = ParseFront(text, used);
    if (!midi || used != text.size()) return std::nullopt;
    return midi;
}

std::vector<int> NoteName::ParseChord(std::string_view text) {
    std::vector<int> notes;
    std::size_t used = 0;
    std::optional<int> root = ParseFront(text, used);
    if (!root) return {};
    std::string_view rest = text.substr(used);
    if (rest.empty()) return {*root};
    if (rest[0] != '+') {
        for (const ChordQuality& quality : Qualities()) {
            if (quality.name != rest) continue;
            for (int interval : quality.intervals) notes.push_back(*root + interval);
            return notes;
        }
        return {};
    }
    notes.push_back(*root);
    while (!rest.empty()) {
        // A trailing '+' also fails, since ParseFront then gets no text.
        if (rest[0] != '+') return {};
        rest.remove_prefix(1);
        std::optional<int> next = ParseFront(rest, used);
        if (!next) return {};
        notes.push_back(*next);
        rest.remove_prefix(used);
    }
    return notes;
}

// Twelve semitones double the result, so 81 gives 880 Hz.
double NoteName::Frequency(double midi) { return 440.0 * std::exp2((midi - 69.0) / 12.0); }

} // namespace engine
