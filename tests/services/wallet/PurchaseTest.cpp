#include "services/wallet/ShopCatalogue.hpp"
#include "services/wallet/Wallet.hpp"

#include "engine/core/Log.hpp"
#include "tests/services/wallet/WalletTestSupport.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using services::PurchaseStatus;
using services::ShopCatalogue;
using services::ShopItem;
using services::Wallet;
using walletTest::TempFolder;

using Entries = std::map<std::string, std::int32_t>;

TEST(ShopCatalogueTest, FourPowerUpsOfFiveLevelsWithRisingPrices) {
    const std::vector<std::pair<std::string, std::string>> groups = {
        {"split", "Cease Split"}, {"trash", "Destroy Ball"}, {"multiply", "Multiplier"}, {"star", "Star"}};
    ASSERT_EQ(ShopCatalogue::Items().size(), 20u);
    std::set<std::string_view> keys;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        for (int level = 1; level <= 5; ++level) {
            // Items are laid out by power-up and then by level, five each: star level 3 is at 3 *
            // 5 + 2 = 17. The size check above keeps this index in range.
            const ShopItem& item = ShopCatalogue::Items()[g * 5 + static_cast<std::size_t>(level - 1)];
            SCOPED_TRACE(std::string(item.key));
            EXPECT_EQ(item.key, groups[g].first + "_0" + std::to_string(level));
            EXPECT_EQ(item.level, level);
            EXPECT_EQ(ShopCatalogue::DisplayName(item.powerUp), groups[g].second);
            // Compares addresses: Find must return the entry in Items() itself, not a copy.
            EXPECT_EQ(ShopCatalogue::Find(item.key), &item);
            keys.insert(item.key);
            const ShopItem* lower = ShopCatalogue::LowerLevel(item);
            if (level == 1) {
                EXPECT_EQ(lower, nullptr);
                // A couple of games (5 to 15 coins each) buy the first level.
                EXPECT_GE(item.price, 10);
                EXPECT_LE(item.price, 30);
            } else {
                ASSERT_NE(lower, nullptr);
                EXPECT_EQ(lower->powerUp, item.powerUp);
                EXPECT_EQ(lower->level, level - 1);
                EXPECT_GT(item.price, lower->price);
            }
        }
    }
    EXPECT_EQ(keys.size(), 20u);
    EXPECT_EQ(ShopCatalogue::Find("split_06"), nullptr);
    EXPECT_EQ(ShopCatalogue::Find("coins"), nullptr);
    EXPECT_EQ(ShopCatalogue::ItemName(*ShopCatalogue::Find("trash_02")), "Destroy Ball level 2");
}

class PurchaseTest : public ::testing::Test {
protected:
    /// A wallet file holding `coins`, written by an earlier run.
    void StoreCoins(std::int32_t coins) {
        Wallet wallet(log, folder.Path());
        wallet.IncreaseBalance("coins", coins);
    }
    /// Another connection holding the file's write lock, as another program would, until its ROLLBACK.
    auto HoldFile() {
        auto other = walletTest::OpenRaw(folder.File());
        walletTest::ExecRaw(other.get(), "BEGIN IMMEDIATE");
        return other;
    }

    TempFolder folder;
    engine::Log log;
};

TEST_F(PurchaseTest, BuyingDebitsThePriceAndOwnsExactlyOneInTheFile) {
    {
        // The inner block ends this wallet before the file is opened again, so `reopened` can know
        // only what was stored. 20 coins less the price of 15 leave 5.
        Wallet wallet(log, folder.Path());
        wallet.IncreaseBalance("coins", 20);
        const auto result = wallet.Purchase("split_01");
        EXPECT_EQ(result.status, PurchaseStatus::Bought);
        EXPECT_EQ(result.message, "Bought Cease Split level 1 for 15 coins.");
        EXPECT_EQ(wallet.GetBalance("coins"), 5);
        EXPECT_EQ(wallet.GetOwnedCount("split_01"), 1);
    }
    Wallet reopened(log, folder.Path());
    EXPECT_EQ(reopened.GetBalances(), (Entries{{"coins", 5}}));
    EXPECT_EQ(reopened.GetOwnedCounts(), (Entries{{"split_01", 1}}));
    EXPECT_TRUE(log.GetEntries().empty());
}

