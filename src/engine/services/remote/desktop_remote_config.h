#pragma once
// The desktop remote-configuration store: the server's values are one JSON object of key -> value, fetched
// from a URL (http, https or file) on the store's own thread. Activated values are kept in the save store,
// so an offline start answers with the last values the server sent. A server that answers 429 throttles
// the store until its Retry-After has passed.
//
// A window run delivers completions when the work is done; a headless run (lockstep) delivers them at the
// start of the next frame, waiting for the work (at most the timeout), so it plays the same every time.
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/services/ads/ad_worker.h"
#include "engine/services/remote/remote_config.h"

namespace Engine {

struct DesktopRemoteConfigOptions {
    // Empty: no server; every fetch is cancelled (reason NotConfigured) and only the defaults answer.
    std::string url;
    bool lockstep = false;
    double timeoutSeconds = 5.0;
    // Keeps activated values in Storage::Main() under CACHE_KEY and reads them back at creation.
    bool cacheInSaveStore = true;
};

class DesktopRemoteConfig final : public IRemoteConfig {
public:
    static constexpr const char* CACHE_KEY = "remote_config";
    // A configuration document is a few hundred bytes; anything far larger is not one.
    static constexpr size_t MAX_DOCUMENT_BYTES = 64 * 1024;
    // How long a 429 without Retry-After throttles.
    static constexpr double DEFAULT_THROTTLE_SECONDS = 60.0;

    explicit DesktopRemoteConfig(DesktopRemoteConfigOptions options);
    // Waits for a fetch still running (at most its timeout) and drops completions not yet delivered.
    ~DesktopRemoteConfig() override;

    void SetDefaultsAsync(const std::map<std::string, std::string>& defaults, ServiceCompletion done) override;
    void FetchAsync(double cacheExpirationSeconds, ServiceCompletion done) override;
    void ActivateAsync(ServiceCompletion done) override;
    FetchInfo Info() const override;
    ConfigValue GetValue(const std::string& key) const override;
    bool HasCachedValues() const override;
    DateTime CachedFetchTime() const override;

    const DesktopRemoteConfigOptions& options() const { return _options; }
    std::thread::id WorkerThreadId() const { return _worker->ThreadId(); }

private:
    // What one fetch brought: the values, or why there are none.
    struct Fetched {
        bool ok = false;
        bool throttled = false;
        double throttleSeconds = 0;
        std::map<std::string, std::string> values;
    };
    static Fetched Fetch(const std::string& url, double timeoutSeconds);
    void LoadCache();
    void SaveCache();

    const DesktopRemoteConfigOptions _options;
    mutable std::mutex _mutex;
    FetchInfo _info;
    std::map<std::string, std::string> _defaults;
    std::map<std::string, std::string> _active;
    std::map<std::string, std::string> _fetched;
    bool _hasFetched = false;
    DateTime _fetchedTime;
    bool _activeFromCache = false;
    DateTime _activeFetchTime;
    std::unique_ptr<AdWorker> _worker;
    int _phaseHandler = 0;
};

}  // namespace Engine
