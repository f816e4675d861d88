#include "services/wallet/Wallet.hpp"

#include "engine/core/Log.hpp"
#include "tests/services/wallet/FlakyDisk.hpp"
#include "tests/services/wallet/WalletTestSupport.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <chrono>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using services::Wallet;
using walletTest::TempFolder;

using Entries = std::map<std::string, std::int32_t>;

// Passed to the wallet where a lock or an unusable file is expected, to keep the failing attempts
// brief.
constexpr auto shortWait = 50ms;

// Builds the complete line logged when the wallet falls back to memory, so tests can compare for
// equality and catch any change in wording. A save that fails after a good open has a different
// text, because those changes can still reach the file.
std::string FallbackLine(const std::string& what, const std::filesystem::path& file, const std::string& reason) {
    return "Wallet: " + what + " " + file.string() + ": " + reason +
           ". Coins and items are kept in memory for this run only; the file is left as it is.";
}

std::string WaitingLine(const std::filesystem::path& file, const std::string& reason) {
    return "Wallet: cannot open " + file.string() + ": " + reason +
           ". This run's coins and items are kept and saved as soon as it opens; until then they are not safe, "
           "and what it holds is not shown.";
}

/// A real wallet file holding a few values, as bytes.
std::string SavedWalletBytes() {
    TempFolder source;
    engine::Log log;
    {
        // The wallet lives in its own block so that it is closed before the bytes are read. Until
        // then changes may be pending or sit in the write-ahead log, and a copy of the main file
        // alone would miss them.
        Wallet wallet(log, source.Path());
        wallet.IncreaseBalance("coins", 77);
        wallet.SetOwnedCount("split_01", 1);
    }
    return walletTest::ReadBytes(source.File());
}

std::string RandomBytes(std::size_t size) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(1234);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xff);
    return bytes;
}

// Pages count from zero: page 1 of 4096 bytes covers bytes 4096 to 8191 and leaves the header in
// page 0 readable, so the damage shows up later than the header check. The input must reach at
// least to the start of that page, or replace throws.
std::string WithPageOverwritten(std::string bytes, std::size_t page, std::size_t pageSize) {
    const std::string garbage = RandomBytes(pageSize);
    bytes.replace(page * pageSize, pageSize, garbage);
    return bytes;
}

// Makes a real wallet holding 5 coins, closes it, and then overwrites SQLite's user_version, the
// header integer in which the wallet keeps its schema version. The tables stay intact, so the
// version number is all that is wrong.
std::string WithUserVersion(std::int32_t version) {
    TempFolder source;
    {
        engine::Log log;
        Wallet wallet(log, source.Path());
        wallet.IncreaseBalance("coins", 5);
    }
    {
        auto raw = walletTest::OpenRaw(source.File());
        walletTest::ExecRaw(raw.get(), ("PRAGMA user_version = " + std::to_string(version)).c_str());
    }
    return walletTest::ReadBytes(source.File());
}

/// A saved wallet with `sql` run on it behind the wallet's back.
std::string SavedWalletAfter(const char* sql) {
    TempFolder source;
    {
        engine::Log log;
        Wallet wallet(log, source.Path());
        wallet.IncreaseBalance("coins", 250);
    }
    {
        // The raw connection also closes before the file is read, so the effect of the SQL is in
        // the main file.
        auto raw = walletTest::OpenRaw(source.File());
        walletTest::ExecRaw(raw.get(), sql);
    }
    return walletTest::ReadBytes(source.File());
}

