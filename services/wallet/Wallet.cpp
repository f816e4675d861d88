#include "services/wallet/Wallet.hpp"

#include "engine/core/Log.hpp"
#include "services/wallet/ShopCatalogue.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <limits>
#include <optional>
#include <set>
#include <system_error>
#include <vector>

namespace services {

namespace {

using Entries = std::map<std::string, std::int32_t, std::less<>>;

constexpr std::int64_t maxValue = std::numeric_limits<std::int32_t>::max();
// Keys are short names chosen by the game; anything longer is a caller's bug, not a currency.
constexpr std::size_t maxKeyLength = 200;

// The values' range is enforced by the file itself too, so a bad row cannot come from a bug of ours.
constexpr const char* createBalances =
    "CREATE TABLE IF NOT EXISTS balances ("
    " currency TEXT PRIMARY KEY NOT NULL,"
    " amount INTEGER NOT NULL CHECK (amount BETWEEN 0 AND 2147483647)"
    ") STRICT, WITHOUT ROWID";
constexpr const char* createOwned =
    "CREATE TABLE IF NOT EXISTS owned ("
    " item TEXT PRIMARY KEY NOT NULL,"
    " count INTEGER NOT NULL CHECK (count BETWEEN 0 AND 2147483647)"
    ") STRICT, WITHOUT ROWID";
constexpr const char* setSchemaVersion = "PRAGMA user_version = 1";
static_assert(Wallet::SchemaVersion == 1, "setSchemaVersion and the upgrade path must follow SchemaVersion");

constexpr const char* selectBalances = "SELECT currency, amount FROM balances ORDER BY currency";
constexpr const char* selectOwned = "SELECT item, count FROM owned ORDER BY item";

// A grant is added to what the file holds, inside the write's own transaction, clamped as the game
// clamps: another writer's coins in between are never lost.
constexpr const char* grantSql =
    "INSERT INTO balances (currency, amount) VALUES (?1, MIN(MAX(?2, 0), 2147483647))"
    " ON CONFLICT (currency) DO UPDATE SET amount = MIN(MAX(amount + ?2, 0), 2147483647)";
constexpr const char* setOwnedSql =
    "INSERT INTO owned (item, count) VALUES (?1, ?2) ON CONFLICT (item) DO UPDATE SET count = excluded.count";
constexpr const char* debitSql = "UPDATE balances SET amount = amount - ?2 WHERE currency = ?1";
constexpr const char* balanceSql = "SELECT amount FROM balances WHERE currency = ?1";
constexpr const char* countSql = "SELECT count FROM owned WHERE item = ?1";

std::string ErrorOf(sqlite3* db) {
    if (db == nullptr) return "out of memory";
    std::string reason = sqlite3_errmsg(db);
    const int code = sqlite3_errcode(db) & 0xff;
    const int systemError = sqlite3_system_errno(db);
    if (systemError != 0 &&
        (code == SQLITE_CANTOPEN || code == SQLITE_IOERR || code == SQLITE_FULL || code == SQLITE_PERM)) {
        reason += " (" + std::string(std::strerror(systemError)) + ")";
    }
    return reason;
}

/// Whether the error the last call on `db` failed with may pass by itself: a full disk, an I/O error,
/// a file that could not be opened or was locked. A damaged or foreign file stays what it is.
bool MayPass(sqlite3* db) {
    if (db == nullptr) return true;  // out of memory
    switch (sqlite3_errcode(db) & 0xff) {
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM: return true;
    default: return false;
    }
}

/// Runs one fixed statement to its end; "" on success, else the reason.
std::string Execute(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return ErrorOf(db);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    std::string error = rc == SQLITE_DONE ? "" : ErrorOf(db);
    sqlite3_finalize(statement);
    return error;
}

/// Every text row of a one-column query (the PRAGMA checks answer that way).
std::string QueryTexts(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return ErrorOf(db);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    std::string error = rc == SQLITE_DONE ? "" : ErrorOf(db);
    sqlite3_finalize(statement);
    return error;
}

std::string QueryInteger(sqlite3* db, const char* sql, std::int64_t& value) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return ErrorOf(db);
    std::string error;
    if (sqlite3_step(statement) == SQLITE_ROW) {
        value = sqlite3_column_int64(statement, 0);
    } else {
        error = ErrorOf(db);
    }
    sqlite3_finalize(statement);
    return error;
}

/// Reads a key/value table whole; `out` is only replaced when every row is sound.
std::string LoadTable(sqlite3* db, const char* sql, Entries& out) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return ErrorOf(db);
    Entries loaded;
    std::string error;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (sqlite3_column_type(statement, 0) != SQLITE_TEXT || sqlite3_column_type(statement, 1) != SQLITE_INTEGER) {
            error = "a row holds a value of the wrong type";
            break;
        }
        const std::int64_t value = sqlite3_column_int64(statement, 1);
        if (value < 0 || value > maxValue) {
            error = "a row holds the out-of-range value " + std::to_string(value);
            break;
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        const int length = sqlite3_column_bytes(statement, 0);
        loaded.emplace(std::string(text, static_cast<std::size_t>(length)), static_cast<std::int32_t>(value));
    }
    if (error.empty() && rc != SQLITE_ROW && rc != SQLITE_DONE) error = ErrorOf(db);
    sqlite3_finalize(statement);
    if (error.empty()) out = std::move(loaded);
    return error;
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string all;
    for (const std::string& part : parts) {
        if (!all.empty()) all += "; ";
        all += part;
    }
    return all;
}

