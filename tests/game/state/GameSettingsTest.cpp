// settings.json lives in the data folder, where anything may end up: whatever it holds, the game
// starts with the settings it names or with the defaults and one log line that says why.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/Log.hpp"
#include "game/state/GameSettings.hpp"

namespace {

namespace fs = std::filesystem;
using game::GameSettings;

TEST(GameSettings, AHostileFileGivesTheDefaultsAndOneLine) {
    // The process id in the name keeps two test runs going on at the same time from replacing each
    // other's file.
    const fs::path path = fs::temp_directory_path() / ("juggle-settings-" + std::to_string(::getpid()) + ".json");
    std::string manyKeys = "{";
    // Builds {"k0":0,"k1":0,...}. The first key goes without a comma, and the number in each name
    // keeps all 80,000 keys distinct.
    for (int i = 0; i < 80000; ++i) manyKeys += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
    manyKeys += "}";
    const struct {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        {"nested 20,000 deep before another key",
         "{\"ads\": " + std::string(20000, '[') + std::string(20000, ']') + ", \"shareLink\": \"x\"}",
         "nested more than 64 levels deep"},
        {"80,000 keys", manyKeys, "more than the 65536 such a file may have"},
        {"a folder", "", "is not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears whatever the last case left, file or folder, since create_directory fails on a
        // path that a file already takes. Empty text marks the folder case.
        fs::remove_all(path);
        if (c.text.empty()) {
            fs::create_directory(path);
        } else {
            // The unnamed stream is destroyed at the end of this statement, which flushes and
            // closes the file before Load opens it.
            std::ofstream(path, std::ios::binary) << c.text;
        }
        engine::Log log;
        const GameSettings read = GameSettings::Load(path.string(), log);
        // In the nested case shareLink comes after the deep array, so a reader that skipped the
        // array and went on would return "x" here.
        EXPECT_EQ(read.shareLink, GameSettings{}.shareLink);
        // ASSERT ends the test when the count is wrong, so the [0] below never reads an empty
        // list.
        ASSERT_EQ(log.GetEntries().size(), 1u);
        EXPECT_NE(log.GetEntries()[0].find(c.reason), std::string::npos) << log.GetEntries()[0];
        EXPECT_NE(log.GetEntries()[0].find("using the defaults"), std::string::npos) << log.GetEntries()[0];
    }
    fs::remove_all(path);
}

TEST(GameSettings, AShareLinkLongerThanAQrCodeHoldsGivesTheDefaultLink) {
    const fs::path path = fs::temp_directory_path() / ("juggle-link-" + std::to_string(::getpid()) + ".json");
    for (const std::size_t length : {GameSettings::maxShareLinkBytes, GameSettings::maxShareLinkBytes + 1}) {
        // The fixed prefix is 18 bytes, so the link is exactly length bytes long: 2331 gives 18 +
        // 2313. The two lengths sit on either side of the limit.
        const std::string link = "https://x.example/" + std::string(length - 18, 'a');
        std::ofstream(path, std::ios::binary) << R"({"shareLink": ")" + link + R"(", "applicationId": "com.other"})";
        engine::Log log;
        const GameSettings read = GameSettings::Load(path.string(), log);
        EXPECT_EQ(read.applicationId, "com.other");  // the rest of the file still counts
        if (length <= GameSettings::maxShareLinkBytes) {
            EXPECT_EQ(read.shareLink, link);
            EXPECT_TRUE(log.GetEntries().empty());
        } else {
            EXPECT_EQ(read.shareLink, GameSettings{}.shareLink);
            ASSERT_EQ(log.GetEntries().size(), 1u);
            EXPECT_NE(log.GetEntries()[0].find("more than a QR code holds (2331); using the default link"),
                      std::string::npos)
                << log.GetEntries()[0];
        }
    }
    fs::remove(path);
}

TEST(GameSettings, AnEmptyShareLinkOrAMisspeltAdsKeyIsNamedAndTheRestCounts) {
    const fs::path path = fs::temp_directory_path() / ("juggle-odd-" + std::to_string(::getpid()) + ".json");
    std::ofstream(path, std::ios::binary)
        << R"({"shareLink": "", "ads": {"videoLength": 30, "rewardAmmount": 500}, "applicationId": "com.other"})";
    engine::Log log;
    const GameSettings read = GameSettings::Load(path.string(), log);
    EXPECT_EQ(read.shareLink, GameSettings{}.shareLink);
    EXPECT_EQ(read.ads.videoLength, 30);
    EXPECT_EQ(read.applicationId, "com.other");
    EXPECT_TRUE(log.Contains("Settings " + path.string() + ": unknown key 'ads.rewardAmmount' ignored"));
    EXPECT_TRUE(log.Contains("Settings " + path.string() +
                             ": 'shareLink' is empty or holds a NUL byte; using the default link"));
    EXPECT_EQ(log.GetEntries().size(), 2u);
    fs::remove(path);
}

TEST(GameSettings, WhatTheFileDoesNotNameComesFromTheDefaultsGiven) {
    const fs::path path = fs::temp_directory_path() / ("juggle-given-" + std::to_string(::getpid()) + ".json");
    GameSettings given;
    given.shareLink = "https://games.example.org/juggle/";
    const struct {
        const char* what;
        const char* text;  ///< nullptr: no file
        const char* link;
    } cases[] = {
        {"no file", nullptr, "https://games.example.org/juggle/"},
        {"a file without a link", R"({"applicationId": "com.other"})", "https://games.example.org/juggle/"},
        {"a file with its own link", R"({"shareLink": "https://x.example/"})", "https://x.example/"},
        {"an empty link", R"({"shareLink": ""})", "https://games.example.org/juggle/"},
        {"a broken file", "{", "https://games.example.org/juggle/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(path);
        if (c.text) std::ofstream(path, std::ios::binary) << c.text;
        engine::Log log;
        EXPECT_EQ(GameSettings::Load(path.string(), log, given).shareLink, c.link);
    }
    fs::remove(path);
}

} // namespace
