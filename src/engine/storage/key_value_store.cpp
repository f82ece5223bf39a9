#include "engine/storage/key_value_store.h"

#include <sqlite3.h>
#include <spdlog/spdlog.h>

#include "engine/core/paths.h"
#include "engine/storage/settings.h"

namespace Engine {
namespace {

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
    ~StatementReset() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

// A null pointer would bind SQL NULL; an empty key or prefix must bind the empty text.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text(statement, index, text.data() ? text.data() : "", static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int bytes = sqlite3_column_bytes(statement, column);
    return text ? std::string(text, static_cast<size_t>(bytes)) : std::string();
}

}  // namespace

KeyValueStore::KeyValueStore(std::filesystem::path path, std::string table)
    : _path(std::move(path)), _table(std::move(table)) {
    if (!IsPlainIdentifier(_table)) {
        throw StorageError("save store '" + _path.string() + "': invalid table name '" + _table + "'");
    }
    if (_path.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(_path.parent_path(), ec);
    }
    const int rc = sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const std::string reason = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
        sqlite3_close(_db);
        _db = nullptr;
        throw StorageError("cannot open save store '" + _path.string() + "': " + reason);
    }
    try {
        // Another connection to the same file (the settings table) may hold the write lock for a moment.
        sqlite3_busy_timeout(_db, 5000);
        sqlite3_stmt* journal = Prepare("PRAGMA journal_mode=WAL");
        std::string mode;
        if (sqlite3_step(journal) == SQLITE_ROW) mode = ColumnText(journal, 0);
        const int stepRc = sqlite3_finalize(journal);
        if (stepRc != SQLITE_OK) Fail("cannot set the journal mode");
        if (mode != "wal") {
            spdlog::warn("save store '{}': journal mode is '{}' instead of WAL", _path.string(), mode);
        }
        Execute("PRAGMA synchronous=FULL");
        const std::string quoted = "\"" + _table + "\"";
        Execute(("CREATE TABLE IF NOT EXISTS " + quoted +
                 " (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)")
                    .c_str());
        _get = Prepare("SELECT value FROM " + quoted + " WHERE key = ?1");
        _set = Prepare("INSERT INTO " + quoted +
                       " (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
        _remove = Prepare("DELETE FROM " + quoted + " WHERE key = ?1");
        _keys = Prepare("SELECT key FROM " + quoted + " WHERE key >= ?1 ORDER BY key");
        _entries = Prepare("SELECT key, value FROM " + quoted + " ORDER BY key");
    } catch (const StorageError& e) {
        for (sqlite3_stmt* s : {_get, _set, _remove, _keys, _entries}) sqlite3_finalize(s);
        sqlite3_close(_db);
        _db = nullptr;
        throw StorageError(std::string("cannot open ") + e.what());
    }
}

KeyValueStore::~KeyValueStore() {
    for (sqlite3_stmt* s : {_get, _set, _remove, _keys, _entries}) sqlite3_finalize(s);
    if (_db) sqlite3_close(_db);
}

sqlite3_stmt* KeyValueStore::Prepare(const std::string& sql) const {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        Fail("cannot prepare a query");
    }
    return statement;
}

void KeyValueStore::Fail(const std::string& what) const {
    throw StorageError("save store '" + _path.string() + "': " + what + ": " + sqlite3_errmsg(_db));
}

void KeyValueStore::Execute(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string reason = error ? error : "unknown error";
        sqlite3_free(error);
        throw StorageError("save store '" + _path.string() + "': " + reason);
    }
}

std::optional<std::string> KeyValueStore::Get(std::string_view key) const {
    StatementReset guard{_get};
    BindText(_get, 1, key);
    const int rc = sqlite3_step(_get);
    if (rc == SQLITE_ROW) return ColumnText(_get, 0);
    if (rc != SQLITE_DONE) Fail("cannot read key '" + std::string(key) + "'");
    return std::nullopt;
}

bool KeyValueStore::Has(std::string_view key) const { return Get(key).has_value(); }

void KeyValueStore::Set(std::string_view key, std::string_view value) {
    Apply({Change{std::string(key), std::string(value)}});
}

bool KeyValueStore::Remove(std::string_view key) {
    if (!Has(key)) return false;
    Apply({Change{std::string(key), std::nullopt}});
    return true;
}

std::vector<std::string> KeyValueStore::Keys(std::string_view prefix) const {
    StatementReset guard{_keys};
    BindText(_keys, 1, prefix);
    std::vector<std::string> keys;
    int rc = 0;
    // Keys come in byte order from the first one not below the prefix; the matches are a contiguous run.
    while ((rc = sqlite3_step(_keys)) == SQLITE_ROW) {
        std::string key = ColumnText(_keys, 0);
        if (key.compare(0, prefix.size(), prefix) != 0) return keys;
        keys.push_back(std::move(key));
    }
    if (rc != SQLITE_DONE) Fail("cannot list keys");
    return keys;
}

std::vector<std::pair<std::string, std::string>> KeyValueStore::Entries() const {
    StatementReset guard{_entries};
    std::vector<std::pair<std::string, std::string>> entries;
    int rc = 0;
    while ((rc = sqlite3_step(_entries)) == SQLITE_ROW) {
        entries.emplace_back(ColumnText(_entries, 0), ColumnText(_entries, 1));
    }
    if (rc != SQLITE_DONE) Fail("cannot list entries");
    return entries;
}

void KeyValueStore::Apply(const std::vector<Change>& changes) {
    if (changes.empty()) return;
    Execute("BEGIN IMMEDIATE");
    try {
        WriteInTransaction(changes);
        Execute("COMMIT");
    } catch (...) {
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void KeyValueStore::WriteInTransaction(const std::vector<Change>& changes) {
    for (const Change& change : changes) {
        sqlite3_stmt* statement = change.value ? _set : _remove;
        StatementReset guard{statement};
        BindText(statement, 1, change.key);
        if (change.value) BindText(statement, 2, *change.value);
        if (sqlite3_step(statement) != SQLITE_DONE) Fail("cannot write key '" + change.key + "'");
    }
}

namespace Storage {
namespace {

struct MainStore {
    std::filesystem::path chosenPath;  // empty: DataDir()/save.db
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<KeyValueStore> settings;
    uint64_t generation = 1;
};

MainStore& State() {
    static MainStore state;
    return state;
}

void EnsureOpen() {
    auto& s = State();
    if (s.store) return;
    const std::filesystem::path path = MainPath();
    auto store = std::make_unique<KeyValueStore>(path, "store");
    auto settings = std::make_unique<KeyValueStore>(path, "settings");
    s.store = std::move(store);
    s.settings = std::move(settings);
    ++s.generation;
    spdlog::debug("save store opened at {}", path.string());
}

}  // namespace

KeyValueStore& Main() {
    EnsureOpen();
    return *State().store;
}

KeyValueStore& SettingsTable() {
    EnsureOpen();
    return *State().settings;
}

void OpenMain(const std::filesystem::path& path) {
    CloseMain();
    State().chosenPath = path;
    EnsureOpen();
}

void CloseMain() {
    auto& s = State();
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

}  // namespace Storage
}  // namespace Engine
