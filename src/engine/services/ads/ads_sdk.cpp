/*
 * Holds the process's current ads SDK in one static pointer and swaps it on request. The pointer
 * starts out at, and falls back to, an implementation that does nothing, so game code can call
 * through Current() without a null check. ConfigureDesktop sets network reachability, builds a
 * desktop SDK and destroys the one it replaces; Shutdown goes back to the implementation without
 * ads. The pointer has no lock, so these calls belong on the main thread.
 */
#include "engine/services/ads/ads_sdk.h"

#include <spdlog/spdlog.h>

#include <utility>

#include "engine/app/application.h"
#include "engine/services/ads/desktop_ads_sdk.h"
#include "engine/services/network.h"

namespace Engine {
namespace {

// No ad network at all: initialisation never completes and no ad ever loads, so every readiness question
// answers "not loaded" and nothing is ever shown.
class NoAd final : public InterstitialAd {
public:
    using InterstitialAd::InterstitialAd;
    void LoadAd(const AdRequest&) override {}
    bool IsLoaded() const override { return false; }
    void Show() override {}
    void Destroy() override {}
};

class NoRewardedAd final : public RewardedAd {
public:
    using RewardedAd::RewardedAd;
    void LoadAd(const AdRequest&) override {}
    bool IsLoaded() const override { return false; }
    void Show() override {}
    void Destroy() override {}
};

class NoAdsSdk final : public IAdsSdk {
public:
    void SetPauseAppWhileAdShown(bool) override {}
    void SetRequestConfiguration(const AdRequestConfiguration&) override {}
    // The callback is dropped uncalled; whatever the game chains to it does not run.
    void Initialize(std::function<void(const AdInitializationStatus&)>) override {
        spdlog::debug("ads: no ads service is installed; no ads will be shown");
    }
    std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& adUnitId) override {
        return std::make_shared<NoAd>(adUnitId);
    }
    std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) override {
        return std::make_shared<NoRewardedAd>(adUnitId);
    }
};

// Returned by reference so that Set can exchange the pointer in place.
std::shared_ptr<IAdsSdk>& Installed() {
    static std::shared_ptr<IAdsSdk> sdk = std::make_shared<NoAdsSdk>();
    return sdk;
}

}  // namespace

namespace Ads {

IAdsSdk& Current() { return *Installed(); }

std::shared_ptr<IAdsSdk> Set(std::shared_ptr<IAdsSdk> sdk) {
    // Null is replaced before the exchange, which keeps Installed() non-null for Current().
    if (!sdk) sdk = std::make_shared<NoAdsSdk>();
    return std::exchange(Installed(), std::move(sdk));
}

void ConfigureDesktop(AdViewerPolicy policy, bool offline, std::optional<bool> automaticViewer) {
    const bool headless = Application::IsHeadless();
    // Either switch is enough: policy Watch with offline=true keeps Watch in the options, yet
    // loads still fail because DrawFill also asks Network.
    const bool reachable = !offline && policy != AdViewerPolicy::Offline;
    Network::SetReachable(reachable);
    DesktopAdsOptions options = DesktopAdsOptions::ForRun(policy, headless);
    // Overrides the viewer only. Lockstep still follows headless, so a window with an automatic
    // viewer keeps real-time delays.
    if (automaticViewer) options.automaticViewer = *automaticViewer;
    // Replace first, then let the old one go: its destructor joins its worker.
    auto previous = Set(std::make_shared<DesktopAdsSdk>(options));
    previous.reset();
    spdlog::debug("ads: desktop ads, viewer policy '{}'{}, network {}", AdViewerPolicyName(policy),
                 options.automaticViewer ? " (automatic viewer)" : " (the player watches)",
                 reachable ? "reachable" : "offline");
}

void Shutdown() {
    auto previous = Set(nullptr);
    previous.reset();
}

}  // namespace Ads
}  // namespace Engine
