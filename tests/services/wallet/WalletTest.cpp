/*
 * Checks the wallet's ordinary behaviour: balances and owned counts change in memory at once and
 * reach the SQLite file on Flush or when the wallet is destroyed. Many tests therefore close one
 * wallet in an inner block and open a second on the same folder to see what was stored. Grants are
 * added to the amount in the file, whereas owned counts replace it, which is why several writers
 * can share a balance. Raw connections read or alter the file independently of the wallet, and an
 * empty log at the end means that nothing went wrong unnoticed.
 */
#include "services/wallet/Wallet.hpp"

#include "engine/core/Log.hpp"
#include "tests/services/wallet/WalletTestSupport.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>

namespace {

using services::Wallet;
using walletTest::TempFolder;

using Entries = std::map<std::string, std::int32_t>;

class WalletTest : public ::testing::Test {
protected:
    TempFolder folder;
    engine::Log log;
};

TEST_F(WalletTest, FreshFileWalletHoldsNothingAndSaysNothing) {
    // Three folder levels are absent, so the wallet has to create the whole chain before it can
    // create its file.
    const std::filesystem::path nested = folder.Path() / "not" / "yet" / "there";
    Wallet wallet(log, nested);

    EXPECT_TRUE(wallet.IsPersistent());
    EXPECT_EQ(wallet.GetPath(), nested / "wallet.db");
    EXPECT_TRUE(std::filesystem::is_regular_file(nested / "wallet.db"));
    EXPECT_EQ(wallet.GetBalance("coins"), 0);
    EXPECT_EQ(wallet.GetOwnedCount("split_01"), 0);
    EXPECT_TRUE(wallet.GetBalances().empty());
    EXPECT_TRUE(wallet.GetOwnedCounts().empty());
    EXPECT_EQ(wallet.CheckIntegrity(), "ok");
    EXPECT_TRUE(log.GetEntries().empty());
}

struct ClampCase {
    std::int32_t start;
    std::int32_t amount;
    std::int32_t expected;
};

// Shows a failing case as a sum, such as "10 + -11".
void PrintTo(const ClampCase& c, std::ostream* out) { *out << c.start << " + " << c.amount; }

class WalletClampTest : public ::testing::TestWithParam<ClampCase> {};

TEST_P(WalletClampTest, BalanceStaysWithinZeroAndIntMaxAndIsStoredSo) {
    const ClampCase c = GetParam();
    TempFolder folder;
    engine::Log log;
    {
        Wallet wallet(log, folder.Path());
        // The start value is itself granted to an empty wallet, so it must lie between 0 and
        // INT_MAX, or this assertion ends the test.
        ASSERT_EQ(wallet.IncreaseBalance("coins", c.start), c.start);
        EXPECT_EQ(wallet.IncreaseBalance("coins", c.amount), c.expected);
        EXPECT_EQ(wallet.GetBalance("coins"), c.expected);
    }
    // The first wallet was closed without a Flush, so this also proves that destruction stores the
    // clamped value and not the raw sum.
    Wallet reopened(log, folder.Path());
    EXPECT_EQ(reopened.GetBalance("coins"), c.expected);
    EXPECT_TRUE(log.GetEntries().empty());
}

// The cases sit on both ends of the range: 10 - 11 stops at 0, and INT_MAX - 1 + 5 stops at
// INT_MAX where a 32-bit sum would overflow. INT_MIN is included because it has no positive
// counterpart in 32 bits, so code that negates the amount would break on it.
INSTANTIATE_TEST_SUITE_P(Amounts, WalletClampTest,
                         ::testing::Values(ClampCase{0, 7, 7}, ClampCase{10, -4, 6}, ClampCase{10, -10, 0},
                                           ClampCase{10, -11, 0}, ClampCase{0, INT_MIN, 0},
                                           ClampCase{INT_MAX - 1, 5, INT_MAX}, ClampCase{INT_MAX, INT_MAX, INT_MAX},
                                           ClampCase{INT_MAX, INT_MIN, 0}, ClampCase{INT_MAX, -INT_MAX, 0},
                                           ClampCase{5, 0, 5}));

TEST_F(WalletTest, ChangesReachTheFileInOrderAddedToWhatTheFileHolds) {
    Wallet wallet(log, folder.Path());
    // Opened after the wallet because OpenRaw does not create a missing file.
    auto raw = walletTest::OpenRaw(folder.File());

    wallet.IncreaseBalance("coins", 12);
    wallet.SetOwnedCount("star_01", 3);
    wallet.SetOwnedCount("star_01", 2);
    ASSERT_TRUE(wallet.Flush());
    EXPECT_EQ(walletTest::StoredBalance(raw.get(), "coins"), 12);
    EXPECT_EQ(walletTest::StoredCount(raw.get(), "star_01"), 2);  // the later change, not the earlier

    // Another writer adds 100 coins between two of ours: a grant adds to what is stored, so both count.
    walletTest::ExecRaw(raw.get(), "UPDATE balances SET amount = amount + 100 WHERE currency = 'coins'");
    // The game still believes in 12 coins and answers 12 - 5 = 7. The file holds 112 by now, so
    // the stored result is 107, and Flush brings that figure back into memory.
    EXPECT_EQ(wallet.IncreaseBalance("coins", -5), 7);  // what the game knew
    ASSERT_TRUE(wallet.Flush());
    EXPECT_EQ(walletTest::StoredBalance(raw.get(), "coins"), 107);
    EXPECT_EQ(wallet.GetBalance("coins"), 107);  // and the game follows the file
}

TEST_F(WalletTest, TwoWalletsOnOneFileLoseNoCoinWhateverTheInterleaving) {
    Wallet first(log, folder.Path());
    Wallet second(log, folder.Path());
    // The flushes fall on multiples of 7 and of 5, so the two wallets write at shifting moments
    // with differing numbers of grants pending. Each adds 300 coins. If either wrote its own total
    // instead of adding to the stored one, the sum would fall short of 600.
    for (int i = 0; i < 300; ++i) {
        first.IncreaseBalance("coins", 1);
        second.IncreaseBalance("coins", 1);
        if (i % 7 == 0) first.Flush();
        if (i % 5 == 0) second.Flush();
    }
    ASSERT_TRUE(first.Flush());
    ASSERT_TRUE(second.Flush());
    auto raw = walletTest::OpenRaw(folder.File());
    EXPECT_EQ(walletTest::StoredBalance(raw.get(), "coins"), 600);
    EXPECT_TRUE(log.GetEntries().empty());
}

TEST_F(WalletTest, EverythingSurvivesAReopen) {
    {
        Wallet wallet(log, folder.Path());
        wallet.IncreaseBalance("coins", 100);
        wallet.IncreaseBalance("gems", 3);
        // A grant of nothing still creates an entry, so "tickets" comes back as 0 instead of being
        // absent.
        wallet.IncreaseBalance("tickets", 0);
        ASSERT_TRUE(wallet.Purchase("trash_01").Succeeded());
        wallet.SetOwnedCount("star_03", 4);
        wallet.SetOwnedCount("multiply_01", 1);
        // Setting a count to 0 keeps the row. The reopened wallet lists multiply_01 with 0, next
        // to the 85 coins left after trash_01 took 15 of 100.
        wallet.SetOwnedCount("multiply_01", 0);
    }
    Wallet reopened(log, folder.Path());
    EXPECT_TRUE(reopened.IsPersistent());
    EXPECT_EQ(reopened.GetBalances(), (Entries{{"coins", 85}, {"gems", 3}, {"tickets", 0}}));
    EXPECT_EQ(reopened.GetOwnedCounts(), (Entries{{"multiply_01", 0}, {"star_03", 4}, {"trash_01", 1}}));
    EXPECT_EQ(reopened.CheckIntegrity(), "ok");
    EXPECT_TRUE(log.GetEntries().empty());
}

TEST_F(WalletTest, OwnedCountIsSetExactlyAndNeverNegative) {
    Wallet wallet(log, folder.Path());
    wallet.SetOwnedCount("split_02", 5);
    EXPECT_EQ(wallet.GetOwnedCount("split_02"), 5);
    wallet.SetOwnedCount("split_02", 2);
    EXPECT_EQ(wallet.GetOwnedCount("split_02"), 2);
    // A negative count is stored as 0. The next check shows that an item without an entry also
    // reads as 0.
    wallet.SetOwnedCount("split_02", -3);
    EXPECT_EQ(wallet.GetOwnedCount("split_02"), 0);
    EXPECT_EQ(wallet.GetOwnedCount("split_03"), 0);
}

TEST_F(WalletTest, KeysAreStoredAsDataNotAsSql) {
    // If keys were pasted into the SQL text, the quote would end the string and the rest would run
    // as a statement. The same key has to come back unchanged from both tables.
    const std::string hostile = "coins'); DROP TABLE balances; --";
    {
        Wallet wallet(log, folder.Path());
        wallet.IncreaseBalance(hostile, 9);
        wallet.SetOwnedCount(hostile, 2);
    }
    Wallet reopened(log, folder.Path());
    EXPECT_EQ(reopened.GetBalances(), (Entries{{hostile, 9}}));
    EXPECT_EQ(reopened.GetOwnedCount(hostile), 2);
    EXPECT_EQ(reopened.CheckIntegrity(), "ok");
}

TEST_F(WalletTest, BadKeysAreRefusedWithALogLineAndStoreNothing) {
    Wallet wallet(log, folder.Path());
    EXPECT_EQ(wallet.IncreaseBalance("", 5), 0);
    // 201 bytes is one past the limit. A refused key returns a balance of 0 or changes nothing,
    // and the wallet stays tied to its file.
    wallet.SetOwnedCount(std::string(201, 'x'), 1);

    EXPECT_TRUE(wallet.GetBalances().empty());
    EXPECT_TRUE(wallet.GetOwnedCounts().empty());
    ASSERT_EQ(log.GetEntries().size(), 2u);
    EXPECT_EQ(log.GetEntries()[0], "Wallet: refused to change the balance of a currency: the key is empty.");
    EXPECT_EQ(log.GetEntries()[1],
              "Wallet: refused to change the owned count of an item: the key is longer than 200 bytes.");
    EXPECT_TRUE(wallet.IsPersistent());
}

TEST(WalletInMemoryTest, WorksWithoutAFileAndSaysNothing) {
    engine::Log log;
    // Without a folder the wallet lives in memory by choice, so it logs nothing, in contrast to
    // one that falls back after a failed open. Purchases work the same: 30 - 15 leaves 15.
    Wallet wallet(log);
    EXPECT_FALSE(wallet.IsPersistent());
    EXPECT_TRUE(wallet.GetPath().empty());
    EXPECT_EQ(wallet.IncreaseBalance("coins", 30), 30);
    EXPECT_TRUE(wallet.Purchase("split_01").Succeeded());
    EXPECT_EQ(wallet.GetBalance("coins"), 15);
    EXPECT_EQ(wallet.CheckIntegrity(), "ok");
    EXPECT_TRUE(log.GetEntries().empty());
}

} // namespace
