#pragma once
// Behind the command line's `twinroll save show|reset|restore`: look at the stored player record, start over,
// or put a record kept aside back.
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine {
class KeyValueStore;
}

namespace UserDataModel {

// A request the tool refuses; the message says why, naming the store, key or field.
class SaveToolError : public std::runtime_error {
public:
    explicit SaveToolError(const std::string& message) : std::runtime_error(message) {}
};

class SaveTool {
public:
    // Records replaced by `save reset` and `save restore` are kept under this prefix + the local time.
    static constexpr const char* BACKUP_PREFIX = "user_info.backup.";

    struct Shown {
        // The stored record as indented JSON; empty when there is none.
        std::string json;
        // For the person at the terminal, not for a program reading the JSON: no record, fields the game
        // will reset, records kept aside.
        std::vector<std::string> notes;
    };
    // The record as stored in `store`. Throws SaveToolError when it cannot be read at all (not JSON, too deep,
    // a number out of range such as 1e999, not an object).
    static Shown ShowRecord(const Engine::KeyValueStore& store);
    // Removes the stored record so that the next start creates a new one. The removed record is kept under
    // BACKUP_PREFIX + local time so a reset by mistake can be undone (`save restore`).
    static void ResetRecord();
    // Puts the record kept aside under `key` (a damaged or backup key) back as the player record, first
    // keeping the current one under BACKUP_PREFIX + local time, in one transaction. Returns notes about
    // fields that will take their defaults. Throws SaveToolError for a key that is not a kept-aside record,
    // or whose record cannot be read at all.
    static std::vector<std::string> RestoreRecord(const std::string& key);
};

}  // namespace UserDataModel