/// The first key whose stored value differs from the one the game holds, described; "" when equal.
std::string FirstDifference(std::string_view what, const Entries& stored, const Entries& held) {
    auto describe = [](const Entries& entries, const std::string& key) {
        auto found = entries.find(key);
        return found == entries.end() ? std::string("absent") : std::to_string(found->second);
    };
    for (const auto& [key, value] : stored) {
        auto found = held.find(key);
        if (found == held.end() || found->second != value) {
            return std::string(what) + " \"" + key + "\" is " + std::to_string(value) + " in the file but " +
                   describe(held, key) + " in the game";
        }
    }
    for (const auto& [key, value] : held) {
        if (!stored.contains(key)) {
            return std::string(what) + " \"" + key + "\" is absent from the file but " + std::to_string(value) +
                   " in the game";
        }
    }
    return "";
}

std::string KeyProblem(std::string_view key) {
    if (key.empty()) return "the key is empty";
    if (key.size() > maxKeyLength) return "the key is longer than " + std::to_string(maxKeyLength) + " bytes";
    return "";
}

std::int32_t Lookup(const Entries& entries, std::string_view key) {
    auto found = entries.find(key);
    return found == entries.end() ? 0 : found->second;
}

std::map<std::string, std::int32_t> Copy(const Entries& entries) { return {entries.begin(), entries.end()}; }


/// Why the file's tables are not the wallet's, or "". Anything else in the file (another table, a
/// trigger, a view) means it is not ours, or not only ours, and it is left alone.
std::string SchemaProblem(sqlite3* db, std::int64_t version) {
    std::vector<std::string> objects;
    if (std::string reason = QueryTexts(db,
                                        "SELECT type || ' ' || name FROM sqlite_schema"
                                        " WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY type, name",
                                        objects);
        !reason.empty()) {
        return reason;
    }
    if (version == 0) {
        if (objects.empty()) return "";
        return "it holds " + Joined(objects) + " but no schema version, so it is not a wallet this game made";
    }
    if (objects != std::vector<std::string>{"table balances", "table owned"}) {
        return "its schema version is 1 but it holds " + (objects.empty() ? std::string("nothing") : Joined(objects)) +
               ", not the tables balances and owned alone";
    }
    const struct {
        const char* table;
        const char* columns;
    } expected[] = {{"balances", "currency TEXT 1 1; amount INTEGER 1 0"}, {"owned", "item TEXT 1 1; count INTEGER 1 0"}};
    for (const auto& [table, columns] : expected) {
        std::vector<std::string> found;
        const std::string sql = std::string("SELECT name || ' ' || type || ' ' || \"notnull\" || ' ' || pk"
                                            " FROM pragma_table_info('") + table + "') ORDER BY cid";
        if (std::string reason = QueryTexts(db, sql.c_str(), found); !reason.empty()) return reason;
        if (Joined(found) != columns) {
            return std::string("its table ") + table + " has the columns (" + Joined(found) + "), expected (" + columns +
                   ")";
        }
    }
    return "";
}