TEST_F(PurchaseTest, ExactPricesBuyAWholeLadderDownToZero) {
    Wallet wallet(log, folder.Path());
    std::int32_t total = 0;
    for (int level = 1; level <= 5; ++level) total += ShopCatalogue::Find("star_0" + std::to_string(level))->price;
    wallet.IncreaseBalance("coins", total);
    // Levels go upwards because each needs the one below it. The last purchase finds exactly its
    // own price left, so a balance equal to the price must be enough.
    for (int level = 1; level <= 5; ++level) {
        const std::string key = "star_0" + std::to_string(level);
        EXPECT_EQ(wallet.Purchase(key).status, PurchaseStatus::Bought) << key;
    }
    EXPECT_EQ(wallet.GetBalance("coins"), 0);
    EXPECT_EQ(wallet.GetOwnedCounts().size(), 5u);
    EXPECT_EQ(wallet.CheckIntegrity(), "ok");
}

struct RefusalCase {
    const char* name;
    std::int32_t coins;
    Entries ownedBefore;
    const char* item;
    PurchaseStatus status;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
// struct's bytes.
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class PurchaseRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(PurchaseRefusalTest, RefusesWithAPlainMessageAndChangesNothing) {
    const RefusalCase& c = GetParam();
    TempFolder folder;
    engine::Log log;
    Entries balancesBefore;
    {
        Wallet wallet(log, folder.Path());
        wallet.IncreaseBalance("coins", c.coins);
        // SetOwnedCount sets a count without a purchase, so a case can start with 3 of star_01 or
        // with multiply_01 at 0.
        for (const auto& [key, count] : c.ownedBefore) wallet.SetOwnedCount(key, count);
        // Read back rather than built from c.coins, so the test does not depend on whether a grant
        // of 0 leaves a coins entry.
        balancesBefore = wallet.GetBalances();

        const auto checked = wallet.CheckPurchase(c.item);
        const auto result = wallet.Purchase(c.item);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.message, c.message);
        EXPECT_FALSE(result.Succeeded());
        EXPECT_EQ(checked.status, result.status);
        EXPECT_EQ(checked.message, result.message);
        EXPECT_EQ(wallet.GetBalances(), balancesBefore);
        // The maps are compared entry by entry, so multiply_01 with a count of 0 must remain an
        // entry, here and after reopening.
        EXPECT_EQ(wallet.GetOwnedCounts(), c.ownedBefore);
    }
    Wallet reopened(log, folder.Path());
    EXPECT_EQ(reopened.GetBalances(), balancesBefore);
    EXPECT_EQ(reopened.GetOwnedCounts(), c.ownedBefore);
    EXPECT_TRUE(log.GetEntries().empty());
}

