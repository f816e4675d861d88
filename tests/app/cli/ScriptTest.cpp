// The script reader: `repeat N COMMAND` reads as N lines of COMMAND, and a bad repeat names its line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/lib/Script.hpp"

namespace {

// Flattens each command to `kind:text:number:line`, so two lists compare as strings and a failure
// prints readable values. A difference in anything but these four parts goes unnoticed.
std::vector<std::string> Kinds(const std::vector<app::ScriptCommand>& commands) {
    std::vector<std::string> out;
    for (const app::ScriptCommand& c : commands)
        out.push_back(std::to_string(static_cast<int>(c.kind)) + ":" + c.text + ":" + std::to_string(c.number) +
                      ":" + std::to_string(c.line));
    return out;
}

TEST(ScriptTest, ARepeatReadsAsItsCommandWrittenOutNTimes) {
    struct Case {
        std::string repeated;
        std::string written;
    };
    // The third row mixes tabs, spaces and a trailing comment around the count, yet keeps the
    // double space after `tap` in both columns, so only the spacing around the repeat itself
    // varies.
    const std::vector<Case> cases = {
        {"repeat 3 tap Ball\n", "tap Ball\ntap Ball\ntap Ball\n"},
        {"repeat 1 frames 2\n", "frames 2\n"},
        {"repeat\t2   tap  Menu Ball  # a comment\n", "tap  Menu Ball\ntap  Menu Ball\n"},
        {"repeat 2 dump d.json\n", "dump d.json\ndump d.json\n"},
    };
    for (const Case& c : cases) {
        auto repeated = app::ParseScript(c.repeated, "a.script");
        auto written = app::ParseScript(c.written, "b.script");
        for (auto& w : written) w.line = 1;  // the repeat's commands all carry the repeat's line
        EXPECT_EQ(Kinds(repeated), Kinds(written)) << c.repeated;
    }
}

TEST(ScriptTest, ABadRepeatNamesItsLine) {
    const std::vector<std::string> cases = {
        "frames 1\nrepeat 0 tap Ball\n",
        "frames 1\nrepeat 100001 tap Ball\n",
        "frames 1\nrepeat -2 tap Ball\n",
        "frames 1\nrepeat 2\n",
        "frames 1\nrepeat two tap Ball\n",
        "frames 1\nrepeat 2 jump\n",
        "frames 1\nrepeat 2 repeat 2 tap Ball\n",
        "frames 1\nrepeat 2 tap\n",
    };
    for (const std::string& text : cases) {
        try {
            app::ParseScript(text, "bad.script");
            ADD_FAILURE() << "no error for " << text;
        } catch (const app::ScriptError& e) {
            EXPECT_EQ(e.message.rfind("bad.script:2: ", 0), 0u) << e.message;
        }
    }
}

TEST(ScriptTest, RepeatsThatWouldHoldMoreThanAMillionCommandsAreRefused) {
    std::string text;
    for (int i = 0; i < 11; ++i) text += "repeat 100000 frames 1\n";
    try {
        app::ParseScript(text, "big.script");
        ADD_FAILURE() << "no error";
    } catch (const app::ScriptError& e) {
        EXPECT_EQ(e.message.rfind("big.script:11: ", 0), 0u) << e.message;
    }
}

} // namespace
