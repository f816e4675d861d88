#pragma once
// Helpers shared by the wallet's test files: a private folder per test and raw file access.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "tests/support/TempFolder.hpp"

namespace walletTest {

/// A folder of the test's own, and the wallet's file in it.
class TempFolder : public testing_support::TempFolder {
public:
    TempFolder() : testing_support::TempFolder("juggle-wallet") {}
    std::filesystem::path File() const { return Path() / "wallet.db"; }
};

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

using RawConnection = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

/// A second connection to the file, as another process would hold it; closed on destruction.
inline RawConnection OpenRaw(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    return RawConnection(db, &sqlite3_close);
}

inline void ExecRaw(sqlite3* db, const char* sql) {
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << sql << ": " << (error ? error : "");
    sqlite3_free(error);
}

/// The stored integer of a one-value query, or -1 when there is no row.
inline long long QueryRaw(sqlite3* db, const char* sql, const std::string& key) {
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    long long value = -1;
    if (sqlite3_step(statement) == SQLITE_ROW) value = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return value;
}

inline long long StoredBalance(sqlite3* db, const std::string& currency) {
    return QueryRaw(db, "SELECT amount FROM balances WHERE currency = ?1", currency);
}

inline long long StoredCount(sqlite3* db, const std::string& item) {
    return QueryRaw(db, "SELECT count FROM owned WHERE item = ?1", item);
}

} // namespace walletTest
