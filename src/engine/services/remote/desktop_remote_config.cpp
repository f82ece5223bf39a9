#include "engine/services/remote/desktop_remote_config.h"

#include <spdlog/spdlog.h>

#include <nlohmann/json.hpp>

#include "engine/app/application.h"
#include "engine/core/json_parse.h"
#include "engine/core/time.h"
#include "engine/services/network.h"
#include "engine/services/remote/http_get.h"
#include "engine/storage/key_value_store.h"
#include "engine/time/clock.h"

namespace Engine {
namespace {

// Servers send every value as text; a number or a flag is kept as it is written.
std::string ValueText(const nlohmann::json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace

DesktopRemoteConfig::DesktopRemoteConfig(DesktopRemoteConfigOptions options)
    : _options(std::move(options)),
      _worker(std::make_unique<AdWorker>(_options.lockstep ? AdWorker::Pacing::Lockstep
                                                           : AdWorker::Pacing::RealTime)) {
    if (_options.cacheInSaveStore) LoadCache();
    if (_options.lockstep) {
        _worker->Release(Time::unscaledTime());
        _phaseHandler = Application::AddPhaseHandler(FramePhase::Input, [this] {
            // Whatever the store owes by now is delivered before this frame's posted work is drained.
            _worker->Release(Time::unscaledTime());
        });
    }
}

DesktopRemoteConfig::~DesktopRemoteConfig() {
    if (_phaseHandler) Application::RemovePhaseHandler(_phaseHandler);
    _worker.reset();
}

void DesktopRemoteConfig::SetDefaultsAsync(const std::map<std::string, std::string>& defaults,
                                           ServiceCompletion done) {
    {
        std::lock_guard lock(_mutex);
        _defaults = defaults;
    }
    _worker->Post(0, [done = std::move(done)] {
        if (done) done(ServiceTaskEnd::Completed);
    });
}

void DesktopRemoteConfig::FetchAsync(double /*cacheExpirationSeconds*/, ServiceCompletion done) {
    // Every fetch asks the server: the game asks once per run, with an expiration of zero.
    const DateTime now = Clock::Now();
    std::lock_guard lock(_mutex);
    if (_options.url.empty()) {
        _info.lastFetchStatus = LastFetchStatus::Failure;
        _info.lastFetchFailureReason = FetchFailureReason::NotConfigured;
        _worker->Post(0, [done = std::move(done)] {
            if (done) done(ServiceTaskEnd::Cancelled);
        });
        return;
    }
    if (_info.lastFetchFailureReason == FetchFailureReason::Throttled && now < _info.throttledEndTime) {
        _worker->Post(0, [done = std::move(done)] {
            if (done) done(ServiceTaskEnd::Faulted);
        });
        return;
    }
    _info.lastFetchStatus = LastFetchStatus::Pending;
    _info.lastFetchFailureReason = FetchFailureReason::None;
    _worker->Post(0, [this, now, done = std::move(done)] {
        Fetched fetched = Fetch(_options.url, _options.timeoutSeconds);
        {
            std::lock_guard lock(_mutex);
            if (fetched.ok) {
                _info.lastFetchStatus = LastFetchStatus::Success;
                _info.fetchTime = now;
                _fetched = std::move(fetched.values);
                _fetchedTime = now;
                _hasFetched = true;
            } else {
                _info.lastFetchStatus = LastFetchStatus::Failure;
                _info.lastFetchFailureReason =
                    fetched.throttled ? FetchFailureReason::Throttled : FetchFailureReason::Error;
                if (fetched.throttled) _info.throttledEndTime = now.AddSeconds(fetched.throttleSeconds);
            }
        }
        if (done) done(fetched.ok ? ServiceTaskEnd::Completed : ServiceTaskEnd::Faulted);
    });
}

DesktopRemoteConfig::Fetched DesktopRemoteConfig::Fetch(const std::string& url, double timeoutSeconds) {
    Fetched out;
    const std::string shown = UrlForLog(url);
    if (!Network::IsReachable() && url.rfind("file://", 0) != 0) {
        spdlog::info("remote config: no network to fetch {} over", shown);
        return out;
    }
    const HttpGetResult got = HttpGet(url, timeoutSeconds, MAX_DOCUMENT_BYTES);
    if (!got.transferred) {
        spdlog::info("remote config: could not fetch {}: {}", shown, got.error);
        return out;
    }
    if (got.status == 429) {
        out.throttled = true;
        out.throttleSeconds = got.retryAfterSeconds.value_or(DEFAULT_THROTTLE_SECONDS);
        return out;
    }
    if (!got.Ok()) {
        spdlog::warn("remote config: {} answered HTTP {}", shown, got.status);
        return out;
    }
    nlohmann::json document;
    try {
        // key -> value: two levels are all a configuration needs.
        document = ParseJson(got.body, {.maxDepth = 2});
    } catch (const JsonParseError& e) {
        spdlog::warn("remote config: {} is not a JSON document: {}", shown, e.what());
        return out;
    }
    if (!document.is_object()) {
        spdlog::warn("remote config: {} holds {} where an object of key -> value is expected", shown,
                     document.type_name());
        return out;
    }
    for (const auto& [key, value] : document.items()) out.values[key] = ValueText(value);
    out.ok = true;
    return out;
}

void DesktopRemoteConfig::ActivateAsync(ServiceCompletion done) {
    bool changed = false;
    {
        std::lock_guard lock(_mutex);
        if (_hasFetched) {
            _active = _fetched;
            _activeFetchTime = _fetchedTime;
            _activeFromCache = false;
            _hasFetched = false;
            changed = true;
        }
    }
    // The save store belongs to the main thread, so the values are kept here rather than on the worker.
    if (changed && _options.cacheInSaveStore) SaveCache();
    _worker->Post(0, [done = std::move(done)] {
        if (done) done(ServiceTaskEnd::Completed);
    });
}

FetchInfo DesktopRemoteConfig::Info() const {
    std::lock_guard lock(_mutex);
    return _info;
}

ConfigValue DesktopRemoteConfig::GetValue(const std::string& key) const {
    std::lock_guard lock(_mutex);
    if (auto it = _active.find(key); it != _active.end()) return {it->second, ValueSource::Remote};
    if (auto it = _defaults.find(key); it != _defaults.end()) return {it->second, ValueSource::Default};
    return {};
}

bool DesktopRemoteConfig::HasCachedValues() const {
    std::lock_guard lock(_mutex);
    return _activeFromCache;
}

DateTime DesktopRemoteConfig::CachedFetchTime() const {
    std::lock_guard lock(_mutex);
    return _activeFromCache ? _activeFetchTime : DateTime();
}

void DesktopRemoteConfig::LoadCache() {
    std::optional<std::string> text;
    try {
        text = Storage::Main().Get(CACHE_KEY);
    } catch (const StorageError& e) {
        spdlog::warn("remote config: the kept values cannot be read: {}", e.what());
        return;
    }
    if (!text) return;
    try {
        const nlohmann::json cache = ParseJson(*text, {.maxDepth = 3});
        const auto time = DateTime::Parse(cache.at("fetchTime").get<std::string>());
        const auto& values = cache.at("values");
        if (!time || !values.is_object()) throw std::runtime_error("fetchTime or values is not as written");
        std::map<std::string, std::string> active;
        for (const auto& [key, value] : values.items()) active[key] = value.get<std::string>();
        std::lock_guard lock(_mutex);
        _active = std::move(active);
        _activeFetchTime = *time;
        _activeFromCache = true;
    } catch (const std::exception& e) {
        // Only a cache: the next activation writes it anew.
        spdlog::warn("remote config: the kept values under '{}' are damaged and not used: {}", CACHE_KEY, e.what());
    }
}

void DesktopRemoteConfig::SaveCache() {
    nlohmann::json cache;
    {
        std::lock_guard lock(_mutex);
        cache["fetchTime"] = _activeFetchTime.ToIso();
        cache["values"] = _active;
    }
    try {
        Storage::Main().Set(CACHE_KEY, cache.dump());
    } catch (const StorageError& e) {
        spdlog::warn("remote config: the activated values cannot be kept for offline starts: {}", e.what());
    }
}

}  // namespace Engine
