#pragma once
// Where content is read from and where the player's data is kept.
#include <filesystem>
#include <string>

namespace Engine::Paths {

// Root of the designer-edited content (scenes, prefabs, catalogues, sounds). Defaults to the source tree's
// content/ folder, or $TWINROLL_CONTENT when set.
std::filesystem::path ContentRoot();
void SetContentRoot(std::filesystem::path root);
// content/<relative>
std::filesystem::path Content(const std::string& relative);

// Folder for the save store, settings and logs: --data-dir, else $XDG_DATA_HOME/twinroll, else
// ~/.local/share/twinroll. Created on first use.
std::filesystem::path DataDir();
// The folder DataDir() names, without creating it (tools that only look must not leave one behind).
std::filesystem::path DataDirLocation();
void SetDataDir(std::filesystem::path dir);

}  // namespace Engine::Paths
