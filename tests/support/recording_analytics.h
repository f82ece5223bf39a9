#pragma once
// A fake analytics service that remembers every event and user property, installed as the current
// service for as long as the scope lives and replaced by the previous one afterwards.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/analytics_service.h"

namespace TestSupport {

struct RecordedEvent {
    std::string name;
    std::vector<Engine::AnalyticsParameter> parameters;
    bool operator==(const RecordedEvent&) const = default;
};

class RecordingAnalytics final : public Engine::IAnalyticsService {
public:
    void LogEvent(const std::string& name, const std::vector<Engine::AnalyticsParameter>& parameters) override {
        events.push_back({name, parameters});
    }
    void SetUserProperty(const std::string& name, const std::string& value) override {
        userProperties.emplace_back(name, value);
    }
    void SetCollectionEnabled(bool enabled) override { collectionEnabled = enabled; }

    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const RecordedEvent& event : events) names.push_back(event.name);
        return names;
    }

    std::vector<RecordedEvent> events;
    std::vector<std::pair<std::string, std::string>> userProperties;
    bool collectionEnabled = true;
};

// Installs a fresh RecordingAnalytics for the scope.
class ScopedRecordingAnalytics {
public:
    ScopedRecordingAnalytics()
        : _recorder(std::make_shared<RecordingAnalytics>()), _previous(Engine::Analytics::Set(_recorder)) {}
    ~ScopedRecordingAnalytics() { Engine::Analytics::Set(std::move(_previous)); }
    ScopedRecordingAnalytics(const ScopedRecordingAnalytics&) = delete;
    ScopedRecordingAnalytics& operator=(const ScopedRecordingAnalytics&) = delete;

    RecordingAnalytics& operator*() const { return *_recorder; }
    RecordingAnalytics* operator->() const { return _recorder.get(); }

private:
    std::shared_ptr<RecordingAnalytics> _recorder;
    std::shared_ptr<Engine::IAnalyticsService> _previous;
};

}  // namespace TestSupport
