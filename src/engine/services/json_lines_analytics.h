#pragma once
// Desktop analytics: every event and user property becomes one JSON line appended to a log file, so a
// play session can be checked by reading (or tailing) the file while the game runs.
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "engine/services/analytics_service.h"

namespace Engine {

class JsonLinesAnalytics final : public IAnalyticsService {
public:
    // The file is opened for appending on the first line to write, so a run with collection off leaves
    // no file behind.
    explicit JsonLinesAnalytics(std::filesystem::path logPath);

    // {"event":name,"params":{name:value,...}}  (params {} when there are none)
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;
    // {"user_property":name,"value":value}
    void SetUserProperty(const std::string& name, const std::string& value) override;
    // On by default; while off nothing is written.
    void SetCollectionEnabled(bool enabled) override;
    bool CollectionEnabled() const;

    const std::filesystem::path& LogPath() const { return _logPath; }
    // Why the log cannot be written ("is a folder, not a file"), or empty; creates its missing folders. Asked
    // before a run, so a bad --analytics-log stops the run at once instead of dropping every event.
    std::string WriteProblem() const;
    // Where the desktop game keeps the log when no --analytics-log is given: the data dir.
    static std::filesystem::path DefaultLogPath();

private:
    void WriteLine(const std::string& line);

    std::filesystem::path _logPath;
    mutable std::mutex _mutex;
    std::ofstream _out;
    bool _collectionEnabled = true;
    bool _opened = false;
    // A missing or unwritable log is reported once, not once per event.
    bool _failureReported = false;
};

}  // namespace Engine