/// A purchase refused because what it would be written to cannot take it now.
PurchaseResult NotStored(const std::string& why) {
    return {PurchaseStatus::NotStored, "Not bought: the wallet cannot be saved right now (" + why + "). Nothing was taken."};
}

/// What a purchase of `item` comes to, given the balance and the owned counts it is judged against.
PurchaseResult Judge(const ShopItem& item, std::int64_t held, std::int32_t ownedCount, std::int32_t lowerCount) {
    const std::string name = ShopCatalogue::ItemName(item);
    if (ownedCount > 0) return {PurchaseStatus::AlreadyOwned, "You already own " + name + "."};
    if (const ShopItem* lower = ShopCatalogue::LowerLevel(item); lower != nullptr && lowerCount == 0) {
        return {PurchaseStatus::LowerLevelMissing, "Buy " + ShopCatalogue::ItemName(*lower) + " first."};
    }
    const std::string currency(ShopCatalogue::Currency);
    if (held < item.price) {
        return {PurchaseStatus::NotEnoughCoins, "Not enough " + currency + ": " + std::to_string(item.price) +
                                                    " needed, " + std::to_string(held) + " held."};
    }
    return {PurchaseStatus::Bought, name + " costs " + std::to_string(item.price) + " " + currency + "."};
}

/// One statement with a text key and an optional number; "" or the reason. `value` gets column 0 of a
/// row, if the statement gives one.
std::string RunKeyed(sqlite3* db, const char* sql, std::string_view key, const std::int64_t* number,
                     std::optional<std::int64_t>* value = nullptr) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return ErrorOf(db);
    // Keys are checked against maxKeyLength before they get here, so the length fits an int.
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (number) sqlite3_bind_int64(statement, 2, *number);
    std::string error;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (value) *value = sqlite3_column_int64(statement, 0);
    }
    if (rc != SQLITE_DONE) error = ErrorOf(db);
    sqlite3_finalize(statement);
    return error;
}

std::int32_t Stored(sqlite3* db, const char* sql, std::string_view key, std::string& error) {
    std::optional<std::int64_t> value;
    if (error.empty()) error = RunKeyed(db, sql, key, nullptr, &value);
    return value ? static_cast<std::int32_t>(std::clamp<std::int64_t>(*value, 0, maxValue)) : 0;
}

} // namespace

Wallet::Wallet(engine::Log& log) : log(log), busyTimeout(DefaultBusyTimeout) {}