// The bytes come from a function so that the file is made when the test runs, not while the suite
// is being registered. The reason must match the logged text in full.
struct DamageCase {
    const char* name;
    std::function<std::string()> bytes;
    const char* reason;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of a dump of the
// struct.
void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

class WalletDamagedFileTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(WalletDamagedFileTest, LogsOnceGoesOnInMemoryAndKeepsTheFileUntouched) {
    const DamageCase& c = GetParam();
    TempFolder folder;
    const std::string damaged = c.bytes();
    walletTest::WriteBytes(folder.File(), damaged);
    engine::Log log;
    {
        Wallet wallet(log, folder.Path(), shortWait);

        EXPECT_FALSE(wallet.IsPersistent());
        ASSERT_EQ(log.GetEntries().size(), 1u);
        EXPECT_EQ(log.GetEntries()[0], FallbackLine("cannot open", folder.File(), c.reason));
        EXPECT_TRUE(wallet.GetBalances().empty());
        EXPECT_EQ(wallet.IncreaseBalance("coins", 30), 30);
        // Bought for this run, and said to be: nothing of it reaches the file.
        const services::PurchaseResult bought = wallet.Purchase("trash_01");
        EXPECT_TRUE(bought.Succeeded());
        EXPECT_EQ(bought.message,
                  "Bought Destroy Ball level 1 for 15 coins, for this run only: the wallet's file cannot be used.");
        EXPECT_EQ(wallet.GetBalance("coins"), 15);
        EXPECT_EQ(wallet.CheckIntegrity(), "ok");
        EXPECT_EQ(log.GetEntries().size(), 1u);
    }
    EXPECT_EQ(walletTest::ReadBytes(folder.File()), damaged);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "wallet.db-journal"));
}

