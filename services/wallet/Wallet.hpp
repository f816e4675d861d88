#pragma once
// The wallet: coin balances and owned shop items, kept across restarts in SQLite.
//
// Storage: the caller passes the data folder; the file is `<dataFolder>/wallet.db` (the folder is
// created when missing). The game's calls are answered from memory at once; the file is written by a
// worker thread of the wallet's own, in the order the changes were made, each batch of changes in one
// transaction (write-ahead log, one sync a commit), so the frame that grants a coin never waits for
// the disk. Nor does it wake the worker: a grant reaches the file within about 50 ms, when the
// worker next looks in (BackgroundQueue::PostUnhurried); other changes wake it at once. Each change
// is relative to what is stored ("add 1 coin", not "coins are now 41"), so nothing another writer
// stored in between is lost. Flush() waits until everything is written.
// A purchase is the exception: Purchase waits for its own commit and says "Bought" only once the debit
// and the ownership are on disk together; a purchase the file cannot take now is refused (NotStored).
//
// When a write fails (another program holding the file longer than the busy timeout, a full disk, a
// folder made read-only), the changes stay pending, in order, and are written as soon as the file
// takes them: at the next change, at the next Poll a second or more later, at the latest when the
// wallet closes. One log line says the file cannot be written, one that it can again; IsKeeping()
// turns false meanwhile, so the game can tell the player.
//
// When the file cannot be opened for a reason that may pass (a full disk, an I/O error, a lock, a
// folder that cannot be made), the wallet says so in one line and waits for it as for a failed write:
// the changes stay pending and are written once it opens (what it holds is shown from then on), a
// purchase is refused until then, IsKeeping() is false. When the file cannot be used at all (corrupt,
// newer or unknown schema, tables without a schema version, read-only), the wallet writes one line to
// the log naming the file and the reason, keeps the file exactly as it is, and carries on for this
// run in memory (IsPersistent() false); a purchase then says it is for this run only. Nothing is ever
// reset or deleted on the player's disk.
//
// A build without threads (the browser's) writes each change before the call returns, with a
// rollback journal, in the same order and with the same outcomes.
//
// Ownership: the game owns the wallet for the whole run; the log passed in must outlive it.
// Main thread only (the worker is the wallet's own business).

#include "services/wallet/PurchaseResult.hpp"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/core/BackgroundQueue.hpp"

struct sqlite3;

namespace engine {
class Log;
}

namespace services {

class Wallet {
public:
    static constexpr std::string_view FileName = "wallet.db";
    /// Stored as PRAGMA user_version; a file with a higher version is left alone.
    static constexpr int SchemaVersion = 1;
    /// How long a write waits for another process holding the file before it counts as failed.
    static constexpr std::chrono::milliseconds DefaultBusyTimeout{500};
    /// How often Poll tries again while the file cannot be written.
    static constexpr std::chrono::milliseconds RetryInterval{1000};

    /// A wallet for this run only (tools, tests, a game started without a data folder). Logs nothing.
    explicit Wallet(engine::Log& log);

    /// Opens or creates `dataFolder`/wallet.db. A file that cannot be used at all (damaged, foreign,
    /// newer, read-only) is logged in one line and the run goes on in memory; one that may open later
    /// (a full disk, a lock, a folder not yet made) is waited for, its changes kept pending meanwhile.
    Wallet(engine::Log& log, const std::filesystem::path& dataFolder,
           std::chrono::milliseconds busyTimeout = DefaultBusyTimeout);

    /// Writes what is pending (one last try; a failure is logged with what is lost).
    ~Wallet();
    Wallet(const Wallet&) = delete;
    Wallet& operator=(const Wallet&) = delete;

    /// 0 for a currency the wallet does not hold.
    std::int32_t GetBalance(std::string_view currency) const;

    /// Adds `amount` (may be negative); the result is clamped to 0..INT32_MAX. Returns the new balance.
    /// The file follows on the worker. An empty key is refused with a log line.
    std::int32_t IncreaseBalance(std::string_view currency, std::int32_t amount);

    /// 0 for an item never bought.
    std::int32_t GetOwnedCount(std::string_view item) const;

    /// For tools and tests: the owned count becomes `count` (negative counts become 0).
    void SetOwnedCount(std::string_view item, std::int32_t count);

    /// Every currency and item the wallet holds, sorted by key (for the state dump).
    std::map<std::string, std::int32_t> GetBalances() const;
    std::map<std::string, std::int32_t> GetOwnedCounts() const;

