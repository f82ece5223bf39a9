#pragma once
// The analytics service the game reports to: named events with a few named parameters, and user
// properties. One service is current for the whole process; until something else is installed it drops
// everything, so code and tests that never set one up still run.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace Engine {

// One named event parameter; the back ends accept text or whole numbers only.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, std::int64_t> value;

    bool operator==(const AnalyticsParameter&) const = default;
};

class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;
    // Never report failure to the caller: the game does not depend on delivery.
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    // Lets the start-up code turn collection on or off; services without such a switch ignore it.
    virtual void SetCollectionEnabled(bool /*enabled*/) {}
};

namespace Analytics {

// The service currently installed (never null: the dropping one when none is set).
IAnalyticsService& Current();
// Installs a service, or the dropping one for nullptr, and hands back the one it replaces. Main thread
// only, and not while a call into the current service is running.
std::shared_ptr<IAnalyticsService> Set(std::shared_ptr<IAnalyticsService> service);

// Shorthands for the current service.
void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters);
void SetUserProperty(const std::string& name, const std::string& value);
void SetCollectionEnabled(bool enabled);

// Qualified name of LogEvent above, as the game's debug line names the call it made.
const char* LogEventCallName();

}  // namespace Analytics
}  // namespace Engine