// The cases go from files that are no database at all to valid databases whose version, tables or
// columns differ from the expected schema. The last argument turns each case's name into the
// test's name, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Files, WalletDamagedFileTest,
    ::testing::Values(
        DamageCase{"RandomBytes", [] { return RandomBytes(8192); }, "file is not a database"},
        DamageCase{"ShortText", [] { return std::string("these are not coins\n"); }, "file is not a database"},
        DamageCase{"HeaderKeptTablePageGarbled",
                   [] { return WithPageOverwritten(SavedWalletBytes(), 1, 4096); },
                   "database disk image is malformed"},
        DamageCase{"NewerSchemaVersion", [] { return WithUserVersion(Wallet::SchemaVersion + 1); },
                   "its schema version 2 is not one this game knows (1 or older)"},
        // A file with rows but no schema version is never taken for a new one (its 250 coins stay).
        DamageCase{"RowsWithoutSchemaVersion", [] { return WithUserVersion(0); },
                   "it holds table balances; table owned but no schema version, so it is not a wallet this game made"},
        DamageCase{"ATableMissing", [] { return SavedWalletAfter("DROP TABLE owned"); },
                   "its schema version is 1 but it holds table balances, not the tables balances and owned alone"},
        DamageCase{"ATriggerNotOurs",
                   [] {
                       // Both tables are intact here. One extra trigger is enough for refusal,
                       // since the schema must consist of the two tables alone.
                       return SavedWalletAfter("CREATE TRIGGER t BEFORE INSERT ON owned BEGIN SELECT 1; END");
                   },
                   "its schema version is 1 but it holds table balances; table owned; trigger t, not the tables "
                   "balances and owned alone"},
        DamageCase{"ColumnsNotOurs",
                   [] {
                       // The reason lists name, type, not-null flag and primary key position per
                       // column. "item TEXT 0 1" is thus a nullable primary key where "item TEXT 1
                       // 1" is expected, so a missing NOT NULL counts as a difference just as the
                       // wrong name and type of n do.
                       return SavedWalletAfter("DROP TABLE owned; CREATE TABLE owned (item TEXT PRIMARY KEY, n REAL)");
                   },
                   "its table owned has the columns (item TEXT 0 1; n REAL 0 0), expected (item TEXT 1 1; count "
                   "INTEGER 1 0)"}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// A coin is written on its own, within a look of the writer, with no flush or close to come: a game
// killed or crashed later loses none of it.
TEST(WalletStorageTest, ACoinReachesTheFileWithoutAFlushOrAClose) {
    TempFolder folder;
    engine::Log log;
    Wallet wallet(log, folder.Path());
    std::this_thread::sleep_for(50ms);  // the first coin comes a moment after the start, its writer asleep
    EXPECT_EQ(wallet.IncreaseBalance("coins", 5), 5);
    auto raw = walletTest::OpenRaw(folder.File());
    const auto giveUp = std::chrono::steady_clock::now() + 10s;
    long long stored = -1;
    while ((stored = walletTest::StoredBalance(raw.get(), "coins")) != 5 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(5ms);
    EXPECT_EQ(stored, 5) << "the coin waited for a flush";
}

TEST(WalletStorageTest, AFileThatCannotBeOpenedYetIsWaitedForAndNothingIsBoughtMeanwhile) {
    TempFolder folder;
    std::filesystem::create_directory(folder.File());
    engine::Log log;
    Wallet wallet(log, folder.Path(), shortWait);

    EXPECT_TRUE(wallet.IsPersistent());
    EXPECT_FALSE(wallet.IsKeeping());
    ASSERT_EQ(log.GetEntries().size(), 1u);
    EXPECT_EQ(log.GetEntries()[0], WaitingLine(folder.File(), "unable to open database file (Is a directory)"));
    EXPECT_EQ(wallet.IncreaseBalance("coins", 30), 30);
    const services::PurchaseResult bought = wallet.Purchase("trash_01");
    EXPECT_EQ(bought.status, services::PurchaseStatus::NotStored) << bought.message;
    EXPECT_EQ(wallet.GetBalance("coins"), 30);
    EXPECT_EQ(wallet.GetOwnedCount("trash_01"), 0);
    EXPECT_FALSE(wallet.Flush());
    EXPECT_EQ(log.GetEntries().size(), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(folder.File()));
}

// A full disk at start, say: the file cannot be read until there is room again. Once it opens, what
// it holds is shown and everything of the run is added to it.
TEST(WalletStorageTest, AWalletWaitingForItsFileKeepsEveryChangeAndShowsTheFileOnceItOpens) {
    TempFolder folder;
    const std::filesystem::path data = folder.Path() / "data";
    walletTest::WriteBytes(data, "a file, not a folder");
    engine::Log log;
    Wallet wallet(log, data, shortWait);

    EXPECT_TRUE(wallet.IsPersistent());
    ASSERT_EQ(log.GetEntries().size(), 1u);
    EXPECT_NE(log.GetEntries()[0].find("cannot open " + (data / "wallet.db").string() + ": its folder cannot be made: "),
              std::string::npos)
        << log.GetEntries()[0];
    EXPECT_EQ(wallet.IncreaseBalance("coins", 18), 18);
    wallet.SetOwnedCount("star_01", 1);
    // The refusal on screen names no path, which can be long enough to fill the store's message lines.
    EXPECT_EQ(wallet.Purchase("split_01").message.rfind("Not bought: the wallet cannot be saved right now (its "
                                                         "folder cannot be made: ", 0),
              0u);
    EXPECT_FALSE(wallet.Flush());  // and the worker is idle until the next Poll
    EXPECT_EQ(walletTest::ReadBytes(data), "a file, not a folder");

    // The folder is back, with an earlier run's wallet in it.
    std::filesystem::remove(data);
    {
        engine::Log earlierLog;
        Wallet earlier(earlierLog, data);
        earlier.IncreaseBalance("coins", 40);
    }
    for (int i = 0; i < 300 && !wallet.IsKeeping(); ++i) {
        std::this_thread::sleep_for(10ms);
        wallet.Poll();
    }
    ASSERT_TRUE(wallet.IsKeeping());
    EXPECT_EQ(wallet.GetBalances(), (Entries{{"coins", 58}}));
    EXPECT_EQ(wallet.GetOwnedCount("star_01"), 1);
    EXPECT_TRUE(wallet.Purchase("trash_01").Succeeded());
    auto raw = walletTest::OpenRaw(data / "wallet.db");
    EXPECT_EQ(walletTest::StoredBalance(raw.get(), "coins"), 43);
    EXPECT_EQ(walletTest::StoredCount(raw.get(), "star_01"), 1);
    EXPECT_EQ(walletTest::StoredCount(raw.get(), "trash_01"), 1);
    EXPECT_EQ(wallet.CheckIntegrity(), "ok");
    ASSERT_EQ(log.GetEntries().size(), 2u);
    EXPECT_EQ(log.GetEntries()[1],
              "Wallet: saving to " + (data / "wallet.db").string() + " again; every change made meanwhile is kept.");
}

// A sound file the disk fails while the wallet opens it: one read at any point of the opening, or the
// open for writing (after which SQLite quietly opens the file for reading alone). The disk may come
// right, so the wallet waits for its file, as for a full disk, and loses nothing of it or of the run:
// it takes the failure neither for a damaged file nor for a read-only one.
TEST(WalletStorageTest, ADiskFailingWhileTheFileOpensIsWaitedForAndLosesNothing) {
    const std::string saved = SavedWalletBytes();  // 77 coins and split_01
    struct Outcome {
        bool failed = false;  // whether the opening reached the failing call at all
        std::string lost;     // what went wrong, if anything
    };
    auto openWith = [&](const std::function<void(walletTest::FlakyDisk&)>& fault) {
        TempFolder folder;
        walletTest::WriteBytes(folder.File(), saved);
        walletTest::FlakyDisk disk;
        fault(disk);
        engine::Log log;
        Outcome outcome;
        {
            Wallet wallet(log, folder.Path(), shortWait);
            outcome.failed = disk.Failed();
            disk.Disarm();
            wallet.IncreaseBalance("coins", 5);
            for (int i = 0; i < 300 && !wallet.IsKeeping(); ++i) {
                std::this_thread::sleep_for(10ms);
                wallet.Poll();
            }
            if (!wallet.IsPersistent()) outcome.lost = "given up for the run: " + log.GetEntries().back();
            else if (!wallet.IsKeeping()) outcome.lost = "never saving again";
            else if (wallet.GetBalance("coins") != 82 || wallet.GetOwnedCount("split_01") != 1)
                outcome.lost = "shows " + std::to_string(wallet.GetBalance("coins")) + " coins";
        }
        auto raw = walletTest::OpenRaw(folder.File());
        if (outcome.lost.empty() && (walletTest::StoredBalance(raw.get(), "coins") != 82 ||
                                     walletTest::StoredCount(raw.get(), "split_01") != 1))
            outcome.lost = "the file holds " + std::to_string(walletTest::StoredBalance(raw.get(), "coins")) + " coins";
        return outcome;
    };
    // The open for writing failing once, and failing for as long as the wallet opens its file (a
    // writable file: only a file the game may not write is read-only).
    const Outcome openForWriting = openWith([](walletTest::FlakyDisk& disk) { disk.FailOpenForWriting(); });
    EXPECT_TRUE(openForWriting.failed);
    EXPECT_EQ(openForWriting.lost, "") << "the open for writing failed";
    const Outcome opensForWriting = openWith([](walletTest::FlakyDisk& disk) { disk.FailOpensForWriting(); });
    EXPECT_TRUE(opensForWriting.failed);
    EXPECT_EQ(opensForWriting.lost, "") << "every open for writing failed";
    // Every read of the opening in turn, up to the first that the opening no longer reaches.
    for (int read = 1; read < 100; ++read) {
        const Outcome outcome = openWith([read](walletTest::FlakyDisk& disk) { disk.FailRead(read); });
        if (!outcome.failed) break;
        EXPECT_EQ(outcome.lost, "") << "read " << read << " failed";
        if (!outcome.lost.empty()) break;
    }
}

// Each test starts from a closed wallet file with 7 coins and one star_01, and with an empty log,
// so entry counts in a test cover that test alone. The local wallet in SetUp is destroyed on
// return, which stores its changes and releases the file.
class WalletLockedFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        Wallet wallet(log, folder.Path());
        wallet.IncreaseBalance("coins", 7);
        wallet.SetOwnedCount("star_01", 1);
        log.Clear();
    }

    TempFolder folder;
    engine::Log log;
};