Wallet::Wallet(engine::Log& log, const std::filesystem::path& dataFolder, std::chrono::milliseconds busyTimeout)
    : log(log), path(dataFolder / FileName), busyTimeout(busyTimeout) {
    // On the worker too: making a new file syncs it, and the game's own thread does no syncs at all.
    OpenOutcome opened;
    worker.Post([&] {
        opened = OpenFile(dataFolder);
        // A file refused is the player's, left as found for the whole run, so the verdict is not
        // taken on one reading: a read the disk fails once comes back from SQLite as a damaged page
        // or even a malformed file. A file that really is damaged or foreign says so twice.
        if (!opened.reason.empty() && !opened.mayPass) {
            CloseDatabase();
            {
                // What the first opening loaded is not the file's until one opening takes it.
                std::lock_guard lock(shared->mutex);
                shared->storedBalances.clear();
                shared->storedOwned.clear();
            }
            opened = OpenFile(dataFolder);
        }
    });
    worker.Wait();
    {
        std::lock_guard lock(shared->mutex);
        Recompute();
        shared->changed = false;
    }
    if (opened.reason.empty()) {
        persistent = true;
        // Coins come soon after: not even the first should have to wake the worker.
        worker.LookIn();
        return;
    }
    CloseDatabase();
    if (opened.mayPass) {
        // The file's wallet still, waiting for its file as for a failed write: every change is kept in
        // order and written once the file opens, a purchase is refused until then.
        persistent = true;
        reportedFailure = true;
        lastFailure = opened.reason;
        shared->failure = opened.reason;
        lastTry = std::chrono::steady_clock::now();
        log.Warn("Wallet: cannot open " + path.string() + ": " + opened.reason +
                  ". This run's coins and items are kept and saved as soon as it opens; until then they are not safe, "
                  "and what it holds is not shown.");
        return;
    }
    openFailed = true;
    log.Warn("Wallet: cannot open " + path.string() + ": " + opened.reason +
              ". Coins and items are kept in memory for this run only; the file is left as it is.");
}

Wallet::~Wallet() {
    if (persistent) {
        if (!Flush()) {
            std::size_t left = 0;
            {
                std::lock_guard lock(shared->mutex);
                left = shared->pending.size();
            }
            log.Warn("Wallet: cannot save to " + path.string() + ": " + lastFailure + ". " + std::to_string(left) +
                      (left == 1 ? " change" : " changes") + " made in this run could not be kept.");
        }
    }
    // Closing checkpoints the write-ahead log into the file, with its syncs: the worker's job too.
    if (persistent) {
        worker.Post([this] { CloseDatabase(); });
        worker.Wait();
    }
    CloseDatabase();
}

