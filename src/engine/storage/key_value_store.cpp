/*
 * Keeps string values under string keys in SQLite tables and manages the store that the whole
 * process shares. A KeyValueStore owns one Connection, which opens and checks the file and
 * prepares the statements that reads and writes reuse; writes go through Apply() as one
 * transaction. Storage holds two such stores on one file, for records and for settings, in a
 * single static state. EnsureOpen() opens both on first use and sends a damaged file through
 * Recover(). Opening and closing raise a generation number, by which Settings knows that its
 * cached values are out of date.
 */
#include "engine/storage/key_value_store.h"

#include <sqlite3.h>
#include <spdlog/spdlog.h>

#include "engine/core/paths.h"
#include "engine/storage/settings.h"
#include "engine/storage/sqlite_file.h"
#include "engine/storage/store_recovery.h"

namespace Engine {
namespace {

// The name is joined into SQL text, where a placeholder cannot stand for a table: "store" and
// "_x1" pass, while "", "1a" and "a-b" do not.
bool IsPlainIdentifier(const std::string& name) {
    if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

// Leaves a cached statement ready for its next use, whatever happened while it ran.
struct StatementReset {
    sqlite3_stmt* statement;
    // Runs on thrown errors too. A statement left in the middle of its rows would keep its read
    // transaction open, and sqlite3_reset() alone keeps the bound values.
    ~StatementReset() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

// A null pointer would bind SQL NULL; an empty key or prefix must bind the empty text.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // A string_view need not end in a zero byte, so the length is passed; SQLITE_TRANSIENT makes
    // SQLite copy the text, so the caller's buffer may go away before the step.
    sqlite3_bind_text(statement, index, text.data() ? text.data() : "", static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    // Asked for after sqlite3_column_text(), which may convert the value, so that the count fits
    // the UTF-8 text.
    const int bytes = sqlite3_column_bytes(statement, column);
    return text ? std::string(text, static_cast<size_t>(bytes)) : std::string();
}

}  // namespace

// One open SQLite connection with the statements of one table. Statements are null for a read-only
// connection to a file that has no such table yet.
struct KeyValueStore::Connection {
    // Refers to the owning store's _path, so a Connection must not outlive its KeyValueStore.
    const std::filesystem::path& path;
    sqlite3* db = nullptr;
    bool readOnly = false;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* keys = nullptr;
    sqlite3_stmt* entries = nullptr;

    explicit Connection(const std::filesystem::path& p) : path(p) {}
    ~Connection() {
        // Statements go first, as sqlite3_close() refuses a connection that still has some.
        // Finalizing a null one does nothing, so a half-opened Connection can be destroyed too.
        for (sqlite3_stmt* s : {get, set, remove, keys, entries}) sqlite3_finalize(s);
        if (db) sqlite3_close(db);
    }

    // Takes text and kind from the connection's latest error, so call it before another SQLite
    // call on db replaces that error.
    [[noreturn]] void Fail(const std::string& what) const {
        throw StorageError("save store '" + path.string() + "': " + what + ": " + sqlite3_errmsg(db),
                           SqliteFile::KindOf(sqlite3_errcode(db)));
    }

    sqlite3_stmt* Prepare(const std::string& sql) const {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            sqlite3_finalize(statement);
            Fail("cannot prepare a query");
        }
        return statement;
    }

    void Execute(const char* sql) const {
        char* error = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string reason = error ? error : "unknown error";
            sqlite3_free(error);
            throw StorageError("save store '" + path.string() + "': " + reason,
                               SqliteFile::KindOf(sqlite3_errcode(db)));
        }
    }

    bool HasTable(const std::string& table) const {
        sqlite3_stmt* query = Prepare("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1");
        BindText(query, 1, table);
        const int rc = sqlite3_step(query);
        sqlite3_finalize(query);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail("cannot read the table list");
        return rc == SQLITE_ROW;
    }