TEST_F(WalletLockedFileTest, LockedAtOpenStillOpensAndWritesOnceTheLockGoes) {
    auto other = walletTest::OpenRaw(folder.File());
    walletTest::ExecRaw(other.get(), "BEGIN EXCLUSIVE");
    Wallet wallet(log, folder.Path(), shortWait);
    EXPECT_TRUE(wallet.IsPersistent());
    constexpr bool threaded = engine::BackgroundQueue::threaded;
    if (threaded) {
        // The write-ahead log lets the wallet read while another holds the file: it opens with what is stored.
        EXPECT_EQ(wallet.GetBalances(), (Entries{{"coins", 7}}));
    } else {
        // A build without threads keeps a rollback journal, and another's lock keeps it from reading.
        ASSERT_EQ(log.GetEntries().size(), 1u);
        EXPECT_EQ(log.GetEntries()[0], WaitingLine(folder.File(), "database is locked"));
    }
    EXPECT_EQ(wallet.IncreaseBalance("coins", 20), threaded ? 27 : 20);
    EXPECT_FALSE(wallet.Flush());
    EXPECT_FALSE(wallet.IsKeeping());

    walletTest::ExecRaw(other.get(), "ROLLBACK");
    EXPECT_TRUE(wallet.Flush());
    EXPECT_TRUE(wallet.IsKeeping());
    EXPECT_EQ(wallet.GetBalance("coins"), 27);
    EXPECT_EQ(walletTest::StoredBalance(other.get(), "coins"), 27);
}

