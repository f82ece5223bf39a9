#pragma once
// `twinroll save show|reset|restore`: the stored player record from the command line.
#include <string>

namespace App {

enum class SaveAction { Show, Reset, Restore };
// `key` is the kept-aside record for Restore. Returns the process exit code.
int RunSaveCommand(SaveAction action, const std::string& dataDir, const std::string& key = {});

// Points the data folder and the save store at dataDir (the default folder when empty), holding the folder's
// lock for the rest of the process so no second copy of the game plays on it. Throws with one clear line
// when the folder cannot be used or another copy holds it.
void OpenDataDir(const std::string& dataDir);

}  // namespace App
