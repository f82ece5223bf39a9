#include "engine/services/remote/remote_config.h"

#include <charconv>

namespace Engine {
namespace {

// The store of a build without a remote-configuration server: it answers with the defaults only.
class NoServerRemoteConfig final : public IRemoteConfig {
public:
    void SetDefaultsAsync(const std::map<std::string, std::string>& defaults, ServiceCompletion done) override {
        _defaults = defaults;
        if (done) done(ServiceTaskEnd::Completed);
    }
    void FetchAsync(double, ServiceCompletion done) override {
        _info.lastFetchStatus = LastFetchStatus::Failure;
        _info.lastFetchFailureReason = FetchFailureReason::NotConfigured;
        if (done) done(ServiceTaskEnd::Cancelled);
    }
    void ActivateAsync(ServiceCompletion done) override {
        if (done) done(ServiceTaskEnd::Completed);
    }
    FetchInfo Info() const override { return _info; }
    ConfigValue GetValue(const std::string& key) const override {
        auto it = _defaults.find(key);
        if (it == _defaults.end()) return {};
        return {it->second, ValueSource::Default};
    }

private:
    std::map<std::string, std::string> _defaults;
    FetchInfo _info;
};

std::shared_ptr<IRemoteConfig>& CurrentSlot() {
    static std::shared_ptr<IRemoteConfig> current = std::make_shared<NoServerRemoteConfig>();
    return current;
}

}  // namespace

std::optional<int64_t> ConfigValue::LongValue() const {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

namespace RemoteConfig {

IRemoteConfig& Current() { return *CurrentSlot(); }

std::shared_ptr<IRemoteConfig> Set(std::shared_ptr<IRemoteConfig> store) {
    if (!store) store = std::make_shared<NoServerRemoteConfig>();
    std::shared_ptr<IRemoteConfig> previous = std::move(CurrentSlot());
    CurrentSlot() = std::move(store);
    return previous;
}

}  // namespace RemoteConfig
}  // namespace Engine
