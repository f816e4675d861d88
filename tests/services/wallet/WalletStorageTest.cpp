#include "services/wallet/Wallet.hpp"

#include "engine/core/Log.hpp"
#include "tests/services/wallet/WalletTestSupport.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <random>
#include <string>

namespace {

using namespace std::chrono_literals;
using services::Wallet;
using walletTest::TempFolder;

using Entries = std::map<std::string, std::int32_t>;

constexpr auto shortWait = 50ms;

std::string FallbackLine(const std::string& what, const std::filesystem::path& file, const std::string& reason) {
    return "Wallet: " + what + " " + file.string() + ": " + reason +
           ". Coins and items are kept in memory for this run only; the file is left as it is.";
}

/// A real wallet file holding a few values, as bytes.
std::string SavedWalletBytes() {
    TempFolder source;
    engine::Log log;
    {
        Wallet wallet(log, source.Path());
        wallet.IncreaseBalance("coins", 77);
        wallet.SetOwnedCount("split_01", 1);
    }
    return walletTest::ReadBytes(source.File());
}

std::string RandomBytes(std::size_t size) {
    std::mt19937 random(1234);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xff);
    return bytes;
}

std::string WithPageOverwritten(std::string bytes, std::size_t page, std::size_t pageSize) {
    const std::string garbage = RandomBytes(pageSize);
    bytes.replace(page * pageSize, pageSize, garbage);
    return bytes;
}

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

struct DamageCase {
    const char* name;
    std::function<std::string()> bytes;
    const char* reason;
};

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
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0], FallbackLine("cannot open", folder.File(), c.reason));
        EXPECT_TRUE(wallet.GetBalances().empty());
        EXPECT_EQ(wallet.IncreaseBalance("coins", 30), 30);
        EXPECT_TRUE(wallet.Purchase("trash_01").Succeeded());
        EXPECT_EQ(wallet.GetBalance("coins"), 15);
        EXPECT_EQ(wallet.CheckIntegrity(), "ok");
        EXPECT_EQ(log.Entries().size(), 1u);
    }
    EXPECT_EQ(walletTest::ReadBytes(folder.File()), damaged);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "wallet.db-journal"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, WalletDamagedFileTest,
    ::testing::Values(
        DamageCase{"RandomBytes", [] { return RandomBytes(8192); }, "file is not a database"},
        DamageCase{"ShortText", [] { return std::string("these are not coins\n"); }, "file is not a database"},
        DamageCase{"HeaderKeptTablePageGarbled",
                   [] { return WithPageOverwritten(SavedWalletBytes(), 1, 4096); },
                   "database disk image is malformed"},
        DamageCase{"NewerSchemaVersion", [] { return WithUserVersion(Wallet::SchemaVersion + 1); },
                   "its schema version 2 is not one this game knows (1 or older)"}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST(WalletStorageTest, AFolderWhereTheFileShouldBeIsReportedAndLeftAlone) {
    TempFolder folder;
    std::filesystem::create_directory(folder.File());
    engine::Log log;
    Wallet wallet(log, folder.Path(), shortWait);

    EXPECT_FALSE(wallet.IsPersistent());
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0],
              FallbackLine("cannot open", folder.File(), "unable to open database file (Is a directory)"));
    EXPECT_EQ(wallet.IncreaseBalance("coins", 3), 3);
    EXPECT_TRUE(std::filesystem::is_directory(folder.File()));
}

TEST(WalletStorageTest, ADataFolderThatCannotBeMadeIsReported) {
    TempFolder folder;
    const std::filesystem::path blocker = folder.Path() / "data";
    walletTest::WriteBytes(blocker, "a file, not a folder");
    engine::Log log;
    Wallet wallet(log, blocker / "inner");

    EXPECT_FALSE(wallet.IsPersistent());
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_NE(log.Entries()[0].find("cannot open " + (blocker / "inner" / "wallet.db").string() +
                                    ": cannot create the folder " + (blocker / "inner").string()),
              std::string::npos)
        << log.Entries()[0];
    EXPECT_EQ(wallet.IncreaseBalance("coins", 3), 3);
    EXPECT_EQ(walletTest::ReadBytes(blocker), "a file, not a folder");
}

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

