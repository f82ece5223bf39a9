#include "engine/services/json_lines_analytics.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/core/paths.h"
#include "engine/core/writable_file.h"

namespace Engine {
namespace {

// Parameters keep the order the game gave them in.
using Json = nlohmann::ordered_json;

std::string Dump(const Json& json) {
    // Names can come from content or ad placements; a stray invalid UTF-8 byte must not throw out of a
    // report, so it is replaced instead.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path logPath) : _logPath(std::move(logPath)) {}

std::filesystem::path JsonLinesAnalytics::DefaultLogPath() { return Paths::DataDir() / "analytics.jsonl"; }

std::string JsonLinesAnalytics::WriteProblem() const { return WritableFileProblem(_logPath); }

void JsonLinesAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    Json params = Json::object();
    for (const AnalyticsParameter& parameter : parameters) {
        std::visit([&](const auto& value) { params[parameter.name] = value; }, parameter.value);
    }
    Json line = Json::object();
    line["event"] = name;
    line["params"] = std::move(params);
    WriteLine(Dump(line));
}

void JsonLinesAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    Json line = Json::object();
    line["user_property"] = name;
    line["value"] = value;
    WriteLine(Dump(line));
}

void JsonLinesAnalytics::SetCollectionEnabled(bool enabled) {
    std::lock_guard lock(_mutex);
    _collectionEnabled = enabled;
}

bool JsonLinesAnalytics::CollectionEnabled() const {
    std::lock_guard lock(_mutex);
    return _collectionEnabled;
}

void JsonLinesAnalytics::WriteLine(const std::string& line) {
    std::lock_guard lock(_mutex);
    if (!_collectionEnabled) return;
    if (!_opened) {
        _opened = true;
        _out.open(_logPath, std::ios::out | std::ios::app | std::ios::binary);
    }
    if (!_out.is_open() || !_out.good()) {
        if (!_failureReported) {
            _failureReported = true;
            spdlog::warn("Analytics log '{}' cannot be written; analytics events are dropped", _logPath.string());
        }
        return;
    }
    // Flushed per line: a crash loses nothing and a reader sees each event as it happens.
    _out << line << '\n';
    _out.flush();
}

}  // namespace Engine
