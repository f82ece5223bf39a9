/*
 * Opens the data dir for the game and runs the `save` actions on the player record in it. Reset
 * and restore go through OpenDataDir, as a game start does: settle the folder, take its lock, then
 * open the main store. Show goes round all that and reads save.db through a read-only store of its
 * own, so it works beside a running game. Failures end as one line on stderr and exit code 1.
 */
#include "app/save_command.h"

#include <iostream>
#include <memory>

#include "engine/core/paths.h"
#include "engine/storage/data_dir_lock.h"
#include "engine/storage/key_value_store.h"
#include "game/player_data/save_tool.h"

namespace App {
namespace {

// Without HOME there is no per-user place; the current folder is no place for a save store.
constexpr const char* NO_DATA_DIR =
    "HOME is not set, so there is no data dir to keep the save in; pass one with --data-dir DIR "
    "(or set XDG_DATA_HOME)";

// Held until the process ends.
std::unique_ptr<Engine::DataDirLock>& HeldLock() {
    // A function-local static outlives OpenDataDir, which fills it, so the lock stays held after
    // that call returns.
    static std::unique_ptr<Engine::DataDirLock> lock;
    return lock;
}

void PrintNotes(const std::vector<std::string>& notes) {
    // Notes go to stderr so that stdout carries nothing but the record's JSON and can be piped.
    for (const auto& note : notes) std::cerr << note << "\n";
}

// `save show` only reads: it takes no lock (the game may be running), creates nothing and recovers nothing.
int ShowRecord(const std::string& dataDir) {
    if (!dataDir.empty()) Engine::Paths::SetDataDir(dataDir);
    const std::filesystem::path dir = Engine::Paths::DataDirLocation();
    if (dir.empty()) {
        std::cerr << "twinroll save: " << NO_DATA_DIR << "\n";
        return 1;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        std::cerr << "twinroll save: there is no data dir '" << dir.string() << "'\n";
        return 1;
    }
    const std::filesystem::path file = dir / "save.db";
    if (!std::filesystem::exists(file, ec)) {
        std::cerr << "No save store in " << dir.string() << " (the next start creates one).\n";
        // Having no store yet is a normal state before the first start, so it is not a failure.
        return 0;
    }
    try {
        const Engine::KeyValueStore store(file, "store", Engine::StoreAccess::Read);
        const auto shown = UserDataModel::SaveTool::ShowRecord(store);
        if (!shown.json.empty()) std::cout << shown.json << "\n";
        PrintNotes(shown.notes);
    } catch (const Engine::StorageError& e) {
        // Caught ahead of the general handler because only this type can say whether the store is
        // damaged.
        std::cerr << "twinroll save: " << e.what()
                  << (e.damaged() ? " (the next start of the game keeps it aside and recovers what it can)" : "")
                  << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "twinroll save: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

void OpenDataDir(const std::string& dataDir) {
    // The override has to be set before DataDir() is asked for the folder below.
    if (!dataDir.empty()) Engine::Paths::SetDataDir(dataDir);
    const std::filesystem::path dir = Engine::Paths::DataDir();
    if (dir.empty()) throw std::runtime_error(NO_DATA_DIR);
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        throw std::runtime_error("the data dir '" + dir.string() + "' cannot be used: " +
                                 (std::filesystem::exists(dir, ec) ? "it is not a folder" : "it cannot be created"));
    }
    // make_unique would build the new lock before the assignment dropped the old one, so a second
    // call would meet this process's own lock; the reset releases it first.
    HeldLock().reset();
    HeldLock() = std::make_unique<Engine::DataDirLock>(dir);
    // The store is opened only once the lock is held, so a folder in use throws before save.db is
    // touched.
    Engine::Storage::OpenMain(dir / "save.db");
}

int RunSaveCommand(SaveAction action, const std::string& dataDir, const std::string& key) {
    if (action == SaveAction::Show) return ShowRecord(dataDir);
    try {
        OpenDataDir(dataDir);
        if (action == SaveAction::Reset) {
            UserDataModel::SaveTool::ResetRecord();
            std::cout << "The stored player record was removed; the next start creates a new one.\n";
        } else {
            PrintNotes(UserDataModel::SaveTool::RestoreRecord(key));
            std::cout << "The record kept under '" << key << "' is the player record again.\n";
        }
        Engine::Storage::CloseMain();
    } catch (const Engine::DataDirInUse& e) {
        std::cerr << "twinroll save: " << e.what() << "; close it first\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "twinroll save: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace App
