// The command line parsed: a value joined with '=' means the same as one that follows, and a bad value
// names its option.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/lib/Options.hpp"

namespace {

using Args = std::vector<std::string>;

TEST(Options, AJoinedValueMeansTheSameAsAFollowingOne) {
    // Each row holds one command line in both spellings. The script name contains '=' itself, so
    // the joined form must be split at the first '=' only.
    const struct {
        Args separate, joined;
    } cases[] = {
        {{"--seed", "42", "--data-dir", "/tmp/a b"}, {"--seed=42", "--data-dir=/tmp/a b"}},
        {{"--window", "360x640", "--fullscreen"}, {"--window=360x640", "--fullscreen"}},
        {{"--script", "x=y.script"}, {"--script=x=y.script"}},
    };
    for (const auto& c : cases) {
        const app::Options a = app::ParseOptions(c.separate), b = app::ParseOptions(c.joined);
        EXPECT_EQ(a.seed, b.seed);
        EXPECT_EQ(a.dataDir, b.dataDir);
        EXPECT_EQ(a.windowSize, b.windowSize);
        EXPECT_EQ(a.fullscreen, b.fullscreen);
        EXPECT_EQ(a.script, b.script);
    }
    // The loop shows only that both spellings agree, and they could agree on a wrong result. These
    // checks pin the actual values.
    const app::Options o = app::ParseOptions({"--window=360x640", "--script=x=y.script", "--demo"});
    EXPECT_EQ(o.windowSize, std::make_pair(360, 640));
    EXPECT_EQ(o.script, "x=y.script");
    EXPECT_TRUE(o.demo);
}

TEST(Options, ABadValueNamesItsOption) {
    const struct {
        Args args;
        std::string named;
    } cases[] = {
        {{"--headless=yes"}, "--headless"},
        {{"--window", "540"}, "--window"},
        {{"--window=10x10"}, "--window"},
        {{"--window", "540x960x3"}, "--window"},
        {{"--window="}, "--window"},
        {{"--seed="}, "--seed"},
        {{"--bogus=1"}, "--bogus"},
        // An empty path (an unset shell variable) would put the data in the root or the working folder.
        {{"--data-dir", ""}, "--data-dir"},
        {{"--log="}, "--log"},
        {{"--headless", "--script", ""}, "--script"},
        {{"--screenshot-dir="}, "--screenshot-dir"},
    };
    for (const auto& c : cases) {
        try {
            app::ParseOptions(c.args);
            ADD_FAILURE() << c.args[0] << " was taken";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
    }
}

// Every long option and environment variable of --help, and only those, in the manual page.
TEST(Options, TheManualPageNamesWhatHelpNames) {
    std::ifstream in(std::string(JUGGLE_SOURCE_DIR) + "/dist/juggle.6.in");
    ASSERT_TRUE(in) << "no dist/juggle.6.in";
    std::stringstream page;
    page << in.rdbuf();
    std::string manual = page.str();
    manual = std::regex_replace(manual, std::regex(R"(\\-)"), "-");
    manual = std::regex_replace(manual, std::regex("@[A-Z_0-9]+@"), "");  // filled in by the build
    const auto names = [](const std::string& text) {
        std::set<std::string> found;
        const std::regex name(R"((--[a-z][a-z-]*|\b(?:JUGGLE|SDL)_[A-Z_]+))");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), name); it != std::sregex_iterator(); ++it)
            found.insert(it->str());
        return found;
    };
    EXPECT_EQ(names(app::UsageText()), names(manual));

    // The script commands: the first word of each "|"-separated form, from help's list and the page's.
    const auto commands = [](const std::string& text, const std::string& from, const std::string& to) {
        std::set<std::string> found;
        const std::size_t start = text.find(from);
        if (start == std::string::npos) return found;
        const std::size_t end = text.find(to, start + from.size());
        std::stringstream block(text.substr(start + from.size(), end - start - from.size()));
        for (std::string line; std::getline(block, line);) {
            std::stringstream forms(line);
            for (std::string form; std::getline(forms, form, '|');) {
                std::stringstream words(form);
                if (std::string word; words >> word) found.insert(word);
            }
        }
        return found;
    };
    const std::set<std::string> scripted = commands(app::UsageText(), "Script commands (headless):\n", "\n\n");
    EXPECT_TRUE(scripted.contains("repeat"));
    EXPECT_EQ(scripted, commands(manual, ".nf\n", ".fi"));
}

} // namespace
