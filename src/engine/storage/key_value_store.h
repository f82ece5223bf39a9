#pragma once
// The save store: string values under string keys in an SQLite database, each write one durable
// transaction, so after a crash a value is either the old one or the new one. Storage::Main() is the
// process-wide store the player record lives in.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

// A store that cannot be opened, read or written. The message names the database file.
class StorageError : public std::runtime_error {
public:
    explicit StorageError(const std::string& message) : std::runtime_error(message) {}
};

class KeyValueStore {
public:
    // One change of a batch: a value to store, or std::nullopt to remove the key.
    struct Change {
        std::string key;
        std::optional<std::string> value;
    };

    // Opens (creating when needed, parent folders included) the database at `path` and its table `table`
    // (letters, digits and '_' only; the name comes from code, never from outside). WAL journal,
    // synchronous=FULL. Throws StorageError naming the path when the file cannot be used.
    explicit KeyValueStore(std::filesystem::path path, std::string table = "store");
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    const std::string& Table() const { return _table; }

    // Every read and write throws StorageError when SQLite fails (I/O error, disk full, ...).
    std::optional<std::string> Get(std::string_view key) const;
    bool Has(std::string_view key) const;
    // Inserts or replaces the value, in its own transaction.
    void Set(std::string_view key, std::string_view value);
    // True when the key was there.
    bool Remove(std::string_view key);
    // Keys starting with `prefix` (all keys for an empty one), in byte order.
    std::vector<std::string> Keys(std::string_view prefix = {}) const;
    // Every (key, value) pair of the table, in key order.
    std::vector<std::pair<std::string, std::string>> Entries() const;
    // All changes in one transaction: either all of them land or none does.
    void Apply(const std::vector<Change>& changes);

private:
    sqlite3_stmt* Prepare(const std::string& sql) const;
    [[noreturn]] void Fail(const std::string& what) const;
    void Execute(const char* sql);
    void WriteInTransaction(const std::vector<Change>& changes);

    std::filesystem::path _path;
    std::string _table;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _get = nullptr;
    sqlite3_stmt* _set = nullptr;
    sqlite3_stmt* _remove = nullptr;
    sqlite3_stmt* _keys = nullptr;
    sqlite3_stmt* _entries = nullptr;
};

// The process-wide store of the running game: the player record (table "store") and the stored settings
// (table "settings") in one database file.
namespace Storage {

// Opens DataDir()/save.db on first use unless OpenMain chose another file. Throws StorageError when the file
// cannot be used.
KeyValueStore& Main();
// The settings table of the same database (used by Engine::Settings).
KeyValueStore& SettingsTable();
// Points the process at another database file (tests, --data-dir). Saves pending settings of the previous one
// first. Throws StorageError when the new file cannot be used; the previous store is closed either way.
void OpenMain(const std::filesystem::path& path);
// Saves pending settings and closes the database; the next Main() opens the default file again.
void CloseMain();
bool IsOpen();
// The file Main() uses or would open.
std::filesystem::path MainPath();
// Changes each time the main database is opened or closed; caches of its contents compare it.
uint64_t Generation();

}  // namespace Storage
}  // namespace Engine
