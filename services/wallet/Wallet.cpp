#include "services/wallet/Wallet.hpp"

#include "engine/core/Log.hpp"
#include "services/wallet/ShopCatalogue.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <limits>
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

} // namespace

Wallet::Wallet(engine::Log& log) : log(log), busyTimeout(DefaultBusyTimeout) { OpenMemory(); }

Wallet::Wallet(engine::Log& log, const std::filesystem::path& dataFolder, std::chrono::milliseconds busyTimeout)
    : log(log), path(dataFolder / FileName), busyTimeout(busyTimeout) {
    std::string reason = OpenFile(dataFolder);
    if (!reason.empty()) FallBackToMemory("cannot open", reason);
}

Wallet::~Wallet() { CloseDatabase(); }

std::string Wallet::OpenFile(const std::filesystem::path& dataFolder) {
    std::error_code error;
    std::filesystem::create_directories(dataFolder, error);
    if (error) return "cannot create the folder " + dataFolder.string() + " (" + error.message() + ")";

    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        return ErrorOf(db);
    }
    sqlite3_busy_timeout(db, static_cast<int>(std::clamp<std::int64_t>(busyTimeout.count(), 0, INT_MAX)));

    // Nothing may write to the file before it has proved readable and sound: a damaged file is the
    // player's and stays exactly as found.
    std::int64_t version = 0;
    if (std::string reason = QueryInteger(db, "PRAGMA user_version", version); !reason.empty()) return reason;
    if (version < 0 || version > SchemaVersion) {
        return "its schema version " + std::to_string(version) + " is not one this game knows (" +
               std::to_string(SchemaVersion) + " or older)";
    }
    std::vector<std::string> check;
    if (std::string reason = QueryTexts(db, "PRAGMA quick_check", check); !reason.empty()) return reason;
    if (check != std::vector<std::string>{"ok"}) return "the file is damaged (" + Joined(check) + ")";

    const bool readOnly = sqlite3_db_readonly(db, "main") == 1;
    if (!readOnly) {
        // A rollback journal synced at every commit: a kill at any moment leaves the last commit whole.
        for (const char* setting : {"PRAGMA journal_mode = DELETE", "PRAGMA synchronous = FULL"}) {
            if (std::string reason = Execute(db, setting); !reason.empty()) return reason;
        }
        if (version == 0) {
            std::string reason;
            for (const char* step : {"BEGIN IMMEDIATE", createBalances, createOwned, setSchemaVersion, "COMMIT"}) {
                reason = Execute(db, step);
                if (!reason.empty()) break;
            }
            if (!reason.empty()) {
                if (sqlite3_get_autocommit(db) == 0) Execute(db, "ROLLBACK");
                return reason;
            }
        }
    }
    if (version > 0) {
        // Both tables are loaded before either is kept, so a half-read file leaves the game empty-handed
        // rather than with a mix.
        Entries loadedBalances;
        Entries loadedOwned;
        if (std::string reason = LoadTable(db, selectBalances, loadedBalances); !reason.empty()) {
            return "the file is damaged (" + reason + ")";
        }
        if (std::string reason = LoadTable(db, selectOwned, loadedOwned); !reason.empty()) {
            return "the file is damaged (" + reason + ")";
        }
        balances = std::move(loadedBalances);
        owned = std::move(loadedOwned);
    }
    // Its contents are loaded, so the player still sees them this run.
    if (readOnly) return "the file is read-only";

    if (std::string reason = PrepareConnection(); !reason.empty()) return reason;
    persistent = true;
    return "";
}

std::string Wallet::PrepareConnection() {
    const struct {
        sqlite3_stmt** statement;
        const char* sql;
    } statements[] = {
        {&beginStatement, "BEGIN IMMEDIATE"},
        {&commitStatement, "COMMIT"},
        {&rollbackStatement, "ROLLBACK"},
        {&upsertBalanceStatement,
         "INSERT INTO balances (currency, amount) VALUES (?1, ?2)"
         " ON CONFLICT (currency) DO UPDATE SET amount = excluded.amount"},
        {&upsertOwnedStatement,
         "INSERT INTO owned (item, count) VALUES (?1, ?2) ON CONFLICT (item) DO UPDATE SET count = excluded.count"},
    };
    for (const auto& [statement, sql] : statements) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) != SQLITE_OK) {
            return ErrorOf(db);
        }
    }
    return "";
}

