#include "engine/core/paths.h"

#include <cstdlib>

namespace Engine::Paths {
namespace {
std::filesystem::path& ContentRootSlot() {
    static std::filesystem::path root = [] {
        if (const char* env = std::getenv("TWINROLL_CONTENT"); env && *env) return std::filesystem::path(env);
        return std::filesystem::path(TWINROLL_CONTENT_DIR);
    }();
    return root;
}
std::filesystem::path& DataDirSlot() {
    static std::filesystem::path dir;
    return dir;
}
}  // namespace

std::filesystem::path ContentRoot() { return ContentRootSlot(); }
void SetContentRoot(std::filesystem::path root) { ContentRootSlot() = std::move(root); }
std::filesystem::path Content(const std::string& relative) { return ContentRoot() / relative; }

std::filesystem::path DataDir() {
    const std::filesystem::path dir = DataDirLocation();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

std::filesystem::path DataDirLocation() {
    auto& dir = DataDirSlot();
    if (dir.empty()) {
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
            dir = std::filesystem::path(xdg) / "twinroll";
        } else if (const char* home = std::getenv("HOME"); home && *home) {
            dir = std::filesystem::path(home) / ".local" / "share" / "twinroll";
        } else {
            dir = std::filesystem::current_path() / "twinroll-data";
        }
    }
    return dir;
}
void SetDataDir(std::filesystem::path dir) { DataDirSlot() = std::move(dir); }

}  // namespace Engine::Paths
