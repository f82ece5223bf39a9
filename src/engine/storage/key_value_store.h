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

namespace Engine {

// A store that cannot be opened, read or written. The message names the database file.
class StorageError : public std::runtime_error {
public:
    // Damaged: the file is not a sound database (not one at all, a damaged page, a folder in its place);
    // only moving it aside helps. Unavailable: the file may be fine but cannot be used now (read-only
    // folder, full disk, I/O error); trying again later may work.
    enum class Kind { Unavailable, Damaged };

    explicit StorageError(const std::string& message, Kind kind = Kind::Unavailable)
        : std::runtime_error(message), _kind(kind) {}
    bool damaged() const { return _kind == Kind::Damaged; }

private:
    Kind _kind;
};

enum class StoreAccess {
    // Reads and writes; creates the file (and its folders) when missing.
    Write,
    // As Write, but a file that can only be read (read-only folder, full disk) is opened for reading, and
    // every later write first tries again to open it for writing.
    WriteWhenPossible,
    // Reads only, never creates or changes anything; a missing table reads as empty.
    Read,
};

class KeyValueStore {
public:
    // One change of a batch: a value to store, or std::nullopt to remove the key.
    struct Change {
        std::string key;
        std::optional<std::string> value;
    };

    // Opens the database at `path` and its table `table` (letters, digits and '_' only; the name comes from
    // code, never from outside). WAL journal, synchronous=FULL. The file must pass SQLite's quick integrity
    // check first. Throws StorageError naming the path when the file cannot be used (Damaged when it is
    // not a sound database; it is then left exactly as it was).
    explicit KeyValueStore(std::filesystem::path path, std::string table = "store",
                           StoreAccess access = StoreAccess::Write);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    const std::string& Table() const { return _table; }
    // True while writes are refused (opened with Read, or WriteWhenPossible could only read so far).
    bool IsReadOnly() const;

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
    struct Connection;
    void Connect(StoreAccess access);

    std::filesystem::path _path;
    std::string _table;
    StoreAccess _access;
    std::unique_ptr<Connection> _connection;
};

// The process-wide store of the running game: the player record (table "store") and the stored settings
// (table "settings") in one database file.
namespace Storage {

// What OpenMain did with a damaged store file it found.
struct Recovery {
    std::filesystem::path keptAside;  // where the damaged file now is
    std::string reason;
    // Keys of the record table read back from it and put in the fresh store.
    std::vector<std::string> salvagedKeys;
    size_t salvagedSettings = 0;
};

// Opens DataDir()/save.db on first use unless OpenMain chose another file. Throws StorageError when the file
// cannot be used.
KeyValueStore& Main();
// The settings table of the same database (used by Engine::Settings).
KeyValueStore& SettingsTable();
// Points the process at another database file (tests, --data-dir). Saves pending settings of the previous one
// first. A damaged file (see StorageError::Kind) is moved aside, what can be read of it is put in a fresh
// store, and the recovery is reported by TakeRecovery(). A file that can only be read is opened for reading
// (writes keep trying). Throws StorageError when the file can be neither used nor recovered; the previous
// store is closed either way.
void OpenMain(const std::filesystem::path& path);
// Saves pending settings and closes the database; the next Main() opens the default file again.
void CloseMain();
bool IsOpen();
// The file Main() uses or would open.
std::filesystem::path MainPath();
// Changes each time the main database is opened or closed; caches of its contents compare it.
uint64_t Generation();
// The recovery of the last OpenMain, once: the second call returns nothing.
std::optional<Recovery> TakeRecovery();

}  // namespace Storage
}  // namespace Engine
