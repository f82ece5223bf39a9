#pragma once
// Where content is read from and where the player's data is kept.
#include <filesystem>
#include <string>
#include <vector>

namespace Engine::Paths {

// Root of the designer-edited content (scenes, prefabs, catalogues, sounds): $TWINROLL_CONTENT when set,
// else the first folder of ContentSearchPath() that holds content.
std::filesystem::path ContentRoot();
// Where content is looked for, in order: content/ next to the executable, share/twinroll beside the
// executable's folder (an installed copy, wherever its prefix was moved), the install prefix's
// share/twinroll, and, in developer builds, the source tree's content/ (runs from the build tree).
std::vector<std::filesystem::path> ContentSearchPath();
void SetContentRoot(std::filesystem::path root);
// content/<relative>
std::filesystem::path Content(const std::string& relative);

// Folder for the save store, settings and logs: --data-dir, else $XDG_DATA_HOME/twinroll, else
// ~/.local/share/twinroll. Empty when none of them is known (no HOME): the game then asks for --data-dir
// rather than guess. Created on first use.
std::filesystem::path DataDir();
// The folder DataDir() names, without creating it (tools that only look must not leave one behind).
std::filesystem::path DataDirLocation();
void SetDataDir(std::filesystem::path dir);

}  // namespace Engine::Paths
