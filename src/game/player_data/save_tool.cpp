#include "game/player_data/save_tool.h"

#include <spdlog/spdlog.h>

#include "engine/storage/key_value_store.h"
#include "engine/time/clock.h"
#include "game/player_data/user_data_controller.h"
#include "game/player_data/user_info.h"

namespace UserDataModel {

std::string SaveTool::ShowRecord() {
    auto& store = Engine::Storage::Main();
    const std::string where = store.Path().string();
    const auto stored = store.Get(UserDataController::STORE_KEY);
    std::string out;
    if (!stored) {
        out = "No player record saved in " + where + " (the next start creates a new one).\n";
    } else {
        try {
            // Checked through the record type, so a record shown here is one the game will load.
            (void)UserInfo::Deserialize(*stored);
            out = nlohmann::ordered_json::parse(*stored).dump(2) + "\n";
        } catch (const RecordError& e) {
            out = "The player record saved in " + where + " cannot be read: " + e.what() +
                  "\nThe next start keeps it aside and creates a new record. Stored text:\n" + *stored + "\n";
        }
    }
    const auto damaged = store.Keys(UserDataController::DAMAGED_PREFIX);
    if (!damaged.empty()) {
        out += "Damaged records kept aside:\n";
        for (const auto& key : damaged) out += "  " + key + "\n";
    }
    return out;
}

void SaveTool::ResetRecord() {
    auto& store = Engine::Storage::Main();
    const auto stored = store.Get(UserDataController::STORE_KEY);
    if (stored) {
        std::string backup = std::string(UserDataController::STORE_KEY) + ".backup." + Engine::Clock::Now().ToIso();
        for (int n = 2; store.Has(backup); ++n) {
            backup = std::string(UserDataController::STORE_KEY) + ".backup." + Engine::Clock::Now().ToIso() + "-" +
                     std::to_string(n);
        }
        // Keep the old record and remove it in one transaction.
        store.Apply({{backup, *stored}, {UserDataController::STORE_KEY, std::nullopt}});
        spdlog::info("player record removed from {}; the old one is kept under '{}'", store.Path().string(), backup);
    }
    UserDataController::UnloadUserData();
}

}  // namespace UserDataModel
