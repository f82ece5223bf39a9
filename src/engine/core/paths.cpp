/*
 * Finds the content folder and the player's data folder, and keeps each in a function-local static
 * that its setter overwrites. The content search runs once, on first use: the environment
 * variable, then the candidate folders, then the install folder. The data folder is worked out
 * from the environment when its slot is empty, and only DataDir() creates it on disk.
 */
#include "engine/core/paths.h"

#include <cstdlib>
#include <system_error>

namespace Engine::Paths {
namespace {

// A folder holding the game's content has its scenes folder; anything else is passed over.
bool HoldsContent(const std::filesystem::path& dir) {
    std::error_code ec;
    // With the error_code overload a missing or unreadable folder gives false instead of throwing.
    return std::filesystem::is_directory(dir / "scenes", ec);
}

std::filesystem::path ExecutableDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // If the link cannot be read, the empty path makes ContentSearchPath() leave out both
    // executable-relative folders.
    return ec ? std::filesystem::path() : exe.parent_path();
}

std::filesystem::path FindContentRoot() {
    // An empty value counts as unset; any other is taken without the HoldsContent() check.
    if (const char* env = std::getenv("TWINROLL_CONTENT"); env && *env) return std::filesystem::path(env);
    for (const auto& candidate : ContentSearchPath()) {
        if (HoldsContent(candidate)) return candidate;
    }
    // Nothing found: the install's folder, so the error that follows names the place content belongs.
    return std::filesystem::path(TWINROLL_INSTALL_CONTENT_DIR);
}

std::filesystem::path& ContentRootSlot() {
    static std::filesystem::path root = FindContentRoot();
    return root;
}
std::filesystem::path& DataDirSlot() {
    static std::filesystem::path dir;
    return dir;
}
}  // namespace

std::vector<std::filesystem::path> ContentSearchPath() {
    std::vector<std::filesystem::path> path;
    if (auto exeDir = ExecutableDir(); !exeDir.empty()) {
        path.push_back(exeDir / "content");
        // An executable in /opt/game/bin gives /opt/game/share/twinroll.
        path.push_back(exeDir.parent_path() / "share" / "twinroll");
    }
    path.push_back(std::filesystem::path(TWINROLL_INSTALL_CONTENT_DIR));
#ifdef TWINROLL_SOURCE_CONTENT_DIR
    path.push_back(std::filesystem::path(TWINROLL_SOURCE_CONTENT_DIR));
#endif
    return path;
}

std::filesystem::path ContentRoot() { return ContentRootSlot(); }
// If this is the first use, the slot still runs the search before the result is replaced.
void SetContentRoot(std::filesystem::path root) { ContentRootSlot() = std::move(root); }
std::filesystem::path Content(const std::string& relative) { return ContentRoot() / relative; }

std::filesystem::path DataDir() {
    const std::filesystem::path dir = DataDirLocation();
    std::error_code ec;
    // A failed creation is swallowed here, and the path is returned either way.
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    return dir;
}

std::filesystem::path DataDirLocation() {
    auto& dir = DataDirSlot();
    // An empty path means not yet resolved, so SetDataDir() with an empty path brings back the
    // environment lookup.
    if (dir.empty()) {
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
            dir = std::filesystem::path(xdg) / "twinroll";
        } else if (const char* home = std::getenv("HOME"); home && *home) {
            dir = std::filesystem::path(home) / ".local" / "share" / "twinroll";
        }
    }
    return dir;
}
void SetDataDir(std::filesystem::path dir) { DataDirSlot() = std::move(dir); }

}  // namespace Engine::Paths
