#pragma once
// ScriptAnalytics: reads back the desktop analytics log (one JSON line per event or user property) so
// scripts can check what the game reported. Only the lines written since the script started count: the log
// is appended to across runs.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Engine::ScriptAnalytics {

struct Entry {
    bool isEvent = true;              // an event; otherwise a user property
    std::string name;                 // event or property name
    nlohmann::ordered_json params;    // event parameters (an object)
    std::string value;                // property value
};

// The log the installed analytics service writes, or empty when it writes none.
std::filesystem::path CurrentLogPath();
// Its size now (0 when it does not exist yet).
std::uintmax_t SizeOf(const std::filesystem::path& log);
// Entries from byte `from` on, in order; lines that are not such JSON are skipped.
std::vector<Entry> Read(const std::filesystem::path& log, std::uintmax_t from);

}  // namespace Engine::ScriptAnalytics
