#pragma once
// `twinroll save show|reset`: the stored player record from the command line.
#include <string>

namespace App {

enum class SaveAction { Show, Reset };
int RunSaveCommand(SaveAction action, const std::string& dataDir);

// Points the data folder and the save store at dataDir (the default folder when empty).
void OpenDataDir(const std::string& dataDir);

}  // namespace App