// The rows with 1000 coins rule out the price as the reason for refusal, and multiply_02 reaches
// the price rule only because multiply_01 is owned. 14 coins against a price of 15 is the closest
// miss. The names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Rules, PurchaseRefusalTest,
    ::testing::Values(
        RefusalCase{"NotInTheShop", 1000, {}, "split_06", PurchaseStatus::UnknownItem,
                    "That item is not sold in the shop."},
        RefusalCase{"AlreadyOwned", 1000, {{"trash_01", 1}}, "trash_01", PurchaseStatus::AlreadyOwned,
                    "You already own Destroy Ball level 1."},
        RefusalCase{"OwnedManyTimesByATool", 1000, {{"star_01", 3}}, "star_01", PurchaseStatus::AlreadyOwned,
                    "You already own Star level 1."},
        RefusalCase{"LevelBelowMissing", 1000, {}, "trash_02", PurchaseStatus::LowerLevelMissing,
                    "Buy Destroy Ball level 1 first."},
        RefusalCase{"LevelBelowSetBackToZero", 1000, {{"multiply_01", 0}}, "multiply_02",
                    PurchaseStatus::LowerLevelMissing, "Buy Multiplier level 1 first."},
        RefusalCase{"OtherPowerUpDoesNotCount", 1000, {{"split_01", 1}}, "star_02",
                    PurchaseStatus::LowerLevelMissing, "Buy Star level 1 first."},
        RefusalCase{"NotEnoughCoins", 12, {{"multiply_01", 1}}, "multiply_02", PurchaseStatus::NotEnoughCoins,
                    "Not enough coins: 40 needed, 12 held."},
        RefusalCase{"OneCoinShort", 14, {}, "split_01", PurchaseStatus::NotEnoughCoins,
                    "Not enough coins: 15 needed, 14 held."},
        RefusalCase{"NoCoinsAtAll", 0, {}, "star_01", PurchaseStatus::NotEnoughCoins,
                    "Not enough coins: 15 needed, 0 held."}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST_F(PurchaseTest, CheckPurchaseAnswersWithoutBuying) {
    Wallet wallet(log, folder.Path());
    wallet.IncreaseBalance("coins", 40);
    const auto checked = wallet.CheckPurchase("trash_01");
    // Bought here means only that a purchase would succeed; the message gives the price instead of
    // confirming a sale.
    EXPECT_EQ(checked.status, PurchaseStatus::Bought);
    EXPECT_EQ(checked.message, "Destroy Ball level 1 costs 15 coins.");
    EXPECT_EQ(wallet.GetBalance("coins"), 40);
    EXPECT_EQ(wallet.GetOwnedCount("trash_01"), 0);
}

// Another program holds the file past the busy timeout: the purchase is refused, nothing is taken, and
// the coins granted before it are still on their way to the file.
TEST_F(PurchaseTest, APurchaseTheFileCannotTakeIsRefusedAndTakesNothing) {
    StoreCoins(50);
    Wallet wallet(log, folder.Path(), std::chrono::milliseconds(20));
    auto other = HoldFile();

    wallet.IncreaseBalance("coins", 5);
    const auto result = wallet.Purchase("split_01");

    EXPECT_EQ(result.status, PurchaseStatus::NotStored);
    EXPECT_EQ(result.message.rfind("Not bought: the wallet cannot be saved right now (database is locked)", 0), 0u)
        << result.message;
    EXPECT_EQ(wallet.GetBalance("coins"), 55);
    EXPECT_EQ(wallet.GetOwnedCount("split_01"), 0);
    EXPECT_FALSE(wallet.IsKeeping());

    walletTest::ExecRaw(other.get(), "ROLLBACK");
    ASSERT_TRUE(wallet.Flush());
    EXPECT_TRUE(wallet.IsKeeping());
    EXPECT_EQ(walletTest::StoredBalance(other.get(), "coins"), 55);
    EXPECT_EQ(walletTest::StoredCount(other.get(), "split_01"), -1);
    EXPECT_EQ(wallet.Purchase("split_01").status, PurchaseStatus::Bought);  // and once it can, it is bought
    EXPECT_EQ(walletTest::StoredBalance(other.get(), "coins"), 40);
}

// With nothing else on its way to the file, the refusal's failure still ends once the file is free.
TEST_F(PurchaseTest, ARefusedPurchaseAloneIsNoLongerAFailureOnceTheFileIsFree) {
    StoreCoins(50);
    Wallet wallet(log, folder.Path(), std::chrono::milliseconds(20));
    auto other = HoldFile();
    EXPECT_EQ(wallet.Purchase("split_01").status, PurchaseStatus::NotStored);
    EXPECT_FALSE(wallet.Flush() && wallet.IsKeeping());  // the file is still held

    walletTest::ExecRaw(other.get(), "ROLLBACK");
    ASSERT_TRUE(wallet.Flush());
    EXPECT_TRUE(wallet.IsKeeping());
    EXPECT_EQ(walletTest::StoredBalance(other.get(), "coins"), 50);
}

// A browser's storage that takes nothing (full, or a private mode's): the file in the browser's memory
// takes every change, but none of it outlives the page, so nothing is bought until the storage takes
// writes again, and the game is told the wallet is not keeping.
TEST_F(PurchaseTest, APurchaseIsRefusedWhileTheStoreBeyondTheFileTakesNothing) {
    StoreCoins(50);
    Wallet wallet(log, folder.Path());
    std::string outerFailure = "this browser's storage takes nothing: The quota has been exceeded.";
    wallet.SetOuterStore([&] { return outerFailure; });
    EXPECT_FALSE(wallet.IsKeeping());

    wallet.IncreaseBalance("coins", 5);
    const auto refused = wallet.Purchase("split_01");
    EXPECT_EQ(refused.status, PurchaseStatus::NotStored);
    EXPECT_EQ(refused.message, "Not bought: the wallet cannot be saved right now (this browser's storage takes "
                               "nothing: The quota has been exceeded.). Nothing was taken.");
    EXPECT_EQ(wallet.GetBalance("coins"), 55);
    EXPECT_EQ(wallet.GetOwnedCount("split_01"), 0);

    outerFailure.clear();
    EXPECT_TRUE(wallet.IsKeeping());
    EXPECT_EQ(wallet.Purchase("split_01").status, PurchaseStatus::Bought);
    ASSERT_TRUE(wallet.Flush());
    auto raw = walletTest::OpenRaw(folder.File());
    EXPECT_EQ(walletTest::StoredBalance(raw.get(), "coins"), 40);  // the coin of the failing time too
}

} // namespace
