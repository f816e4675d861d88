#include "app/lib/Script.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string_view>

namespace app {

namespace {

// Carriage returns count as blanks, so scripts with Windows line endings parse the same.
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// True only when the entire text is one finite number; "3s", "inf" and an empty text all fail.
// `out` may have been written even when the result is false.
bool ParseDouble(const std::string& t, double& out) {
    const char* end = t.data() + t.size();
    auto [p, ec] = std::from_chars(t.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}

bool ParseWhole(const std::string& t, long long& out) {
    const char* end = t.data() + t.size();
    auto [p, ec] = std::from_chars(t.data(), end, out);
    return ec == std::errc() && p == end;
}

/// A limit as a script's author wrote it: 1000000, not 1e+06.
std::string LimitText(double v) {
    char text[32];
    std::snprintf(text, sizeof text, std::abs(v) < 1e15 && v == std::floor(v) ? "%.0f" : "%g", v);
    return text;
}

/// The most commands a script may hold once its repeats are written out.
constexpr std::size_t kMostCommands = 1'000'000;

/// One command (without `repeat`); `fail` makes the error that names the line.
template <class Fail> ScriptCommand ParseCommand(const std::string& line, int lineNo, const Fail& fail) {
    const auto space = line.find_first_of(" \t");
    const std::string verb = line.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : Trim(line.substr(space));
    std::istringstream words(rest);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);

    ScriptCommand c{};
    c.line = lineNo;
    auto needWords = [&](std::size_t n) {
        if (w.size() != n) throw fail(verb + " takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s"));
    };
    auto needName = [&] {
        if (rest.empty()) throw fail(verb + " needs a name");
        c.text = rest;
    };
    auto number = [&](const std::string& t, double min, double max) {
        double v;
        if (!ParseDouble(t, v) || v < min || v > max)
            throw fail("'" + t + "' is not a number from " + LimitText(min) + " to " + LimitText(max));
        return v;
    };
    auto whole = [&](const std::string& t, long long min, long long max) {
        long long v;
        if (!ParseWhole(t, v) || v < min || v > max)
            throw fail("'" + t + "' is not a whole number from " + LimitText(static_cast<double>(min)) + " to " +
                       LimitText(static_cast<double>(max)));
        return v;
    };

    if (verb == "wait") {
        needWords(1);
        c.kind = ScriptCommand::Kind::Wait;
        c.number = number(w[0], 0, 1e6);
    } else if (verb == "frames") {
        needWords(1);
        c.kind = ScriptCommand::Kind::Frames;
        c.number = static_cast<double>(whole(w[0], 0, 100'000'000));
    } else if (verb == "tap") {
        c.kind = ScriptCommand::Kind::Tap;
        needName();
    } else if (verb == "tap-id") {
        needWords(1);
        c.kind = ScriptCommand::Kind::TapId;
        c.number = static_cast<double>(whole(w[0], 1, 1LL << 52));
    } else if (verb == "tap-at") {
        needWords(2);
        c.kind = ScriptCommand::Kind::TapAt;
        c.x = static_cast<float>(number(w[0], -1e6, 1e6));
        c.y = static_cast<float>(number(w[1], -1e6, 1e6));
    } else if (verb == "touch") {
        needWords(4);
        c.kind = ScriptCommand::Kind::Touch;
        c.number = static_cast<double>(whole(w[0], 0, 1'000'000));
        const std::string& p = w[1];
        if (p == "began") c.phase = engine::TouchPhase::Began;
        else if (p == "moved") c.phase = engine::TouchPhase::Moved;
        else if (p == "stationary") c.phase = engine::TouchPhase::Stationary;
        else if (p == "ended") c.phase = engine::TouchPhase::Ended;
        else if (p == "cancelled" || p == "canceled") c.phase = engine::TouchPhase::Canceled;
        else throw fail("phase is began, moved, stationary, ended or cancelled");
        c.x = static_cast<float>(number(w[2], -1e6, 1e6));
        c.y = static_cast<float>(number(w[3], -1e6, 1e6));
    } else if (verb == "key") {
        if (rest != "back") throw fail("the only key is 'back'");
        c.kind = ScriptCommand::Kind::KeyBack;
    } else if (verb == "load") {
        c.kind = ScriptCommand::Kind::Load;
        needName();
    } else if (verb == "grant" || verb == "own") {
        needWords(2);
        c.kind = verb == "grant" ? ScriptCommand::Kind::Grant : ScriptCommand::Kind::Own;
        c.text = w[0];
        // A grant may take coins away; an owned count is never below none.
        c.number = static_cast<double>(whole(w[1], verb == "grant" ? -2147483648LL : 0, 2147483647LL));
    } else if (verb == "set") {
        const auto sp = rest.find_first_of(" \t");
        if (sp == std::string::npos) throw fail("set takes CLASS.FIELD VALUE");
        c.kind = ScriptCommand::Kind::Set;
        c.text = rest.substr(0, sp);
        c.value = Trim(rest.substr(sp));
        if (c.text.find('.') == std::string::npos) throw fail("set takes CLASS.FIELD VALUE");
    } else if (verb == "dump" || verb == "screenshot") {
        c.kind = verb == "dump" ? ScriptCommand::Kind::Dump : ScriptCommand::Kind::Screenshot;
        needName();
    } else if (verb == "repeat") {
        throw fail("repeat cannot repeat a repeat");
    } else {
        throw fail("unknown command '" + verb + "'");
    }
    return c;
}

} // namespace

std::vector<ScriptCommand> ParseScript(const std::string& text, const std::string& name) {
    std::vector<ScriptCommand> out;
    // An editor's byte-order mark would read as part of the first command.
    const std::string_view bom = "\xEF\xBB\xBF";
    std::istringstream in(text.rfind(bom, 0) == 0 ? text.substr(bom.size()) : text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        const auto hash = raw.find('#');
        // A NAME may not hold '#': the rest of the line is a comment.
        const std::string line = Trim(hash == std::string::npos ? raw : raw.substr(0, hash));
        if (line.empty()) continue;
        auto fail = [&](const std::string& why) -> ScriptError {
            return ScriptError{name + ":" + std::to_string(lineNo) + ": " + why + " (in '" + line + "')"};
        };
        // `repeat N COMMAND` stands for N lines of COMMAND.
        long long times = 1;
        std::string command = line;
        if (line.rfind("repeat", 0) == 0 && (line.size() == 6 || line[6] == ' ' || line[6] == '\t')) {
            std::istringstream words(line.substr(6));
            std::string count;
            words >> count;
            if (!ParseWhole(count, times) || times < 1 || times > 100'000)
                throw fail("repeat takes a count from 1 to 100000 and a command");
            command.clear();  // a repeat with nothing after its count leaves the stream's line unread
            std::getline(words, command);
            command = Trim(command);
            if (command.empty()) throw fail("repeat takes a count from 1 to 100000 and a command");
        }
        const ScriptCommand c = ParseCommand(command, lineNo, fail);
        if (out.size() + static_cast<std::size_t>(times) > kMostCommands)
            throw fail("the script holds more than " + std::to_string(kMostCommands) + " commands");
        out.insert(out.end(), static_cast<std::size_t>(times), c);
    }
    return out;
}

} // namespace app