    /// What Purchase would answer now, without buying (the store greys out its buttons with this).
    PurchaseResult CheckPurchase(std::string_view item) const;

    /// Buys a ShopCatalogue item: the debit and the ownership (count exactly 1) in one transaction,
    /// committed before it returns Bought. A refusal, or a file that cannot take it, changes nothing.
    PurchaseResult Purchase(std::string_view item);

    /// Waits until every change made so far is written or has failed; true when all are in the file
    /// (always true for a wallet in memory).
    bool Flush();

    /// Takes in what the worker has done (written, failed), logs changes of state, and tries again
    /// when writes are failing and RetryInterval has passed. The game calls it every frame.
    void Poll();

    /// "ok", or every problem found, joined by "; ": the database's own integrity check, its schema
    /// version, and whether what is stored matches what the game has been told (after a Flush).
    std::string CheckIntegrity();

    /// False for an in-memory wallet, including one whose file cannot be used (a file that is only
    /// waiting to open, on a full disk say, is still the file's).
    bool IsPersistent() const { return persistent; }

    /// Whether every change is on its way to the file: false while writes fail, and for a wallet whose
    /// file could not be opened. A wallet made without a data folder keeps nothing and says true.
    bool IsKeeping() const;

    /// Where the wallet's file is only as safe as a store beyond it (in a browser, the storage that
    /// keeps the file system's files): `failure` says why that store takes nothing now, or "" while it
    /// does. While it fails the wallet is not keeping, and a purchase is refused as for a file that
    /// cannot be written; every change still goes to the file, for the store to take once it can.
    void SetOuterStore(std::function<std::string()> failure) { outerStoreFailure = std::move(failure); }

    /// The database file this wallet was asked to use; empty for an in-memory wallet.
    const std::filesystem::path& GetPath() const { return path; }

private:
    using Entries = std::map<std::string, std::int32_t, std::less<>>;
    enum class Kind { Grant, SetOwned, Buy };
    struct Change {
        std::uint64_t id = 0;
        Kind kind = Kind::Grant;
        std::string key;
        std::int32_t value = 0;  ///< Grant: the amount; SetOwned: the count; Buy: the price
        std::string lowerLevel;  ///< Buy: the item that must be owned first, or empty
    };
    /// What the worker and the game share, under `mutex`.
    struct Shared {
        std::mutex mutex;
        std::deque<Change> pending;  ///< not yet in the file, oldest first
        Entries storedBalances;      ///< as the file holds them after the last commit
        Entries storedOwned;
        std::string failure;         ///< why the last write failed; empty once one succeeds
        std::map<std::uint64_t, PurchaseResult> purchases;  ///< answers for Purchase
        std::atomic<bool> changed{false};  ///< something above changed since the game last looked (set under
                                           ///< the mutex; read without it to skip an idle frame's lock)
    };

    struct OpenOutcome {
        std::string reason;    ///< empty once the file is open and loaded
        bool mayPass = false;  ///< a full disk, a lock: worth trying again, unlike a damaged file
    };
    /// Worker: opens the file, checks it and loads what it holds into `shared`.
    OpenOutcome OpenFile(const std::filesystem::path& dataFolder);
    void Queue(Change change);
    /// Worker: opens the file if it is not open yet, then writes what is pending.
    void WriteOnWorker();
    /// Worker: writes every pending change in one transaction.
    static void WriteOut(sqlite3* db, Shared& shared);
    /// A write could not be made: called with the mutex held; the purchases in the queue are refused.
    static void Failed(Shared& shared, const std::string& error);
    /// Takes the worker's results into the game's view; `Poll` without the retry.
    void TakeResults() const;
    void Recompute() const;
    void CloseDatabase();

    engine::Log& log;
    std::filesystem::path path;
    std::chrono::milliseconds busyTimeout;
    bool persistent = false;
    bool openFailed = false;
    std::function<std::string()> outerStoreFailure;
    sqlite3* db = nullptr;  // used by the worker only, once the wallet is made (it may open the file later)
    std::uint64_t nextId = 1;
    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    std::chrono::steady_clock::time_point lastTry{};

    // What the game has been told: the file's values with the pending changes applied.
    mutable Entries balances;
    mutable Entries owned;
    mutable bool reportedFailure = false;
    mutable std::string lastFailure;

    engine::BackgroundQueue worker;  // last: stops before the rest goes
};

} // namespace services
