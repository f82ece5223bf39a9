/*
 * Finds the log of the installed analytics service and turns its lines into entries. A caller
 * notes the path and SizeOf at its start and later passes that size to Read, which then returns
 * only what was appended since.
 */
#include "engine/script/script_analytics.h"

#include <fstream>

#include "engine/services/analytics_service.h"
#include "engine/services/json_lines_analytics.h"

namespace Engine::ScriptAnalytics {

std::filesystem::path CurrentLogPath() {
    auto* log = dynamic_cast<JsonLinesAnalytics*>(&Analytics::Current());
    return log ? log->LogPath() : std::filesystem::path{};
}

std::uintmax_t SizeOf(const std::filesystem::path& log) {
    std::error_code ec;
    auto size = std::filesystem::file_size(log, ec);
    // On an error file_size returns a huge value, not 0. With 0, a log created later is read from
    // its first byte.
    return ec ? 0 : size;
}

std::vector<Entry> Read(const std::filesystem::path& log, std::uintmax_t from) {
    std::vector<Entry> out;
    if (log.empty()) return out;
    std::ifstream in(log, std::ios::binary);
    if (!in) return out;
    in.seekg(std::streamoff(from));
    if (!in) return out;
    std::string line;
    while (std::getline(in, line)) {
        // With exceptions off, a malformed line comes back as discarded and is skipped.
        auto json = nlohmann::ordered_json::parse(line, nullptr, false);
        if (json.is_discarded() || !json.is_object()) continue;
        Entry entry;
        if (json.contains("event") && json["event"].is_string()) {
            entry.name = json["event"].get<std::string>();
            entry.params = json.value("params", nlohmann::ordered_json::object());
            // Params of another type are replaced, so an event's params are an object in every
            // case.
            if (!entry.params.is_object()) entry.params = nlohmann::ordered_json::object();
        } else if (json.contains("user_property") && json["user_property"].is_string()) {
            entry.isEvent = false;
            entry.name = json["user_property"].get<std::string>();
            if (json.contains("value") && json["value"].is_string()) entry.value = json["value"].get<std::string>();
        } else {
            continue;
        }
        out.push_back(std::move(entry));
    }
    return out;
}

}  // namespace Engine::ScriptAnalytics
