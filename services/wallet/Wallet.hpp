#pragma once
// The wallet: coin balances and owned shop items, kept across restarts in SQLite.
//
// Storage: the caller passes the data folder; the file is `<dataFolder>/wallet.db` (the folder is
// created when missing). Every change is committed in its own transaction before the call returns,
// with a rollback journal and full sync, so a kill at any moment keeps every change already reported.
//
// When the file cannot be used (corrupt, unreadable, locked, newer schema, or a save fails mid-run),
// the wallet writes one line to the log naming the file and the reason, keeps the file exactly as it
// is, and carries on for this run in an in-memory database holding the state it had (IsPersistent()
// turns false). Nothing is ever reset or deleted on the player's disk.
//
// Ownership: the game owns the wallet for the whole run; the log passed in must outlive it.
// Main thread only. Reads are answered from memory and never touch the disk.

#include "services/wallet/PurchaseResult.hpp"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {
class Log;
}

namespace services {

class Wallet {
public:
    static constexpr std::string_view FileName = "wallet.db";
    /// Stored as PRAGMA user_version; a file with a higher version is left alone.
    static constexpr int SchemaVersion = 1;
    /// How long a save waits for another process holding the file before giving up on it.
    static constexpr std::chrono::milliseconds DefaultBusyTimeout{500};

    /// A wallet for this run only (tools, tests, a game started without a data folder). Logs nothing.
    explicit Wallet(engine::Log& log);

    /// Opens or creates `dataFolder`/wallet.db; on failure logs one line and runs in memory.
    Wallet(engine::Log& log, const std::filesystem::path& dataFolder,
           std::chrono::milliseconds busyTimeout = DefaultBusyTimeout);

    ~Wallet();
    Wallet(const Wallet&) = delete;
    Wallet& operator=(const Wallet&) = delete;

    /// 0 for a currency the wallet does not hold.
    std::int32_t GetBalance(std::string_view currency) const;

    /// Adds `amount` (may be negative); the result is clamped to 0..INT32_MAX and saved before the
    /// call returns. Returns the new balance. An empty key is refused with a log line.
    std::int32_t IncreaseBalance(std::string_view currency, std::int32_t amount);

    /// 0 for an item never bought.
    std::int32_t GetOwnedCount(std::string_view item) const;

    /// For tools and tests: the owned count becomes `count` (negative counts become 0), saved at once.
    void SetOwnedCount(std::string_view item, std::int32_t count);

    /// Every currency and item the wallet holds, sorted by key (for the state dump).
    std::map<std::string, std::int32_t> GetBalances() const;
    std::map<std::string, std::int32_t> GetOwnedCounts() const;

    /// What Purchase would answer now, without buying (the store greys out its buttons with this).
    PurchaseResult CheckPurchase(std::string_view item) const;

    /// Buys a ShopCatalogue item: the debit and the ownership (count exactly 1) in one transaction.
    /// A refusal changes nothing.
    PurchaseResult Purchase(std::string_view item);

    /// "ok", or every problem found, joined by "; ": the database's own integrity check, its schema
    /// version, and whether what is stored matches what the game has been told.
    std::string CheckIntegrity() const;

    /// False for an in-memory wallet, including one that fell back after a storage failure.
    bool IsPersistent() const { return persistent; }

    /// The database file this wallet was asked to use; empty for an in-memory wallet.
    const std::filesystem::path& GetPath() const { return path; }

private:
    enum class Table { Balances, Owned };
    struct Change {
        Table table;
        std::string_view key;
        std::int32_t value;
    };
    using Entries = std::map<std::string, std::int32_t, std::less<>>;

    // Each returns an empty string on success, else the reason.
    std::string OpenFile(const std::filesystem::path& dataFolder);
    std::string PrepareConnection();
    std::string Persist(std::span<const Change> changes);

    void Apply(std::span<const Change> changes);
    void FallBackToMemory(std::string_view what, const std::string& reason);
    void OpenMemory();
    void CloseDatabase();

    engine::Log& log;
    std::filesystem::path path;
    std::chrono::milliseconds busyTimeout;
    bool persistent = false;

    sqlite3* db = nullptr;
    sqlite3_stmt* beginStatement = nullptr;
    sqlite3_stmt* commitStatement = nullptr;
    sqlite3_stmt* rollbackStatement = nullptr;
    sqlite3_stmt* upsertBalanceStatement = nullptr;
    sqlite3_stmt* upsertOwnedStatement = nullptr;

    // What the game has been told; the database holds the same once a change returns.
    Entries balances;
    Entries owned;
};

} // namespace services
