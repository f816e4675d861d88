// Whole runs of `juggle --headless` on the real start menu with the ad network's settings changed in a
// settings file: rewards of 2.9 and of another currency, loads and shows that fail.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "tests/support/ReadFile.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;

// Starts the built program as a separate process, lets a script play one ad on the start menu, and
// checks what the run leaves behind. Play writes the settings and the script into a new folder,
// runs the command there, and collects the log, the final dump and the exit code in a HeadlessRun
// before deleting the folder. The tests check the exit code first, then search the log with Has
// and the dump with Object.
struct HeadlessRun {
    std::string log;
    nlohmann::json dump;
    int code = -1;
};

/// The start menu, an ad tapped once it is ready, the video run out and (when one shows) closed, a dump.
HeadlessRun Play(const std::string& name, const nlohmann::json& ads, bool shows = true) {
    // The run's name and the process id keep folders apart when several tests run at once; one
    // left behind under the same name is cleared first.
    const fs::path dir = fs::temp_directory_path() / ("juggle-ads-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    std::ofstream(dir / "settings.json") << nlohmann::json{{"ads", ads}}.dump();
    // Without an ad on screen there is no "Ad Close" to tap, so that step is written only for runs
    // that expect one.
    std::ofstream(dir / "run.script") << "wait 2\ntap Rewarded Ad\nwait 6\n" << (shows ? "tap Ad Close\n" : "")
                                      << "frames 3\ndump end.json\n";
    // The command changes into the folder first, so the relative names of script, settings, data
    // and log all resolve there.
    const std::string cmd = "cd '" + dir.string() + "' && '" + JUGGLE_BINARY +
                            "' --headless --script run.script --settings settings.json --data-dir data --log log.txt"
                            " > out.txt 2>&1";
    HeadlessRun r;
    const int status = std::system(cmd.c_str());
    // system() returns a wait status, not an exit code; a run ended by a signal keeps -1, which no
    // normal exit gives.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.log = ReadFile(dir / "log.txt");
    // Without a dump file the field stays a null value, and the log is still there to explain the
    // failure.
    if (fs::exists(dir / "end.json")) r.dump = nlohmann::json::parse(ReadFile(dir / "end.json"));
    fs::remove_all(dir);
    return r;
}

// The newlines on both sides make this match whole lines only, also the first line of the log,
// which has none before it.
bool Has(const HeadlessRun& r, const std::string& line) { return ("\n" + r.log).find("\n" + line + "\n") != std::string::npos; }

const nlohmann::json& Object(const HeadlessRun& r, const std::string& name) {
    for (const auto& o : r.dump["objects"])
        if (o["name"] == name) return o;
    // The function returns a reference, so the value for "not found" has to outlive the call.
    static const nlohmann::json none;
    return none;
}

TEST(AdSettingsScript, ARewardOf2Point9Credits2) {
    const HeadlessRun r = Play("fraction", {{"rewardAmount", 2.9}, {"loadDelay", 1}});
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_TRUE(Has(r, "HandleRewardedAdRewarded event received for 2.9 coins"));
    EXPECT_TRUE(Has(r, "User should have received 2 of coins"));
    EXPECT_EQ(r.dump["wallet"]["balances"]["coins"], 2);
    EXPECT_EQ(Object(r, "Currency Total")["text"], "2");
}

TEST(AdSettingsScript, ARewardOfAnotherCurrencyGoesToThatCurrency) {
    const HeadlessRun r = Play("gems", {{"rewardType", "gems"}, {"rewardAmount", 25}});
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_TRUE(Has(r, "User should have received 25 of gems"));
    EXPECT_EQ(r.dump["wallet"]["balances"]["gems"], 25);
    // A currency that was never credited has no entry at all, which is stricter than a balance of
    // 0.
    EXPECT_FALSE(r.dump["wallet"]["balances"].contains("coins"));
    EXPECT_EQ(Object(r, "Currency Total")["text"], "0");
    EXPECT_EQ(Object(r, "Purchase Complete")["audio"]["plays"], 0);  // the coin text never changed
}

TEST(AdSettingsScript, AFailedLoadLeavesTheButtonNotLoaded) {
    const HeadlessRun r = Play("fail-load", {{"failLoads", true}}, false);
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_TRUE(Has(r, "HandleRewardedAdFailedToLoad event received with message: No fill (loads are set to fail)"));
    EXPECT_FALSE(Has(r, "HandleRewardedAdOpening event received"));
    EXPECT_FALSE(Has(r, "reward ad loaded and sprite image found null so image changed."));
    EXPECT_EQ(Object(r, "Rewarded Ad")["sprite"], "ad_not_ready");
    EXPECT_EQ(Object(r, "Music Player")["audio"]["playing"], true);
}

TEST(AdSettingsScript, AFailedShowOnlyLogsAndLeavesTheMusicPaused) {
    const HeadlessRun r = Play("fail-show", {{"failShows", true}}, false);
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_TRUE(Has(r, "HandleRewardedAdFailedToShow event received with message: The ad could not be shown (shows are set to fail)"));
    EXPECT_FALSE(Has(r, "HandleRewardedAdOpening event received"));
    EXPECT_TRUE(r.dump["wallet"]["balances"].empty());
    EXPECT_EQ(Object(r, "Rewarded Ad")["sprite"], "ad_ready");  // still loaded
    EXPECT_EQ(Object(r, "Music Player")["audio"]["paused"], true);
}

} // namespace
