// Scripted play: every tests/scenarios/NAME.script runs through `juggle --headless` and NAME.expect says
// what its log and dumps must show.
//
// .expect lines ('#' comments):
//   args: OPTIONS...                 extra options for the run (e.g. --scene Level 1 needs quotes: "Level 1")
//   exit: N                          the exit code (default 0)
//   log: TEXT                        an entry equal to TEXT comes next, after the previous log: match
//                                    ("\n" in TEXT stands for the line break of a two-line entry)
//   no-log: TEXT                     no entry equals TEXT
//   log-count: N TEXT                exactly N entries equal TEXT
//   stderr: TEXT                     standard error contains TEXT
//   FILE: POINTER OP VALUE           in dump FILE (written by the script), the JSON pointer's value compares
//   FILE: object "NAME" POINTER OP VALUE    ... inside the first object named NAME
//   FILE: count tag TAG OP N         ... the number of active objects tagged TAG
//   FILE: count name "NAME" OP N     ... the number of active objects named NAME
// OP is one of == != < <= > >=; VALUE is JSON (a bare word is a text).

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "tests/support/ReadFile.hpp"
#include "tests/support/Shell.hpp"

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::ShellQuote;
using Json = nlohmann::json;

namespace {

// Each script becomes one parameterised test: ScenarioNames lists the scripts, and the test reads
// the matching .expect file twice, once for the options and exit code it needs before the run, and
// once to check what the run left behind. The program runs through the shell in a work folder of
// its own, so log, error output and dumps are all read back from there. The log: lines share a
// cursor that only moves forward, which makes their order matter; the other checks stand alone.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// Text of nothing but blanks returns early, so the second search below is sure to find a
// character.
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

/// Splits OPTIONS on spaces, keeping "double quoted" parts whole.
std::vector<std::string> SplitArgs(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    // `any` records that a word has begun, even an empty one: "" in quotes yields an empty
    // argument, while a run of spaces yields none.
    bool quoted = false, any = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (c == ' ' && !quoted) {
            if (any) out.push_back(cur);
            cur.clear();
            any = false;
        } else {
            cur += c;
            any = true;
        }
    }
    // The last word has no space after it to push it out. A quote left open ends here too, with
    // its spaces kept.
    if (any) out.push_back(cur);
    return out;
}

// Whatever does not parse as JSON becomes a text: 12 is a number and true a boolean, but Level 1
// fails to parse and is compared as "Level 1". To compare with the text 12, the .expect line must
// put it in JSON quotes.
Json ParseValue(const std::string& text) {
    try {
        return Json::parse(text);
    } catch (const Json::parse_error&) {
        return Json(text);
    }
}

bool Compare(const Json& a, const std::string& op, const Json& b) {
    if (op == "==") return a == b;
    if (op == "!=") return a != b;
    // Ordering is defined for numbers only; other types, like an unknown operator further down,
    // give false and so fail the expectation.
    if (!a.is_number() || !b.is_number()) return false;
    const double x = a.get<double>(), y = b.get<double>();
    if (op == "<") return x < y;
    if (op == "<=") return x <= y;
    if (op == ">") return x > y;
    if (op == ">=") return x >= y;
    return false;
}

std::vector<std::string> ScenarioNames() {
    std::vector<std::string> names;
    const fs::path dir = fs::path(JUGGLE_SOURCE_DIR) / "tests" / "scenarios";
    if (fs::exists(dir))
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".script") names.push_back(e.path().stem().string());
    // Directory iteration has no fixed order; sorting keeps the test order the same on every
    // machine.
    std::sort(names.begin(), names.end());
    return names;
}

class Scenario : public ::testing::TestWithParam<std::string> {};

