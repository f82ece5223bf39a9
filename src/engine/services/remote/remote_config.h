#pragma once
// The remote-configuration store as the game sees it: defaults installed by the game, a fetch of the
// server's values, their activation, what the last fetch did, and a typed lookup of one value. Completions
// run on the store's own thread, never on the main thread; game code hands its work on with
// MainThread::Post. The calls themselves are made on the main thread.
//
// One store is current for the process. Until one is installed the current one has nothing to fetch from:
// every fetch ends at once as cancelled, with the failure reason NotConfigured.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/time/date_time.h"

namespace Engine {

// How an asynchronous service call ended, as the caller's continuation sees it.
enum class ServiceTaskEnd { Completed, Faulted, Cancelled };
using ServiceCompletion = std::function<void(ServiceTaskEnd)>;

enum class LastFetchStatus { Success, Failure, Pending };
// Why the last fetch failed. NotConfigured: there is no server to ask (no address given).
enum class FetchFailureReason { None, Throttled, Error, NotConfigured };

struct FetchInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::None;
    // When the values now fetched were fetched (MinValue before any successful fetch).
    DateTime fetchTime;
    // Until when the server asked not to be asked again (after a throttled fetch).
    DateTime throttledEndTime;
};

// Where a value came from: the activated server values, the installed defaults, or neither.
enum class ValueSource { Remote, Default, Static };

// One looked-up value: its text, as servers send every value.
struct ConfigValue {
    std::string text;
    ValueSource source = ValueSource::Static;

    // The text as a whole decimal number ("42", "-3"); empty for anything else ("", "1.5", "7 ", "1e3").
    std::optional<int64_t> LongValue() const;
};

class IRemoteConfig {
public:
    virtual ~IRemoteConfig() = default;

    // The services platform's check that what it needs is in place (and its repair when it can). Services
    // without such a step complete at once.
    virtual void CheckAndFixDependenciesAsync(ServiceCompletion done) {
        if (done) done(ServiceTaskEnd::Completed);
    }

    // Values used for keys the activated server values do not hold.
    virtual void SetDefaultsAsync(const std::map<std::string, std::string>& defaults, ServiceCompletion done) = 0;
    // Asks the server, unless values fetched less than `cacheExpirationSeconds` ago are at hand (0: always
    // ask). The fetched values wait for ActivateAsync.
    virtual void FetchAsync(double cacheExpirationSeconds, ServiceCompletion done) = 0;
    // Makes the last fetched values the ones GetValue answers with, and keeps them for offline starts.
    virtual void ActivateAsync(ServiceCompletion done) = 0;
    virtual FetchInfo Info() const = 0;
    virtual ConfigValue GetValue(const std::string& key) const = 0;
    // Whether GetValue answers with server values activated in an earlier run (the store's cache), which
    // stand in for the server while it cannot be reached. When is cachedFetchTime.
    virtual bool HasCachedValues() const { return false; }
    virtual DateTime CachedFetchTime() const { return {}; }
};

namespace RemoteConfig {

// The store currently installed (never null). Main thread only.
IRemoteConfig& Current();
// Installs a store, or the one without a server for nullptr, and hands back the one it replaces.
std::shared_ptr<IRemoteConfig> Set(std::shared_ptr<IRemoteConfig> store);

}  // namespace RemoteConfig

}  // namespace Engine
