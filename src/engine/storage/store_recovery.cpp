#include "engine/storage/store_recovery.h"

#include <sqlite3.h>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <cstdlib>

#include "engine/storage/key_value_store.h"
#include "engine/storage/sqlite_file.h"
#include "engine/time/clock.h"

namespace Engine::StoreRecovery {
namespace {

namespace fs = std::filesystem;

// "20261222-093000": sorts by time and is a plain file name everywhere.
std::string Stamp() {
    const DateTime now = Clock::Now();
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", now.Year(), now.Month(), now.Day(), now.Hour(),
                  now.Minute(), now.Second());
    return text;
}

bool AnyExists(const fs::path& database) {
    std::error_code ec;
    if (fs::symlink_status(database, ec).type() != fs::file_type::not_found) return true;
    for (const char* suffix : SqliteFile::COMPANIONS) {
        if (fs::symlink_status(SqliteFile::Companion(database, suffix), ec).type() != fs::file_type::not_found) {
            return true;
        }
    }
    return false;
}

// A temporary folder holding a copy of the damaged file and its log, removed again when done.
class SalvageCopy {
public:
    explicit SalvageCopy(const fs::path& damaged) {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "twinroll-salvage-XXXXXX").string();
        if (ec || !mkdtemp(pattern.data())) return;
        _folder = pattern;
        const fs::path copy = _folder / "save.db";
        if (!fs::copy_file(damaged, copy, ec)) return;
        const fs::path log = SqliteFile::Companion(damaged, "-wal");
        if (fs::exists(log, ec) && !fs::copy_file(log, SqliteFile::Companion(copy, "-wal"), ec)) return;
        _copy = copy;
    }
    ~SalvageCopy() {
        std::error_code ec;
        if (!_folder.empty()) fs::remove_all(_folder, ec);
    }
    const fs::path& Path() const { return _copy; }

private:
    fs::path _folder;
    fs::path _copy;
};

// Reads the rows of one table in rowid order. When a step fails (a damaged page), the rows after the last good
// one are looked up one rowid at a time until one reads again, and the scan goes on from there.
std::vector<std::pair<std::string, std::string>> ReadRows(sqlite3* db, const std::string& table) {
    constexpr int64_t PROBE_AHEAD = 4096;
    std::vector<std::pair<std::string, std::string>> rows;
    const std::string quoted = "\"" + table + "\"";
    sqlite3_stmt* scan = nullptr;
    sqlite3_stmt* one = nullptr;
    const std::string scanSql = "SELECT rowid, key, value FROM " + quoted + " WHERE rowid > ?1 ORDER BY rowid";
    const std::string oneSql = "SELECT rowid, key, value FROM " + quoted + " WHERE rowid = ?1";
    if (sqlite3_prepare_v2(db, scanSql.c_str(), -1, &scan, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, oneSql.c_str(), -1, &one, nullptr) != SQLITE_OK) {
        spdlog::warn("salvage: table '{}' cannot be read: {}", table, sqlite3_errmsg(db));
        sqlite3_finalize(scan);
        sqlite3_finalize(one);
        return rows;
    }
    auto take = [&rows](sqlite3_stmt* s) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
        if (key && value) {
            rows.emplace_back(std::string(key, static_cast<size_t>(sqlite3_column_bytes(s, 1))),
                              std::string(value, static_cast<size_t>(sqlite3_column_bytes(s, 2))));
        }
        return sqlite3_column_int64(s, 0);
    };
    int64_t last = 0;
    int skipped = 0;
    for (;;) {
        sqlite3_reset(scan);
        sqlite3_bind_int64(scan, 1, last);
        int rc = 0;
        while ((rc = sqlite3_step(scan)) == SQLITE_ROW) last = take(scan);
        if (rc == SQLITE_DONE) break;
        bool found = false;
        for (int64_t rowid = last + 1; rowid <= last + PROBE_AHEAD && !found; ++rowid) {
            sqlite3_reset(one);
            sqlite3_bind_int64(one, 1, rowid);
            if (sqlite3_step(one) == SQLITE_ROW) {
                last = take(one);
                found = true;
            }
        }
        ++skipped;
        if (!found) break;
    }
    if (skipped > 0) spdlog::warn("salvage: table '{}': stepped over {} damaged part(s)", table, skipped);
    sqlite3_finalize(scan);
    sqlite3_finalize(one);
    return rows;
}

}  // namespace

fs::path MoveAside(const fs::path& database) {
    const std::string base = database.string() + ".damaged-" + Stamp();
    fs::path aside = base;
    for (int n = 2; AnyExists(aside); ++n) aside = base + "-" + std::to_string(n);
    std::error_code ec;
    // The log first: were the rename of the database to fail after it, a fresh store would not pick it up.
    for (const char* suffix : SqliteFile::COMPANIONS) {
        const fs::path companion = SqliteFile::Companion(database, suffix);
        if (fs::symlink_status(companion, ec).type() == fs::file_type::not_found) continue;
        fs::rename(companion, SqliteFile::Companion(aside, suffix), ec);
        if (ec) {
            throw StorageError("the damaged save store '" + database.string() + "' cannot be moved aside: " +
                               companion.string() + ": " + ec.message());
        }
    }
    fs::rename(database, aside, ec);
    if (ec) {
        throw StorageError("the damaged save store '" + database.string() + "' cannot be moved aside: " +
                           ec.message());
    }
    return aside;
}

std::map<std::string, std::vector<std::pair<std::string, std::string>>> Salvage(
    const fs::path& damaged, const std::vector<std::string>& tables) {
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> found;
    std::error_code ec;
    if (!fs::is_regular_file(damaged, ec) || fs::file_size(damaged, ec) == 0) return found;
    const SalvageCopy copy(damaged);
    // Without a copy (no room), the kept file is read in place, for reading only.
    const fs::path source = copy.Path().empty() ? damaged : copy.Path();
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_URI | (copy.Path().empty() ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
    if (sqlite3_open_v2(SqliteFile::Uri(source, copy.Path().empty() ? "ro" : "").c_str(), &db, flags, nullptr) !=
        SQLITE_OK) {
        spdlog::warn("salvage: '{}' cannot be opened: {}", damaged.string(), db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return found;
    }
    // Nothing may be written back into the damaged file, not even its log.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Lets SQLite read the tables even when the list of tables names pages the file no longer has (a file
    // cut short); it is only read here.
    sqlite3_exec(db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
    for (const std::string& table : tables) {
        auto rows = ReadRows(db, table);
        if (!rows.empty()) found[table] = std::move(rows);
    }
    sqlite3_close(db);
    return found;
}

}  // namespace Engine::StoreRecovery