Wallet::OpenOutcome Wallet::OpenFile(const std::filesystem::path& dataFolder) {
    // A failure of SQLite's own may pass (a full disk, a lock); one the file's contents give does not.
    const auto failed = [&](std::string reason) { return OpenOutcome{std::move(reason), MayPass(db)}; };
    const auto refused = [](std::string reason) { return OpenOutcome{std::move(reason), false}; };
    std::error_code error;
    std::filesystem::create_directories(dataFolder, error);
    // No path here: the reason goes into a purchase's refusal on screen too, and the log names the file.
    if (error) return {"its folder cannot be made: " + error.message(), true};

    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        return failed(ErrorOf(db));
    }
    sqlite3_busy_timeout(db, static_cast<int>(std::clamp<std::int64_t>(busyTimeout.count(), 0, INT_MAX)));

    // Nothing may write to the file before it has proved readable and sound: a damaged file is the
    // player's and stays exactly as found.
    std::int64_t version = 0;
    if (std::string reason = QueryInteger(db, "PRAGMA user_version", version); !reason.empty()) return failed(reason);
    if (version < 0 || version > SchemaVersion) {
        return refused("its schema version " + std::to_string(version) + " is not one this game knows (" +
                       std::to_string(SchemaVersion) + " or older)");
    }
    std::vector<std::string> check;
    if (std::string reason = QueryTexts(db, "PRAGMA quick_check", check); !reason.empty()) return failed(reason);
    if (check != std::vector<std::string>{"ok"}) return refused("the file is damaged (" + Joined(check) + ")");
    // A file with tables is never made afresh, and tables that are not ours are never written.
    if (std::string reason = SchemaProblem(db, version); !reason.empty()) return refused(reason);

    const bool readOnly = sqlite3_db_readonly(db, "main") == 1;
    if (readOnly) {
        // SQLite opens a file for reading alone whenever it cannot open it for writing, whatever the
        // reason: only a file the player may not write is read-only; any other failure may pass.
        const int probe = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        const int why = probe < 0 ? errno : 0;
        if (probe >= 0) ::close(probe);
        if (why != EACCES && why != EPERM && why != EROFS) {
            return {"it could not be opened for writing" + (why ? " (" + std::string(std::strerror(why)) + ")" : ""),
                    true};
        }
    }
    if (!readOnly) {
        // Synced at every commit, so a kill or a power cut at any moment keeps the last commit whole.
        // With a worker, a write-ahead log: one sync a commit, off the frame. Without one, the writes
        // happen in the caller's turn, in place, with a rollback journal.
        const char* journal =
            engine::BackgroundQueue::threaded ? "PRAGMA journal_mode = WAL" : "PRAGMA journal_mode = DELETE";
        for (const char* setting : {journal, "PRAGMA synchronous = FULL"}) {
            if (std::string reason = Execute(db, setting); !reason.empty()) return failed(reason);
        }
        if (version == 0) {
            std::string reason;
            for (const char* step : {"BEGIN IMMEDIATE", createBalances, createOwned, setSchemaVersion, "COMMIT"}) {
                reason = Execute(db, step);
                if (!reason.empty()) break;
            }
            if (!reason.empty()) {
                OpenOutcome outcome = failed(reason);
                if (sqlite3_get_autocommit(db) == 0) Execute(db, "ROLLBACK");
                return outcome;
            }
        }
    }
    if (version > 0) {
        // Both tables are loaded before either is kept, so a half-read file leaves the game empty-handed
        // rather than with a mix.
        Entries loadedBalances;
        Entries loadedOwned;
        for (auto [sql, into] : {std::pair{selectBalances, &loadedBalances}, std::pair{selectOwned, &loadedOwned}}) {
            if (std::string reason = LoadTable(db, sql, *into); !reason.empty()) {
                return MayPass(db) ? failed(reason) : refused("the file is damaged (" + reason + ")");
            }
        }
        std::lock_guard lock(shared->mutex);
        shared->storedBalances = std::move(loadedBalances);
        shared->storedOwned = std::move(loadedOwned);
        shared->changed = true;
    }
    // Its contents are loaded, so the player still sees them this run.
    if (readOnly) return refused("the file is read-only");
    return {};
}

void Wallet::WriteOnWorker() {
    if (db == nullptr) {
        // The file could not be opened yet: try again, and write nothing until it opens.
        const OpenOutcome opened = OpenFile(path.parent_path());
        if (!opened.reason.empty()) CloseDatabase();
        std::lock_guard lock(shared->mutex);
        shared->changed = true;
        if (!opened.reason.empty()) {
            Failed(*shared, opened.reason);
            return;
        }
        shared->failure.clear();
    }
    WriteOut(db, *shared);
}

void Wallet::Failed(Shared& shared, const std::string& error) {
    shared.failure = error;
    // A purchase is never left pending: it is refused now and the player is told so.
    for (auto it = shared.pending.begin(); it != shared.pending.end();) {
        if (it->kind == Kind::Buy) {
            shared.purchases[it->id] = NotStored(error);
            it = shared.pending.erase(it);
        } else {
            ++it;
        }
    }
}

void Wallet::CloseDatabase() {
    sqlite3_close_v2(db);
    db = nullptr;
}

