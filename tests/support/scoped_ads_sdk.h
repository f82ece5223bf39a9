#pragma once
// Installs a desktop ads SDK with the given options as the current one for as long as the scope lives, with
// the network reachable, and afterwards puts back the SDK without ads (the worker is joined) and the network.
#include <memory>

#include "engine/services/ads/ads_sdk.h"
#include "engine/services/ads/desktop_ads_sdk.h"
#include "engine/services/network.h"

namespace TestSupport {

// Quick, deterministic defaults for tests: no latency, lockstep worker, an automatic viewer, short ads.
inline Engine::DesktopAdsOptions FastAdsOptions(Engine::AdViewerPolicy policy = Engine::AdViewerPolicy::Watch) {
    Engine::DesktopAdsOptions options = Engine::DesktopAdsOptions::ForRun(policy, true);
    options.initLatency = 0;
    options.loadLatency = 0;
    options.rewardedDuration = 1.0;
    options.interstitialDuration = 0.5;
    options.closeEarlyAfter = 0.25;
    return options;
}

class ScopedAdsSdk {
public:
    explicit ScopedAdsSdk(const Engine::DesktopAdsOptions& options) {
        Engine::Network::SetReachable(options.policy != Engine::AdViewerPolicy::Offline);
        _sdk = std::make_shared<Engine::DesktopAdsSdk>(options);
        Engine::Ads::Set(_sdk);
    }
    ~ScopedAdsSdk() {
        Engine::Ads::Set(nullptr);
        _sdk.reset();
        Engine::Network::SetReachable(true);
    }
    ScopedAdsSdk(const ScopedAdsSdk&) = delete;
    ScopedAdsSdk& operator=(const ScopedAdsSdk&) = delete;

    Engine::DesktopAdsSdk& operator*() const { return *_sdk; }
    Engine::DesktopAdsSdk* operator->() const { return _sdk.get(); }

private:
    std::shared_ptr<Engine::DesktopAdsSdk> _sdk;
};

}  // namespace TestSupport
