#pragma once
// Small helpers around an SQLite database file shared by the save store and its recovery: the files that
// belong to it, how to name it to SQLite, and what an SQLite failure says about the file.
#include <filesystem>
#include <string>

#include "engine/storage/key_value_store.h"

struct sqlite3;

namespace Engine::SqliteFile {

// The file SQLite keeps beside the database: "-wal", "-shm" or "-journal".
std::filesystem::path Companion(const std::filesystem::path& database, const char* suffix);
inline constexpr const char* COMPANIONS[] = {"-wal", "-shm", "-journal"};

// A "file:" URI for sqlite3_open_v2 with SQLITE_OPEN_URI; `mode` is appended as "?mode=<mode>" when not
// empty ("ro", "ro&immutable=1").
std::string Uri(const std::filesystem::path& database, const std::string& mode);

// Damaged for results that say the file itself is broken (not a database, a damaged page), else
// Unavailable.
StorageError::Kind KindOf(int sqliteResult);

// Runs PRAGMA quick_check. Empty problem when the file is sound; else the first problem, Damaged, or the
// error that stopped the check with its kind.
struct CheckResult {
    std::string problem;
    StorageError::Kind kind = StorageError::Kind::Damaged;
};
CheckResult QuickCheck(sqlite3* db);

}  // namespace Engine::SqliteFile