void Wallet::WriteOut(sqlite3* db, Shared& shared) {
    std::vector<Change> batch;
    {
        std::lock_guard lock(shared.mutex);
        batch.assign(shared.pending.begin(), shared.pending.end());
        if (batch.empty() && shared.failure.empty()) return;
    }
    if (batch.empty()) {
        // Nothing to write, yet a failure stands: that of a purchase it refused. With nothing left to
        // write that would clear it, it stood until the next coin (the notice up, the store's refusal
        // standing), so the file is tried with a write that changes nothing: the schema's own number.
        // The write lock alone would not do, as a full disk grants it and then takes no bytes.
        std::string error = Execute(db, "BEGIN IMMEDIATE");
        if (error.empty()) error = Execute(db, setSchemaVersion);
        if (error.empty()) error = Execute(db, "COMMIT");
        if (!error.empty() && !sqlite3_get_autocommit(db)) Execute(db, "ROLLBACK");
        std::lock_guard lock(shared.mutex);
        shared.changed = true;
        if (error.empty()) shared.failure.clear();
        else shared.failure = error;
        return;
    }

    std::string error = Execute(db, "BEGIN IMMEDIATE");
    std::map<std::uint64_t, PurchaseResult> answers;
    std::set<std::string, std::less<>> balanceKeys;
    std::set<std::string, std::less<>> ownedKeys;
    for (const Change& change : batch) {
        if (!error.empty()) break;
        const std::int64_t value = change.value;
        switch (change.kind) {
        case Kind::Grant:
            error = RunKeyed(db, grantSql, change.key, &value);
            balanceKeys.insert(change.key);
            break;
        case Kind::SetOwned:
            error = RunKeyed(db, setOwnedSql, change.key, &value);
            ownedKeys.insert(change.key);
            break;
        case Kind::Buy: {
            // Judged again against the file: the game's view may be behind another writer's.
            const std::int32_t held = Stored(db, balanceSql, ShopCatalogue::Currency, error);
            const std::int32_t count = Stored(db, countSql, change.key, error);
            const std::int32_t lower = change.lowerLevel.empty() ? 1 : Stored(db, countSql, change.lowerLevel, error);
            const ShopItem* item = ShopCatalogue::Find(change.key);
            if (!error.empty() || item == nullptr) break;
            PurchaseResult answer = Judge(*item, held, count, lower);
            if (answer.Succeeded()) {
                const std::int64_t one = 1;
                error = RunKeyed(db, debitSql, ShopCatalogue::Currency, &value);
                if (error.empty()) error = RunKeyed(db, setOwnedSql, change.key, &one);
                balanceKeys.insert(std::string(ShopCatalogue::Currency));
                ownedKeys.insert(change.key);
            }
            answers[change.id] = std::move(answer);
            break;
        }
        }
    }
    // What the file holds now for every key the batch touched, read inside the same transaction.
    Entries storedBalances;
    Entries storedOwned;
    for (const std::string& key : balanceKeys) storedBalances[key] = Stored(db, balanceSql, key, error);
    for (const std::string& key : ownedKeys) storedOwned[key] = Stored(db, countSql, key, error);
    if (error.empty()) error = Execute(db, "COMMIT");
    if (!error.empty() && sqlite3_get_autocommit(db) == 0) Execute(db, "ROLLBACK");

    std::lock_guard lock(shared.mutex);
    shared.changed = true;
    if (!error.empty()) {
        Failed(shared, error);
        return;
    }
    shared.failure.clear();
    // New changes only ever join at the back, so the batch is still the front of the queue.
    shared.pending.erase(shared.pending.begin(), shared.pending.begin() + static_cast<std::ptrdiff_t>(batch.size()));
    for (auto& [key, value] : storedBalances) shared.storedBalances[key] = value;
    for (auto& [key, value] : storedOwned) shared.storedOwned[key] = value;
    for (auto& [id, answer] : answers) shared.purchases[id] = std::move(answer);
}

void Wallet::Queue(Change change) {
    const bool grant = change.kind == Kind::Grant;
    change.id = nextId++;
    {
        std::lock_guard lock(shared->mutex);
        shared->pending.push_back(std::move(change));
    }
    lastTry = std::chrono::steady_clock::now();
    // A coin is granted in the middle of a frame: the worker picks it up on its own look, without
    // being woken for it, and coins close together go to the file in one commit.
    auto write = [this] { WriteOnWorker(); };
    if (grant) worker.PostUnhurried(std::move(write));
    else worker.Post(std::move(write));
}

