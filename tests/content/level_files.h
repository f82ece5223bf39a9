#pragma once
// The levels that ship, found by their file names (content/levels/level_N.json), for the tests that play
// every level.
#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/paths.h"

namespace TestSupport {

inline std::filesystem::path LevelsDir() { return Engine::Paths::ContentRoot() / "levels"; }

// The numbers of every content/levels/level_N.json, in order.
inline std::vector<int> LevelNumbers() {
    std::vector<int> numbers;
    std::error_code ec;
    static const std::regex name(R"(level_([0-9]+)\.json)");
    for (const auto& entry : std::filesystem::directory_iterator(LevelsDir(), ec)) {
        std::smatch m;
        std::string file = entry.path().filename().string();
        if (entry.is_regular_file() && std::regex_match(file, m, name)) numbers.push_back(std::stoi(m[1]));
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

inline std::string LevelSceneName(int level) { return "Level " + std::to_string(level); }
inline std::filesystem::path LevelSolution(int level) {
    return LevelsDir() / "solutions" / ("level_" + std::to_string(level) + ".script");
}

}  // namespace TestSupport
