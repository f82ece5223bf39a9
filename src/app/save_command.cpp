#include "app/save_command.h"

#include <iostream>

#include "engine/core/paths.h"
#include "engine/storage/key_value_store.h"
#include "game/player_data/save_tool.h"

namespace App {

void OpenDataDir(const std::string& dataDir) {
    if (!dataDir.empty()) Engine::Paths::SetDataDir(dataDir);
    Engine::Storage::OpenMain(Engine::Paths::DataDir() / "save.db");
}

int RunSaveCommand(SaveAction action, const std::string& dataDir) {
    try {
        OpenDataDir(dataDir);
        if (action == SaveAction::Show) {
            std::cout << UserDataModel::SaveTool::ShowRecord() << "\n";
        } else {
            UserDataModel::SaveTool::ResetRecord();
            std::cout << "The stored player record was removed; the next start creates a new one.\n";
        }
        Engine::Storage::CloseMain();
    } catch (const std::exception& e) {
        std::cerr << "twinroll save: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace App