void Wallet::Recompute() const {
    // Called with the mutex held: the file's values, then every change still on its way.
    balances = shared->storedBalances;
    owned = shared->storedOwned;
    for (const Change& change : shared->pending) {
        switch (change.kind) {
        case Kind::Grant: {
            auto& held = balances[change.key];
            held = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{held} + change.value, 0, maxValue));
            break;
        }
        case Kind::SetOwned: owned[change.key] = change.value; break;
        case Kind::Buy:
            balances[std::string(ShopCatalogue::Currency)] -= change.value;
            owned[change.key] = 1;
            break;
        }
    }
}

void Wallet::TakeResults() const {
    if (!persistent || !shared->changed.load(std::memory_order_acquire)) return;
    std::string failure;
    {
        std::lock_guard lock(shared->mutex);
        if (!shared->changed.exchange(false)) return;
        failure = shared->failure;
        Recompute();
    }
    if (!failure.empty() && !reportedFailure) {
        reportedFailure = true;
        log.Warn("Wallet: cannot save to " + path.string() + ": " + failure +
                  ". Coins and items are kept and saved as soon as the file can be written; until then they are "
                  "not safe.");
    } else if (failure.empty() && reportedFailure) {
        reportedFailure = false;
        log.Write("Wallet: saving to " + path.string() + " again; every change made meanwhile is kept.");
    }
    lastFailure = failure;
}

void Wallet::Poll() {
    TakeResults();
    if (!persistent || lastFailure.empty()) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastTry < RetryInterval || worker.IsBusy()) return;
    lastTry = now;
    worker.Post([this] { WriteOnWorker(); });
}

bool Wallet::Flush() {
    if (!persistent) return true;
    // One more try for whatever a failed write left pending; nothing to do when all is written.
    lastTry = std::chrono::steady_clock::now();
    worker.Post([this] { WriteOnWorker(); });
    worker.Wait();
    TakeResults();
    std::lock_guard lock(shared->mutex);
    return shared->pending.empty();
}

bool Wallet::IsKeeping() const {
    if (path.empty()) return true;
    if (!persistent) return false;
    if (outerStoreFailure && !outerStoreFailure().empty()) return false;
    TakeResults();
    return lastFailure.empty();
}

std::int32_t Wallet::GetBalance(std::string_view currency) const {
    TakeResults();
    return Lookup(balances, currency);
}

std::int32_t Wallet::IncreaseBalance(std::string_view currency, std::int32_t amount) {
    if (std::string problem = KeyProblem(currency); !problem.empty()) {
        log.Warn("Wallet: refused to change the balance of a currency: " + problem + ".");
        return 0;
    }
    TakeResults();
    const auto next =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{Lookup(balances, currency)} + amount, 0, maxValue));
    if (auto found = balances.find(currency); found != balances.end()) {
        found->second = next;
    } else {
        balances.emplace(std::string(currency), next);
    }
    if (persistent) Queue({0, Kind::Grant, std::string(currency), amount, {}});
    return next;
}

std::int32_t Wallet::GetOwnedCount(std::string_view item) const {
    TakeResults();
    return Lookup(owned, item);
}

void Wallet::SetOwnedCount(std::string_view item, std::int32_t count) {
    if (std::string problem = KeyProblem(item); !problem.empty()) {
        log.Warn("Wallet: refused to change the owned count of an item: " + problem + ".");
        return;
    }
    TakeResults();
    count = std::max(count, 0);
    if (auto found = owned.find(item); found != owned.end()) {
        found->second = count;
    } else {
        owned.emplace(std::string(item), count);
    }
    if (persistent) Queue({0, Kind::SetOwned, std::string(item), count, {}});
}

std::map<std::string, std::int32_t> Wallet::GetBalances() const {
    TakeResults();
    return Copy(balances);
}