TEST_F(WalletLockedFileTest, LockedMidRunKeepsEveryChangePendingAndWritesThemWhenTheLockGoes) {
    Wallet wallet(log, folder.Path(), shortWait);
    ASSERT_TRUE(wallet.IsPersistent());
    auto other = walletTest::OpenRaw(folder.File());
    walletTest::ExecRaw(other.get(), "BEGIN EXCLUSIVE");

    // Balances keep adding up in memory across failed flushes: 7 + 10 = 17, then 17 + 30 = 47.
    // Both grants must still be there when writing works again.
    EXPECT_EQ(wallet.IncreaseBalance("coins", 10), 17);
    EXPECT_FALSE(wallet.Flush());
    EXPECT_EQ(wallet.IncreaseBalance("coins", 30), 47);
    wallet.SetOwnedCount("star_02", 1);
    EXPECT_FALSE(wallet.Flush());
    EXPECT_FALSE(wallet.IsKeeping());
    EXPECT_TRUE(wallet.IsPersistent());  // still the file's wallet, not one in memory for good
    EXPECT_EQ(wallet.GetBalance("coins"), 47);
    ASSERT_EQ(log.GetEntries().size(), 1u);  // one line however many writes fail
    EXPECT_EQ(log.GetEntries()[0], "Wallet: cannot save to " + folder.File().string() +
                                    ": database is locked. Coins and items are kept and saved as soon as the file "
                                    "can be written; until then they are not safe.");
    walletTest::ExecRaw(other.get(), "ROLLBACK");

    // Poll tries again on its own once RetryInterval has passed.
    for (int i = 0; i < 300 && !wallet.IsKeeping(); ++i) {
        // At most 300 turns of 10 ms, so at least three seconds before giving up, and the loop
        // ends as soon as a retry succeeds. It calls Poll and not Flush, because a Flush here
        // would hide a Poll that fails to retry.
        std::this_thread::sleep_for(10ms);
        wallet.Poll();
    }
    EXPECT_TRUE(wallet.IsKeeping());
    ASSERT_TRUE(wallet.Flush());
    EXPECT_EQ(walletTest::StoredBalance(other.get(), "coins"), 47);
    EXPECT_EQ(walletTest::StoredCount(other.get(), "star_02"), 1);
    EXPECT_EQ(wallet.CheckIntegrity(), "ok");
    // The whole outage costs two lines, one when saving first fails and one when it resumes.
    ASSERT_EQ(log.GetEntries().size(), 2u);
    EXPECT_EQ(log.GetEntries()[1],
              "Wallet: saving to " + folder.File().string() + " again; every change made meanwhile is kept.");
}

TEST_F(WalletLockedFileTest, ChangesStillPendingWhenTheWalletClosesAreNamedAsLost) {
    auto other = walletTest::OpenRaw(folder.File());
    {
        // The block ends while the lock is still held, so the wallet's destructor makes the last
        // attempt to write, fails, and has to log the loss.
        Wallet wallet(log, folder.Path(), shortWait);
        walletTest::ExecRaw(other.get(), "BEGIN EXCLUSIVE");
        wallet.IncreaseBalance("coins", 1);
        wallet.IncreaseBalance("coins", 1);
    }
    walletTest::ExecRaw(other.get(), "ROLLBACK");
    ASSERT_FALSE(log.GetEntries().empty());
    // Two grants to the same currency count as 2 changes; they are not merged into one.
    EXPECT_NE(log.GetEntries().back().find("database is locked. 2 changes made in this run could not be kept."),
              std::string::npos)
        << log.GetEntries().back();
}