    void Open(const std::string& table, bool writable, bool immutable) {
        // Uri() puts this text after "?mode=", so "ro&immutable=1" yields two parameters.
        const std::string uri = SqliteFile::Uri(path, writable ? "" : (immutable ? "ro&immutable=1" : "ro"));
        const int flags = SQLITE_OPEN_URI | (writable ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY);
        const int rc = sqlite3_open_v2(uri.c_str(), &db, flags, nullptr);
        if (rc != SQLITE_OK) {
            const std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
            throw StorageError("cannot open save store '" + path.string() + "': " + reason, SqliteFile::KindOf(rc));
        }
        readOnly = !writable;
        // Another connection to the same file (the settings table) may hold the write lock for a moment.
        sqlite3_busy_timeout(db, 5000);
        // Until the file has passed its check, closing must not fold the write-ahead log into it: a damaged
        // file is moved aside exactly as it was found.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        const SqliteFile::CheckResult check = SqliteFile::QuickCheck(db);
        // Throwing here keeps the no-checkpoint setting in force while the destructor closes the
        // file.
        if (!check.problem.empty()) {
            const bool damaged = check.kind == StorageError::Kind::Damaged;
            throw StorageError("save store '" + path.string() + "' " +
                                   (damaged ? "is damaged: " : "cannot be used: ") + check.problem,
                               check.kind);
        }
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        const std::string quoted = "\"" + table + "\"";
        if (writable) {
            sqlite3_stmt* journal = Prepare("PRAGMA journal_mode=WAL");
            std::string mode;
            if (sqlite3_step(journal) == SQLITE_ROW) mode = ColumnText(journal, 0);
            if (sqlite3_finalize(journal) != SQLITE_OK) Fail("cannot set the journal mode");
            if (mode != "wal") {
                spdlog::warn("save store '{}': journal mode is '{}' instead of WAL", path.string(), mode);
            }
            // This setting belongs to the connection, not to the file, so each open sets it again.
            // In WAL mode FULL syncs the log at every commit.
            Execute("PRAGMA synchronous=FULL");
            Execute(("CREATE TABLE IF NOT EXISTS " + quoted +
                     " (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)")
                        .c_str());
            set = Prepare("INSERT INTO " + quoted +
                          " (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
            remove = Prepare("DELETE FROM " + quoted + " WHERE key = ?1");
        } else if (!HasTable(table)) {
            // get, keys and entries stay null, which the read methods take for an empty table.
            return;
        }
        get = Prepare("SELECT value FROM " + quoted + " WHERE key = ?1");
        keys = Prepare("SELECT key FROM " + quoted + " WHERE key >= ?1 ORDER BY key");
        entries = Prepare("SELECT key, value FROM " + quoted + " ORDER BY key");
    }
};

KeyValueStore::KeyValueStore(std::filesystem::path path, std::string table, StoreAccess access)
    : _path(std::move(path)), _table(std::move(table)), _access(access) {
    if (!IsPlainIdentifier(_table)) {
        throw StorageError("save store '" + _path.string() + "': invalid table name '" + _table + "'");
    }
    std::error_code ec;
    // The Damaged kind makes EnsureOpen() move the folder aside and start fresh; Unavailable would
    // only be passed on.
    if (std::filesystem::is_directory(_path, ec)) {
        throw StorageError("save store '" + _path.string() + "' is a folder, not a file", StorageError::Kind::Damaged);
    }
    if (access == StoreAccess::Read && !std::filesystem::exists(_path, ec)) {
        throw StorageError("there is no save store at '" + _path.string() + "'");
    }
    // A failure is not checked here: the folder is then missing, and opening the file in Connect()
    // reports it.
    if (access != StoreAccess::Read && _path.has_parent_path()) {
        std::filesystem::create_directories(_path.parent_path(), ec);
    }
    Connect(access);
}

KeyValueStore::~KeyValueStore() = default;

void KeyValueStore::Connect(StoreAccess access) {
    auto attempt = [this](bool writable, bool immutable) {
        // _connection is replaced only after Open() has succeeded; a failed attempt closes itself
        // and leaves the member as it was.
        auto connection = std::make_unique<Connection>(_path);
        connection->Open(_table, writable, immutable);
        _connection = std::move(connection);
    };
    // Reading changes nothing. Without its shared-memory file (a read-only folder) SQLite can read the main
    // file only as unchanging, which is the whole store only when there is no write-ahead log.
    auto attemptReading = [&] {
        try {
            attempt(false, false);
        } catch (const StorageError& e) {
            std::error_code ec;
            const auto logSize = std::filesystem::file_size(SqliteFile::Companion(_path, "-wal"), ec);
            // A missing log sets ec. A missing or 0-byte log allows the second attempt, while one
            // of 4096 bytes may hold commits that an unchanging read would miss, so the error
            // stands.
            if (e.damaged() || (!ec && logSize > 0)) throw;
            attempt(false, true);
        }
    };
    if (access == StoreAccess::Read) {
        attemptReading();
        return;
    }
    try {
        attempt(true, false);
    } catch (const StorageError& e) {
        std::error_code ec;
        // Falling back to reading needs a file that exists and is not damaged; damage must reach
        // EnsureOpen() as such to be recovered.
        if (access != StoreAccess::WriteWhenPossible || e.damaged() || !std::filesystem::exists(_path, ec)) throw;
        try {
            attemptReading();
        } catch (const StorageError& reading) {
            // Damage found while reading outranks the write error, because it calls for recovery.
            // Otherwise the write error is reported, thrown by name since a bare throw would pass
            // on the reading error.
            if (reading.damaged()) throw;
            throw e;
        }
        spdlog::warn("save store '{}' can only be read for now ({}); saving will be tried again", _path.string(),
                     e.what());
    }
}

bool KeyValueStore::IsReadOnly() const { return _connection->readOnly; }

std::optional<std::string> KeyValueStore::Get(std::string_view key) const {
    sqlite3_stmt* get = _connection->get;
    if (!get) return std::nullopt;
    StatementReset guard{get};
    BindText(get, 1, key);
    const int rc = sqlite3_step(get);
    // The text is copied into the result before guard resets the statement and SQLite's buffer
    // goes away.
    if (rc == SQLITE_ROW) return ColumnText(get, 0);
    if (rc != SQLITE_DONE) _connection->Fail("cannot read key '" + std::string(key) + "'");
    return std::nullopt;
}

bool KeyValueStore::Has(std::string_view key) const { return Get(key).has_value(); }

void KeyValueStore::Set(std::string_view key, std::string_view value) {
    Apply({Change{std::string(key), std::string(value)}});
}

bool KeyValueStore::Remove(std::string_view key) {
    // This lookup means that removing a missing key from a read-only store returns false and does
    // not throw.
    if (!Has(key)) return false;
    Apply({Change{std::string(key), std::nullopt}});
    return true;
}

std::vector<std::string> KeyValueStore::Keys(std::string_view prefix) const {
    std::vector<std::string> keys;
    sqlite3_stmt* query = _connection->keys;
    if (!query) return keys;
    StatementReset guard{query};
    BindText(query, 1, prefix);
    int rc = 0;
    // Keys come in byte order from the first one not below the prefix; the matches are a contiguous run.
    while ((rc = sqlite3_step(query)) == SQLITE_ROW) {
        std::string key = ColumnText(query, 0);
        // With prefix "ab" and keys "aa", "ab1", "ab2", "b", the query starts at "ab1" and this
        // test ends the loop at "b".
        if (key.compare(0, prefix.size(), prefix) != 0) return keys;
        keys.push_back(std::move(key));
    }
    if (rc != SQLITE_DONE) _connection->Fail("cannot list keys");
    return keys;
}

std::vector<std::pair<std::string, std::string>> KeyValueStore::Entries() const {
    std::vector<std::pair<std::string, std::string>> entries;
    sqlite3_stmt* query = _connection->entries;
    if (!query) return entries;
    StatementReset guard{query};
    int rc = 0;
    while ((rc = sqlite3_step(query)) == SQLITE_ROW) {
        entries.emplace_back(ColumnText(query, 0), ColumnText(query, 1));
    }
    if (rc != SQLITE_DONE) _connection->Fail("cannot list entries");
    return entries;
}

void KeyValueStore::Apply(const std::vector<Change>& changes) {
    if (changes.empty()) return;
    if (_connection->readOnly) {
        if (_access != StoreAccess::WriteWhenPossible) {
            throw StorageError("save store '" + _path.string() + "' is open for reading only");
        }
        // The folder may have become writable, or the disk may have room again.
        try {
            // The reading connection stays in place until the new one is fully open, so a failed
            // try does not end reading.
            auto writable = std::make_unique<Connection>(_path);
            writable->Open(_table, true, false);
            _connection = std::move(writable);
            spdlog::info("save store '{}' can be written again", _path.string());
        } catch (const StorageError& e) {
            // The kind is Unavailable whatever the new attempt reported, so damaged() is false for
            // the caller.
            throw StorageError(std::string("save store cannot be written: ") + e.what(), StorageError::Kind::Unavailable);
        }
    }
    Connection& c = *_connection;
    // IMMEDIATE takes the write lock now, waiting up to the 5000 ms busy timeout, so a lock
    // conflict shows before the first change. It stands outside the try because a failed BEGIN
    // leaves nothing to roll back.
    c.Execute("BEGIN IMMEDIATE");
    try {
        for (const Change& change : changes) {
            // An empty string is still a value and is stored; only nullopt removes. Changes run in
            // order, so the last one for a key wins, and removing an absent key is no error.
            sqlite3_stmt* statement = change.value ? c.set : c.remove;
            StatementReset guard{statement};
            BindText(statement, 1, change.key);
            if (change.value) BindText(statement, 2, *change.value);
            if (sqlite3_step(statement) != SQLITE_DONE) c.Fail("cannot write key '" + change.key + "'");
        }
        c.Execute("COMMIT");
    } catch (...) {
        // Unwinding has already reset the statement. The result is ignored because SQLite may have
        // rolled back by itself, and the first error is the one to pass on.
        sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}


namespace Storage {
namespace {

constexpr const char* RECORD_TABLE = "store";
constexpr const char* SETTINGS_TABLE = "settings";

// store and settings are set together and cleared together, so a non-null store means both are
// open.
struct MainStore {
    std::filesystem::path chosenPath;  // empty: DataDir()/save.db
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<KeyValueStore> settings;
    std::optional<Recovery> recovery;
    uint64_t generation = 1;
};

MainStore& State() {
    static MainStore state;
    return state;
}

void OpenTables(const std::filesystem::path& path, MainStore& s) {
    std::error_code ec;
    // SQLite takes an empty file for a new database, but the store never leaves one behind: an empty file
    // is a store that lost its contents.
    if (std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) == 0 && !ec) {
        throw StorageError("save store '" + path.string() + "' is empty", StorageError::Kind::Damaged);
    }
    // Both are opened before either is handed over, so a failure in the second closes the first
    // and leaves s untouched.
    auto store = std::make_unique<KeyValueStore>(path, RECORD_TABLE, StoreAccess::WriteWhenPossible);
    auto settings = std::make_unique<KeyValueStore>(path, SETTINGS_TABLE, StoreAccess::WriteWhenPossible);
    s.store = std::move(store);
    s.settings = std::move(settings);
}

// Moves the damaged file aside, opens a fresh store in its place and puts in what could be read of it.
Recovery Recover(const std::filesystem::path& path, const std::string& reason, MainStore& s) {
    Recovery recovery;
    recovery.reason = reason;
    // Moved first, since the fresh store takes over the same path. Errors from the move, the
    // salvage or the opening are not caught here.
    recovery.keptAside = StoreRecovery::MoveAside(path);
    auto salvaged = StoreRecovery::Salvage(recovery.keptAside, {RECORD_TABLE, SETTINGS_TABLE});
    OpenTables(path, s);
    std::vector<KeyValueStore::Change> records;
    for (auto& [key, value] : salvaged[RECORD_TABLE]) {
        recovery.salvagedKeys.push_back(key);
        records.push_back({key, std::move(value)});
    }
    std::vector<KeyValueStore::Change> settings;
    for (auto& [key, value] : salvaged[SETTINGS_TABLE]) settings.push_back({key, std::move(value)});
    recovery.salvagedSettings = settings.size();
    try {
        // Each call is its own transaction; if the records cannot be stored, the settings are not
        // tried.
        s.store->Apply(records);
        s.settings->Apply(settings);
    } catch (const StorageError& e) {
        // The kept file still holds them; the game goes on with what it has.
        spdlog::error("save store recovery: the values read from '{}' could not be stored: {}",
                      recovery.keptAside.string(), e.what());
    }
    spdlog::warn("save store '{}' was damaged ({}); it is kept as '{}', and {} record value(s) and {} setting(s) "
                 "read from it are in a fresh store",
                 path.string(), reason, recovery.keptAside.string(), records.size(), settings.size());
    return recovery;
}

void EnsureOpen() {
    auto& s = State();
    if (s.store) return;
    const std::filesystem::path path = MainPath();
    s.recovery.reset();
    try {
        OpenTables(path, s);
    } catch (const StorageError& e) {
        // Only damage is answered with a fresh store; an unavailable file may still be sound, so
        // it stays in place.
        if (!e.damaged()) throw;
        s.store.reset();
        s.settings.reset();
        s.recovery = Recover(path, e.what(), s);
    }
    ++s.generation;
    spdlog::debug("save store opened at {}", path.string());
}

}  // namespace

// The reference lasts until OpenMain() or CloseMain() destroys the store.
KeyValueStore& Main() {
    EnsureOpen();
    return *State().store;
}

KeyValueStore& SettingsTable() {
    EnsureOpen();
    return *State().settings;
}

void OpenMain(const std::filesystem::path& path) {
    // Comes first because it saves the old settings and clears chosenPath. If opening then fails,
    // the new path stays chosen and the next Main() tries it again.
    CloseMain();
    State().chosenPath = path;
    EnsureOpen();
}

void CloseMain() {
    auto& s = State();
    // Saved while the tables are open: after the resets, Save() would open the database again. A
    // failed save is logged there and does not stop the closing.
    if (s.store) Settings::Save();
    s.settings.reset();
    s.store.reset();
    s.chosenPath.clear();
    ++s.generation;
}

bool IsOpen() { return State().store != nullptr; }

std::filesystem::path MainPath() {
    const auto& s = State();
    if (s.store) return s.store->Path();
    return s.chosenPath.empty() ? Paths::DataDir() / "save.db" : s.chosenPath;
}

uint64_t Generation() { return State().generation; }

std::optional<Recovery> TakeRecovery() {
    std::optional<Recovery> recovery;
    // The swap leaves the state empty; EnsureOpen() also drops an untaken recovery before the next
    // open.
    recovery.swap(State().recovery);
    return recovery;
}

}  // namespace Storage
}  // namespace Engine