std::map<std::string, std::int32_t> Wallet::GetOwnedCounts() const {
    TakeResults();
    return Copy(owned);
}

PurchaseResult Wallet::CheckPurchase(std::string_view itemKey) const {
    const ShopItem* item = ShopCatalogue::Find(itemKey);
    if (item == nullptr) return {PurchaseStatus::UnknownItem, "That item is not sold in the shop."};
    const ShopItem* lower = ShopCatalogue::LowerLevel(*item);
    return Judge(*item, GetBalance(ShopCatalogue::Currency), GetOwnedCount(item->key),
                 lower ? GetOwnedCount(lower->key) : 1);
}

PurchaseResult Wallet::Purchase(std::string_view itemKey) {
    PurchaseResult result = CheckPurchase(itemKey);
    if (!result.Succeeded()) return result;
    const ShopItem& item = *ShopCatalogue::Find(itemKey);
    const ShopItem* lower = ShopCatalogue::LowerLevel(item);
    if (persistent && outerStoreFailure) {
        if (const std::string failure = outerStoreFailure(); !failure.empty())
            return NotStored(failure);
    }
    if (persistent) {
        const std::uint64_t id = nextId;
        Queue({0, Kind::Buy, std::string(item.key), item.price, lower ? std::string(lower->key) : std::string()});
        // The one call that waits for the disk: "Bought" is said only of a purchase in the file.
        worker.Wait();
        TakeResults();
        std::lock_guard lock(shared->mutex);
        auto answer = shared->purchases.find(id);
        if (answer == shared->purchases.end()) return {PurchaseStatus::NotStored, "Not bought. Nothing was taken."};
        result = std::move(answer->second);
        shared->purchases.erase(answer);
        if (!result.Succeeded()) return result;
    } else {
        balances[std::string(ShopCatalogue::Currency)] -= item.price;
        owned[std::string(item.key)] = 1;
    }
    result.message = "Bought " + ShopCatalogue::ItemName(item) + " for " + std::to_string(item.price) + " " +
                     std::string(ShopCatalogue::Currency);
    // A wallet whose file cannot be used keeps the purchase for this run only, and says so.
    result.message += openFailed ? ", for this run only: the wallet's file cannot be used." : ".";
    return result;
}

std::string Wallet::CheckIntegrity() {
    // Without a database the game's own maps are the whole truth; there is nothing to disagree with.
    if (!persistent) return "ok";
    Flush();  // the worker is idle from here until the next change, so the file may be read here
    if (db == nullptr) return "the file is not open (" + lastFailure + ")";
    std::vector<std::string> problems;
    std::vector<std::string> check;
    if (std::string reason = QueryTexts(db, "PRAGMA integrity_check", check); !reason.empty()) {
        problems.push_back("integrity check failed to run (" + reason + ")");
    } else if (check != std::vector<std::string>{"ok"}) {
        problems.push_back("integrity check: " + Joined(check));
    }
    std::int64_t version = 0;
    if (std::string reason = QueryInteger(db, "PRAGMA user_version", version); !reason.empty()) {
        problems.push_back("schema version unreadable (" + reason + ")");
    } else if (version != SchemaVersion) {
        problems.push_back("schema version is " + std::to_string(version) + ", expected " +
                           std::to_string(SchemaVersion));
    }
    const struct {
        const char* what;
        const char* sql;
        const Entries& held;
    } tables[] = {{"balance of", selectBalances, balances}, {"owned count of", selectOwned, owned}};
    for (const auto& table : tables) {
        Entries stored;
        if (std::string reason = LoadTable(db, table.sql, stored); !reason.empty()) {
            problems.push_back(std::string(table.what) + ": " + reason);
        } else if (std::string difference = FirstDifference(table.what, stored, table.held); !difference.empty()) {
            problems.push_back(difference);
        }
    }
    return problems.empty() ? "ok" : Joined(problems);
}

} // namespace services