// A disk that takes no more bytes, made for one child process by its file-size limit: writes fail,
// the changes wait, a purchase is refused (also one with nothing else to write, whose refusal
// stands while the disk is full), and once bytes may be written again everything is stored.
TEST_F(WalletLockedFileTest, AFullDiskKeepsChangesPendingRefusesPurchasesAndCatchesUp) {
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        engine::Log childLog;
        Wallet wallet(childLog, folder.Path(), shortWait);
        std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead of a signal
        wallet.IncreaseBalance("coins", 40);
        if (!wallet.Flush()) _exit(17);
        rlimit full{0, RLIM_INFINITY};
        if (setrlimit(RLIMIT_FSIZE, &full) != 0) _exit(10);
        if (wallet.Purchase("star_02").status != services::PurchaseStatus::NotStored) _exit(18);
        if (!wallet.Flush() || wallet.IsKeeping()) _exit(19);  // nothing pending, and still not saving
        wallet.IncreaseBalance("coins", 1);
        if (wallet.Flush() || wallet.IsKeeping()) _exit(11);
        if (wallet.Purchase("star_02").status != services::PurchaseStatus::NotStored) _exit(12);
        if (wallet.GetBalance("coins") != 48 || wallet.GetOwnedCount("star_02") != 0) _exit(13);
        rlimit room{RLIM_INFINITY, RLIM_INFINITY};
        if (setrlimit(RLIMIT_FSIZE, &room) != 0) _exit(14);
        if (!wallet.Flush() || !wallet.IsKeeping()) _exit(15);
        if (!wallet.Purchase("star_02").Succeeded()) _exit(16);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child failed at check " << WEXITSTATUS(status);
    Wallet reopened(log, folder.Path());
    EXPECT_EQ(reopened.GetBalances(), (Entries{{"coins", 7 + 40 + 1 - 40}}));
    EXPECT_EQ(reopened.GetOwnedCounts(), (Entries{{"star_01", 1}, {"star_02", 1}}));
}

TEST_F(WalletLockedFileTest, AReadOnlyFileIsShownButNotWritten) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes through file permissions";
    const std::string before = walletTest::ReadBytes(folder.File());
    std::filesystem::permissions(folder.File(), std::filesystem::perms::owner_read);
    Wallet wallet(log, folder.Path(), shortWait);

    EXPECT_FALSE(wallet.IsPersistent());
    ASSERT_EQ(log.GetEntries().size(), 1u);
    EXPECT_EQ(log.GetEntries()[0], FallbackLine("cannot open", folder.File(), "the file is read-only"));
    // Unlike a damaged file, a read-only one still supplies its stored values. Changes start from
    // them in memory: 7 + 40 = 47, and star_02 at 40 brings it back to 7, with the file's bytes
    // unchanged.
    EXPECT_EQ(wallet.GetBalances(), (Entries{{"coins", 7}}));
    EXPECT_EQ(wallet.IncreaseBalance("coins", 40), 47);
    EXPECT_TRUE(wallet.Purchase("star_02").Succeeded());
    EXPECT_EQ(wallet.GetBalance("coins"), 7);
    EXPECT_EQ(walletTest::ReadBytes(folder.File()), before);
}

TEST(WalletStorageTest, IntegrityCheckSeesAFileChangedBehindTheWalletsBack) {
    TempFolder folder;
    engine::Log log;
    Wallet wallet(log, folder.Path());
    wallet.IncreaseBalance("coins", 9);
    // "ok" also shows that the 9 coins are already in the file, which the UPDATE below needs to
    // find a row to change.
    ASSERT_EQ(wallet.CheckIntegrity(), "ok");

    auto other = walletTest::OpenRaw(folder.File());
    walletTest::ExecRaw(other.get(), "UPDATE balances SET amount = 900 WHERE currency = 'coins'");
    walletTest::ExecRaw(other.get(), "INSERT INTO owned (item, count) VALUES ('star_05', 1)");
    walletTest::ExecRaw(other.get(), "PRAGMA user_version = 7");

    // The check does not stop at the first difference: version, balances and owned counts are each
    // compared, and the findings are joined with semicolons. A row present on one side alone is
    // reported as absent on the other.
    EXPECT_EQ(wallet.CheckIntegrity(),
              "schema version is 7, expected 1; balance of \"coins\" is 900 in the file but 9 in the game; "
              "owned count of \"star_05\" is 1 in the file but absent in the game");
}

} // namespace
