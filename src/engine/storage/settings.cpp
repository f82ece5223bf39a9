/*
 * Caches the settings table in memory and collects changes until Save() writes them. Gets and sets
 * go through Loaded(), which reads the table again when Storage::Generation() shows that the
 * database was opened or closed since. Lookup() puts pending changes before stored values, and
 * Save() merges them into the stored ones once the transaction has succeeded.
 */
#include "engine/storage/settings.h"

#include <charconv>
#include <map>
#include <optional>
#include <spdlog/spdlog.h>

#include "engine/storage/key_value_store.h"

namespace Engine {
namespace {

struct SettingsState {
    bool loaded = false;
    uint64_t generation = 0;
    std::map<std::string, std::string> stored;
    // Set or deleted (nullopt) since the last Save().
    std::map<std::string, std::optional<std::string>> pending;
};

SettingsState& State() {
    static SettingsState state;
    return state;
}

// Reads the settings table once per opened database. A store that cannot be read leaves the settings at
// their defaults for this run; the game keeps going.
SettingsState& Loaded() {
    auto& s = State();
    if (s.loaded && s.generation == Storage::Generation()) return s;
    // Changes made under another generation are not carried over to this database.
    if (s.generation != Storage::Generation()) s.pending.clear();
    s.stored.clear();
    try {
        for (auto& [key, value] : Storage::SettingsTable().Entries()) s.stored.emplace(key, value);
    } catch (const StorageError& e) {
        spdlog::error("settings cannot be read, using defaults: {}", e.what());
    }
    s.loaded = true;
    // Asked for again after the load, which may itself have opened the database: with 1 before and
    // 2 after, keeping 1 would make the next call reload and drop pending changes.
    s.generation = Storage::Generation();
    return s;
}

std::optional<std::string> Lookup(const std::string& key) {
    auto& s = Loaded();
    // A pending nullopt is returned as it is, so a deleted key hides its stored value.
    if (auto it = s.pending.find(key); it != s.pending.end()) return it->second;
    if (auto it = s.stored.find(key); it != s.stored.end()) return it->second;
    return std::nullopt;
}

}  // namespace

int Settings::GetInt(const std::string& key, int defaultValue) {
    const auto text = Lookup(key);
    if (!text) return defaultValue;
    int value = 0;
    const char* end = text->data() + text->size();
    const auto [ptr, ec] = std::from_chars(text->data(), end, value);
    // The whole text must be a number in int range: "12x", "" and "99999999999" all give the
    // default.
    if (ec != std::errc() || ptr != end) return defaultValue;
    return value;
}

void Settings::SetInt(const std::string& key, int value) { Loaded().pending[key] = std::to_string(value); }

std::string Settings::GetString(const std::string& key, const std::string& defaultValue) {
    return Lookup(key).value_or(defaultValue);
}

void Settings::SetString(const std::string& key, const std::string& value) { Loaded().pending[key] = value; }

bool Settings::HasKey(const std::string& key) { return Lookup(key).has_value(); }

void Settings::DeleteKey(const std::string& key) { Loaded().pending[key] = std::nullopt; }

void Settings::Save() {
    // Looks at State() directly, so a Save() with nothing to write does not open the database.
    if (!State().loaded || State().pending.empty()) return;
    auto& s = Loaded();
    // Loaded() may just have dropped them for a new generation.
    if (s.pending.empty()) return;
    std::vector<KeyValueStore::Change> changes;
    changes.reserve(s.pending.size());
    for (const auto& [key, value] : s.pending) changes.push_back({key, value});
    try {
        Storage::SettingsTable().Apply(changes);
    } catch (const StorageError& e) {
        spdlog::error("settings not saved: {}", e.what());
        return;
    }
    for (auto& [key, value] : s.pending) {
        if (value) {
            s.stored[key] = *value;
        } else {
            s.stored.erase(key);
        }
    }
    s.pending.clear();
}

void Settings::Discard() {
    auto& s = State();
    s.pending.clear();
    s.stored.clear();
    // Forces a reload even though the generation is unchanged.
    s.loaded = false;
}

}  // namespace Engine
