/*
 * Routes analytics calls to one process-wide service held in a function-local static. The slot
 * starts with an implementation that discards events and properties, and Set puts a fresh one
 * there when given null, so the free functions can forward without a null check.
 */
#include "engine/services/analytics_service.h"

namespace Engine {
namespace {

class DroppingAnalytics final : public IAnalyticsService {
public:
    void LogEvent(const std::string&, const std::vector<AnalyticsParameter>&) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}
};

std::shared_ptr<IAnalyticsService>& CurrentSlot() {
    static std::shared_ptr<IAnalyticsService> current = std::make_shared<DroppingAnalytics>();
    return current;
}

}  // namespace

namespace Analytics {

IAnalyticsService& Current() { return *CurrentSlot(); }

std::shared_ptr<IAnalyticsService> Set(std::shared_ptr<IAnalyticsService> service) {
    if (!service) service = std::make_shared<DroppingAnalytics>();
    // Moving out empties the slot until the next line refills it, so a call to Current between the
    // two would dereference null.
    std::shared_ptr<IAnalyticsService> previous = std::move(CurrentSlot());
    CurrentSlot() = std::move(service);
    return previous;
}

void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    Current().LogEvent(name, parameters);
}

void SetUserProperty(const std::string& name, const std::string& value) { Current().SetUserProperty(name, value); }

void SetCollectionEnabled(bool enabled) { Current().SetCollectionEnabled(enabled); }

const char* LogEventCallName() { return "Engine::Analytics::LogEvent"; }

}  // namespace Analytics
}  // namespace Engine