std::string Wallet::Persist(std::span<const Change> changes) {
    std::string error;
    auto run = [&](sqlite3_stmt* statement) {
        const int rc = sqlite3_step(statement);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) error = ErrorOf(db);
        sqlite3_reset(statement);
        return error.empty();
    };
    if (!run(beginStatement)) return error;
    bool stepped = true;
    for (const Change& change : changes) {
        sqlite3_stmt* statement = change.table == Table::Balances ? upsertBalanceStatement : upsertOwnedStatement;
        // Keys are checked against maxKeyLength before they get here, so the length fits an int.
        sqlite3_bind_text(statement, 1, change.key.data(), static_cast<int>(change.key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(statement, 2, change.value);
        stepped = run(statement);
        sqlite3_clear_bindings(statement);
        if (!stepped) break;
    }
    if (stepped && run(commitStatement)) return "";
    if (sqlite3_get_autocommit(db) == 0) {
        const std::string cause = error;
        run(rollbackStatement);
        error = cause;
    }
    return error;
}

void Wallet::Apply(std::span<const Change> changes) {
    if (db != nullptr) {
        std::string error = Persist(changes);
        if (!error.empty() && persistent) {
            FallBackToMemory("cannot save to", error);
            error = db != nullptr ? Persist(changes) : "";
        }
        if (!error.empty()) {
            log.Write("Wallet: the in-memory database refused a change (" + error +
                      "); the wallet keeps it without a database for this run.");
            CloseDatabase();
        }
    }
    for (const Change& change : changes) {
        Entries& entries = change.table == Table::Balances ? balances : owned;
        auto found = entries.find(change.key);
        if (found == entries.end()) {
            entries.emplace(std::string(change.key), change.value);
        } else {
            found->second = change.value;
        }
    }
}

void Wallet::FallBackToMemory(std::string_view what, const std::string& reason) {
    CloseDatabase();
    persistent = false;
    log.Write("Wallet: " + std::string(what) + " " + path.string() + ": " + reason +
              ". Coins and items are kept in memory for this run only; the file is left as it is.");
    OpenMemory();
}

void Wallet::OpenMemory() {
    std::string reason;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        reason = ErrorOf(db);
    }
    for (const char* step : {createBalances, createOwned, setSchemaVersion}) {
        if (reason.empty()) reason = Execute(db, step);
    }
    if (reason.empty()) reason = PrepareConnection();
    if (reason.empty()) {
        // Whatever the game already holds (a save that just failed) carries over.
        std::vector<Change> seed;
        for (const auto& [key, value] : balances) seed.push_back({Table::Balances, key, value});
        for (const auto& [key, value] : owned) seed.push_back({Table::Owned, key, value});
        reason = Persist(seed);
    }
    if (!reason.empty()) {
        log.Write("Wallet: cannot set up an in-memory database (" + reason +
                  "); the wallet keeps its state without a database for this run.");
        CloseDatabase();
    }
}

void Wallet::CloseDatabase() {
    for (sqlite3_stmt** statement : {&beginStatement, &commitStatement, &rollbackStatement, &upsertBalanceStatement,
                                     &upsertOwnedStatement}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close_v2(db);
    db = nullptr;
}

std::int32_t Wallet::GetBalance(std::string_view currency) const { return Lookup(balances, currency); }

std::int32_t Wallet::IncreaseBalance(std::string_view currency, std::int32_t amount) {
    if (std::string problem = KeyProblem(currency); !problem.empty()) {
        log.Write("Wallet: refused to change the balance of a currency: " + problem + ".");
        return 0;
    }
    const std::int64_t next = std::clamp<std::int64_t>(std::int64_t{GetBalance(currency)} + amount, 0, maxValue);
    const Change change{Table::Balances, currency, static_cast<std::int32_t>(next)};
    Apply({&change, 1});
    return change.value;
}

std::int32_t Wallet::GetOwnedCount(std::string_view item) const { return Lookup(owned, item); }

void Wallet::SetOwnedCount(std::string_view item, std::int32_t count) {
    if (std::string problem = KeyProblem(item); !problem.empty()) {
        log.Write("Wallet: refused to change the owned count of an item: " + problem + ".");
        return;
    }
    const Change change{Table::Owned, item, std::max(count, 0)};
    Apply({&change, 1});
}

std::map<std::string, std::int32_t> Wallet::GetBalances() const { return Copy(balances); }

std::map<std::string, std::int32_t> Wallet::GetOwnedCounts() const { return Copy(owned); }

PurchaseResult Wallet::CheckPurchase(std::string_view itemKey) const {
    const ShopItem* item = ShopCatalogue::Find(itemKey);
    if (item == nullptr) return {PurchaseStatus::UnknownItem, "That item is not sold in the shop."};
    const std::string name = ShopCatalogue::ItemName(*item);
    if (GetOwnedCount(item->key) > 0) return {PurchaseStatus::AlreadyOwned, "You already own " + name + "."};
    if (const ShopItem* lower = ShopCatalogue::LowerLevel(*item); lower != nullptr && GetOwnedCount(lower->key) == 0) {
        return {PurchaseStatus::LowerLevelMissing, "Buy " + ShopCatalogue::ItemName(*lower) + " first."};
    }
    const std::int32_t held = GetBalance(ShopCatalogue::Currency);
    const std::string currency(ShopCatalogue::Currency);
    if (held < item->price) {
        return {PurchaseStatus::NotEnoughCoins, "Not enough " + currency + ": " + std::to_string(item->price) +
                                                    " needed, " + std::to_string(held) + " held."};
    }
    return {PurchaseStatus::Bought, name + " costs " + std::to_string(item->price) + " " + currency + "."};
}

PurchaseResult Wallet::Purchase(std::string_view itemKey) {
    PurchaseResult result = CheckPurchase(itemKey);
    if (!result.Succeeded()) return result;
    const ShopItem& item = *ShopCatalogue::Find(itemKey);
    const Change changes[] = {
        {Table::Balances, ShopCatalogue::Currency, GetBalance(ShopCatalogue::Currency) - item.price},
        {Table::Owned, item.key, 1},
    };
    Apply(changes);
    result.message = "Bought " + ShopCatalogue::ItemName(item) + " for " + std::to_string(item.price) + " " +
                     std::string(ShopCatalogue::Currency) + ".";
    return result;
}

std::string Wallet::CheckIntegrity() const {
    // Without a database the game's own maps are the whole truth; there is nothing to disagree with.
    if (db == nullptr) return "ok";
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
