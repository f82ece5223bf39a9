/*
 * Gives the storage code its SQLite helpers: names of side files, URIs for opening, a quick
 * integrity check and the sorting of result codes into damaged or unavailable. QuickCheck() uses
 * KindOf() when SQLite itself fails; an empty problem in its result means that the file passed.
 */
#include "engine/storage/sqlite_file.h"

#include <sqlite3.h>

namespace Engine::SqliteFile {

std::filesystem::path Companion(const std::filesystem::path& database, const char* suffix) {
    return std::filesystem::path(database.string() + suffix);
}

std::string Uri(const std::filesystem::path& database, const std::string& mode) {
    // Every byte outside the unreserved set and '/' is escaped, so '?', '#' and '%' in folder names stay
    // part of the path.
    static const char* HEX = "0123456789ABCDEF";
    std::string uri = "file:";
    // A space, 0x20, becomes "%20". The unsigned type keeps bytes from 0x80 up from giving a
    // negative index into HEX.
    for (unsigned char c : std::filesystem::absolute(database).string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                           c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += HEX[c >> 4];
            uri += HEX[c & 15];
        }
    }
    if (!mode.empty()) uri += "?mode=" + mode;
    return uri;
}

StorageError::Kind KindOf(int sqliteResult) {
    // Extended codes keep the primary one in the low byte: 779, a corrupt index, gives 11, which
    // is SQLITE_CORRUPT.
    const int primary = sqliteResult & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? StorageError::Kind::Damaged
                                                                 : StorageError::Kind::Unavailable;
}

CheckResult QuickCheck(sqlite3* db) {
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &check, nullptr) != SQLITE_OK) {
        sqlite3_finalize(check);
        return {sqlite3_errmsg(db), KindOf(sqlite3_errcode(db))};
    }
    CheckResult result;
    if (sqlite3_step(check) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        result.problem = text ? text : "unreadable check result";
        if (result.problem == "ok") result.problem.clear();
        // One line for the log and the terminal: "*** in database main ***\nOn tree page 2 cell 0: ...".
        const std::string banner = "*** in database main ***";
        if (result.problem.rfind(banner, 0) == 0) result.problem.erase(0, banner.size());
        for (char& c : result.problem) {
            if (c == '\n' || c == '\r') c = ' ';
        }
        // The newline after the banner is a space by now, so it is trimmed too. After "ok" the
        // text is empty and nothing is erased.
        result.problem.erase(0, result.problem.find_first_not_of(' '));
    } else {
        // Taken before the statement is finalized, while this error is still the latest.
        result = {sqlite3_errmsg(db), KindOf(sqlite3_errcode(db))};
    }
    sqlite3_finalize(check);
    return result;
}

}  // namespace Engine::SqliteFile
