#pragma once
// Scripts for headless runs: one command a line, '#' starts a comment, a NAME is the rest of the line.
// `repeat N COMMAND` stands for N lines of COMMAND (no repeat of a repeat).

#include <string>
#include <vector>

#include "engine/input/Touch.hpp"

namespace app {

struct ScriptCommand {
    enum class Kind { Wait, Frames, Tap, TapId, TapAt, Touch, KeyBack, Load, Grant, Own, Set, Dump, Screenshot };
    Kind kind;
    int line = 0;
    std::string text;          ///< NAME, FILE, CURRENCY, ITEM or CLASS.FIELD
    std::string value;         ///< VALUE of set
    double number = 0;         ///< SECONDS, N, ID
    float x = 0, y = 0;
    engine::TouchPhase phase = engine::TouchPhase::Began;
};

/// A script that cannot be run; the message names the line ("script.txt:4: ...").
struct ScriptError {
    std::string message;
};

/// Parses the whole script, repeats written out; throws ScriptError at the first bad line.
std::vector<ScriptCommand> ParseScript(const std::string& text, const std::string& name);

} // namespace app