TEST_P(Scenario, Plays) {
    const std::string name = GetParam();
    const fs::path dir = fs::path(JUGGLE_SOURCE_DIR) / "tests" / "scenarios";
    const fs::path work = fs::temp_directory_path() / ("juggle-scenario-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work / "data");

    std::vector<std::string> expect = Lines(ReadFile(dir / (name + ".expect")));
    std::string extra;
    int wantExit = 0;
    for (const std::string& raw : expect) {
        const std::string l = Trim(raw);
        if (l.rfind("args:", 0) == 0)
            for (const std::string& a : SplitArgs(Trim(l.substr(5)))) extra += " " + ShellQuote(a);
        if (l.rfind("exit:", 0) == 0) wantExit = std::stoi(Trim(l.substr(5)));
    }
    const std::string cmd = "cd " + ShellQuote(work.string()) + " && " + ShellQuote(JUGGLE_BINARY) +
                            " --headless --script " + ShellQuote((dir / (name + ".script")).string()) +
                            " --log log.txt --data-dir data" + extra + " > stdout.txt 2> stderr.txt";
    const int status = std::system(cmd.c_str());
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const std::string err = ReadFile(work / "stderr.txt");
    ASSERT_EQ(code, wantExit) << "stderr: " << err;

    const std::vector<std::string> log = Lines(ReadFile(work / "log.txt"));
    std::size_t cursor = 0;
    auto matchesAt = [&](std::size_t at, const std::vector<std::string>& parts) {
        if (at + parts.size() > log.size()) return false;
        for (std::size_t k = 0; k < parts.size(); ++k)
            if (log[at + k] != parts[k]) return false;
        return true;
    };
    auto splitEntry = [](std::string text) {
        std::vector<std::string> parts;
        for (std::size_t p; (p = text.find("\\n")) != std::string::npos;) {
            parts.push_back(text.substr(0, p));
            text = text.substr(p + 2);
        }
        parts.push_back(text);
        return parts;
    };

    for (std::size_t n = 0; n < expect.size(); ++n) {
        const std::string l = Trim(expect[n]);
        const std::string where = name + ".expect:" + std::to_string(n + 1) + ": ";
        if (l.empty() || l[0] == '#' || l.rfind("args:", 0) == 0 || l.rfind("exit:", 0) == 0) continue;
        if (l.rfind("log:", 0) == 0) {
            const auto parts = splitEntry(l.substr(l.find(':') + 2 > l.size() ? l.size() : l.find(':') + 2));
            bool found = false;
            for (; cursor < log.size(); ++cursor)
                if (matchesAt(cursor, parts)) {
                    cursor += parts.size();
                    found = true;
                    break;
                }
            EXPECT_TRUE(found) << where << "no log entry '" << l.substr(5) << "' after the previous match";
        } else if (l.rfind("no-log:", 0) == 0) {
            const auto parts = splitEntry(Trim(l.substr(7)));
            for (std::size_t i = 0; i < log.size(); ++i)
                EXPECT_FALSE(matchesAt(i, parts)) << where << "unexpected log entry at line " << i + 1;
        } else if (l.rfind("log-count:", 0) == 0) {
            const std::string rest = Trim(l.substr(10));
            const auto sp = rest.find(' ');
            const int want = std::stoi(rest.substr(0, sp));
            const auto parts = splitEntry(rest.substr(sp + 1));
            int got = 0;
            for (std::size_t i = 0; i < log.size(); ++i) got += matchesAt(i, parts) ? 1 : 0;
            EXPECT_EQ(got, want) << where << rest.substr(sp + 1);
        } else if (l.rfind("stderr:", 0) == 0) {
            EXPECT_NE(err.find(Trim(l.substr(7))), std::string::npos) << where << "stderr was: " << err;
        } else {
            const auto colon = l.find(": ");
            ASSERT_NE(colon, std::string::npos) << where << "cannot read this line";
            const std::string file = l.substr(0, colon);
            std::string rest = Trim(l.substr(colon + 2));
            ASSERT_TRUE(fs::exists(work / file)) << where << "the script wrote no " << file;
            Json dump = Json::parse(ReadFile(work / file));
            const Json* base = &dump;
            // count tag TAG OP N, count name "NAME" OP N: the active objects whose tag or name it is.
            if (rest.rfind("count tag ", 0) == 0 || rest.rfind("count name \"", 0) == 0) {
                const bool byTag = rest.rfind("count tag ", 0) == 0;
                std::string key = byTag ? "tag" : "name", wanted, op, value;
                std::istringstream w;
                if (byTag) {
                    w.str(rest.substr(10));
                    w >> wanted;
                } else {
                    const auto close = rest.find('"', 12);
                    ASSERT_NE(close, std::string::npos) << where << "the name has no closing quote";
                    wanted = rest.substr(12, close - 12);
                    w.str(rest.substr(close + 1));
                }
                w >> op >> value;
                int count = 0;
                for (const Json& o : dump["objects"]) count += o[key] == wanted && o["active"] == true ? 1 : 0;
                EXPECT_TRUE(Compare(Json(count), op, ParseValue(value))) << where << "count is " << count;
                continue;
            }
            if (rest.rfind("object \"", 0) == 0) {
                const auto close = rest.find('"', 8);
                const std::string objName = rest.substr(8, close - 8);
                base = nullptr;
                for (const Json& o : dump["objects"])
                    if (o["name"] == objName) {
                        base = &o;
                        break;
                    }
                ASSERT_NE(base, nullptr) << where << "no object named " << objName;
                rest = Trim(rest.substr(close + 1));
            }
            const auto sp1 = rest.find(' ');
            const auto sp2 = rest.find(' ', sp1 + 1);
            const std::string pointer = rest.substr(0, sp1);
            const std::string op = rest.substr(sp1 + 1, sp2 - sp1 - 1);
            const Json want = ParseValue(Trim(rest.substr(sp2 + 1)));
            Json::json_pointer ptr(pointer);
            ASSERT_TRUE(base->contains(ptr)) << where << "no value at " << pointer;
            const Json& got = base->at(ptr);
            EXPECT_TRUE(Compare(got, op, want)) << where << pointer << " is " << got.dump() << ", wanted " << op << " "
                                                << want.dump();
        }
    }
    if (!HasFailure()) fs::remove_all(work);
}

INSTANTIATE_TEST_SUITE_P(Scripts, Scenario, ::testing::ValuesIn(ScenarioNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // the names must be unique: two scripts that differ only in
                             // punctuation would clash.
                             std::string n = info.param;
                             for (char& c : n)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });
// Without scripts the suite has no instances, which GoogleTest would otherwise report as a
// failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Scenario);

} // namespace