TEST_F(WalletLockedFileTest, LockedAtOpenRunsInMemoryAndLeavesTheFile) {
    const std::string before = walletTest::ReadBytes(folder.File());
    auto other = walletTest::OpenRaw(folder.File());
    walletTest::ExecRaw(other.get(), "BEGIN EXCLUSIVE");
    {
        Wallet wallet(log, folder.Path(), shortWait);

        EXPECT_FALSE(wallet.IsPersistent());
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0], FallbackLine("cannot open", folder.File(), "database is locked"));
        EXPECT_EQ(wallet.IncreaseBalance("coins", 20), 20);
        EXPECT_TRUE(wallet.Purchase("split_01").Succeeded());
    }
    walletTest::ExecRaw(other.get(), "ROLLBACK");
    other.reset();

    EXPECT_EQ(walletTest::ReadBytes(folder.File()), before);
    Wallet reopened(log, folder.Path());
    EXPECT_TRUE(reopened.IsPersistent());
    EXPECT_EQ(reopened.GetBalances(), (Entries{{"coins", 7}}));
    EXPECT_EQ(reopened.GetOwnedCounts(), (Entries{{"star_01", 1}}));
}

TEST_F(WalletLockedFileTest, LockedMidRunKeepsEveryCoinForThisRunAndLeavesTheFile) {
    Wallet wallet(log, folder.Path(), shortWait);
    ASSERT_TRUE(wallet.IsPersistent());
    const std::string before = walletTest::ReadBytes(folder.File());
    auto other = walletTest::OpenRaw(folder.File());
    walletTest::ExecRaw(other.get(), "BEGIN EXCLUSIVE");

    EXPECT_EQ(wallet.IncreaseBalance("coins", 10), 17);

    EXPECT_FALSE(wallet.IsPersistent());
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0], FallbackLine("cannot save to", folder.File(), "database is locked"));
    walletTest::ExecRaw(other.get(), "ROLLBACK");

    EXPECT_EQ(wallet.IncreaseBalance("coins", 30), 47);
    EXPECT_TRUE(wallet.Purchase("star_02").Succeeded());
    EXPECT_EQ(wallet.GetBalances(), (Entries{{"coins", 7}}));
    EXPECT_EQ(wallet.GetOwnedCounts(), (Entries{{"star_01", 1}, {"star_02", 1}}));
    EXPECT_EQ(wallet.CheckIntegrity(), "ok");
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(walletTest::ReadBytes(folder.File()), before);
}

TEST_F(WalletLockedFileTest, AReadOnlyFileIsShownButNotWritten) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes through file permissions";
    const std::string before = walletTest::ReadBytes(folder.File());
    std::filesystem::permissions(folder.File(), std::filesystem::perms::owner_read);
    Wallet wallet(log, folder.Path(), shortWait);

    EXPECT_FALSE(wallet.IsPersistent());
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0], FallbackLine("cannot open", folder.File(), "the file is read-only"));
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
    ASSERT_EQ(wallet.CheckIntegrity(), "ok");

    auto other = walletTest::OpenRaw(folder.File());
    walletTest::ExecRaw(other.get(), "UPDATE balances SET amount = 900 WHERE currency = 'coins'");
    walletTest::ExecRaw(other.get(), "INSERT INTO owned (item, count) VALUES ('star_05', 1)");
    walletTest::ExecRaw(other.get(), "PRAGMA user_version = 7");

    EXPECT_EQ(wallet.CheckIntegrity(),
              "schema version is 7, expected 1; balance of \"coins\" is 900 in the file but 9 in the game; "
              "owned count of \"star_05\" is 1 in the file but absent in the game");
}

} // namespace
