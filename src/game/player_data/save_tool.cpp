/*
 * Shows, removes and puts back the stored player record, working on the store's text directly and
 * using UserInfo only to check that it reads. Reset and restore copy the current record to a free
 * backup key in the same transaction that replaces it, then unload the controller's record so that
 * its next use reads the store again.
 */
#include "game/player_data/save_tool.h"

#include <spdlog/spdlog.h>

#include "engine/storage/key_value_store.h"
#include "engine/time/clock.h"
#include "game/player_data/user_data_controller.h"
#include "game/player_data/user_info.h"

namespace UserDataModel {
namespace {

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The suffix keeps a second backup with the same timestamp from overwriting the first: if the base
// key is taken, base-2 is tried, then base-3 and so on.
std::string FreeBackupKey(Engine::KeyValueStore& store) {
    const std::string base = std::string(SaveTool::BACKUP_PREFIX) + Engine::Clock::Now().ToIso();
    std::string key = base;
    for (int n = 2; store.Has(key); ++n) key = base + "-" + std::to_string(n);
    return key;
}

// Damaged records come first, then backups; each group keeps the order the store returns.
std::vector<std::string> KeptAside(const Engine::KeyValueStore& store) {
    std::vector<std::string> keys = store.Keys(UserDataController::DAMAGED_PREFIX);
    for (auto& key : store.Keys(SaveTool::BACKUP_PREFIX)) keys.push_back(std::move(key));
    return keys;
}

}  // namespace

SaveTool::Shown SaveTool::ShowRecord(const Engine::KeyValueStore& store) {
    const std::string where = store.Path().string();
    const auto stored = store.Get(UserDataController::STORE_KEY);
    Shown shown;
    if (!stored) {
        shown.notes.push_back("No player record saved in " + where + " (the next start creates a new one).");
    } else {
        std::vector<std::string> problems;
        try {
            // Checked through the record type, so a record shown here is one the game will load.
            (void)UserInfo::Deserialize(*stored, &problems);
        } catch (const RecordError& e) {
            throw SaveToolError("the player record saved in " + where + " cannot be read: " + e.what() +
                                " (the next start keeps it aside and creates a new record)");
        }
        // Parsed again only for its layout; the record reader accepted it, so this cannot fail.
        shown.json = nlohmann::ordered_json::parse(*stored).dump(2);
        for (const auto& problem : problems) {
            shown.notes.push_back("the game resets this field to its default: " + problem);
        }
    }
    const auto kept = KeptAside(store);
    if (!kept.empty()) {
        shown.notes.push_back("Records kept aside (put one back with `twinroll save restore KEY`):");
        for (const auto& key : kept) shown.notes.push_back("  " + key);
    }
    return shown;
}

void SaveTool::ResetRecord() {
    auto& store = Engine::Storage::Main();
    const auto stored = store.Get(UserDataController::STORE_KEY);
    if (stored) {
        const std::string backup = FreeBackupKey(store);
        // Keep the old record and remove it in one transaction.
        store.Apply({{backup, *stored}, {UserDataController::STORE_KEY, std::nullopt}});
        spdlog::info("player record removed from {}; the old one is kept under '{}'", store.Path().string(), backup);
    }
    // Done even when nothing was stored: a record still in memory would otherwise be written back
    // by the controller's next save. Unloading also drops unsaved changes and waiting save
    // notices.
    UserDataController::UnloadUserData();
}

std::vector<std::string> SaveTool::RestoreRecord(const std::string& key) {
    auto& store = Engine::Storage::Main();
    // Limits restoring to the two kept-aside prefixes, so another value in the store cannot be
    // copied over the player record.
    if (!StartsWith(key, UserDataController::DAMAGED_PREFIX) && !StartsWith(key, BACKUP_PREFIX)) {
        throw SaveToolError("'" + key + "' is not a kept-aside record (those keys start with '" +
                            UserDataController::DAMAGED_PREFIX + "' or '" + BACKUP_PREFIX + "')");
    }
    const auto kept = store.Get(key);
    if (!kept) throw SaveToolError("there is no record kept under '" + key + "' in " + store.Path().string());
    std::vector<std::string> problems;
    // The kept text is checked before anything is written, so a refused restore leaves the current
    // record as it was.
    try {
        (void)UserInfo::Deserialize(*kept, &problems);
    } catch (const RecordError& e) {
        throw SaveToolError("the record kept under '" + key + "' cannot be read: " + e.what());
    }
    std::vector<Engine::KeyValueStore::Change> changes;
    if (const auto current = store.Get(UserDataController::STORE_KEY)) {
        const std::string backup = FreeBackupKey(store);
        changes.push_back({backup, *current});
        spdlog::info("the current player record is kept under '{}'", backup);
    }
    // The text goes back exactly as kept, including fields that will take their defaults. Its
    // kept-aside key is not removed, so the same record can be restored again.
    changes.push_back({UserDataController::STORE_KEY, *kept});
    store.Apply(changes);
    UserDataController::UnloadUserData();
    std::vector<std::string> notes;
    for (const auto& problem : problems) notes.push_back("the game resets this field to its default: " + problem);
    return notes;
}

}  // namespace UserDataModel
