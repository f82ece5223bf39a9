#pragma once
// DesktopAdsSdk: the ads SDK of desktop runs. It behaves like a mobile network would: initialisation, loads
// and every event happen on its own worker thread (AdWorker), loads take a settable time and are filled with
// a settable chance, and a shown ad covers the screen (AdPresentation, drawn as a Graphics overlay) while
// the game keeps running underneath. Which ad the viewer watches to the end is up to the player in a window
// and up to the viewer policy in headless runs.
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/ads/ads_sdk.h"

namespace Engine {

class AdPresentation;

struct DesktopAdsOptions {
    AdViewerPolicy policy = AdViewerPolicy::Watch;
    // True: the policy decides when each ad is closed. False: the player closes it (a window).
    bool automaticViewer = true;
    // True: the worker's delays count in frame time and every due event is raised before the next frame's
    // posted work runs, so headless runs repeat exactly. False: delays are real time (a window).
    bool lockstep = true;
    double initLatency = 0.3;        // seconds until initialisation completes
    double loadLatency = 1.0;        // seconds a load takes
    double fill = 1.0;               // chance, 0..1, that a load gets an ad
    double rewardedDuration = 5.0;   // the rewarded ad's timer
    double interstitialDuration = 3.0;
    double closeEarlyAfter = 1.0;    // when the close-early viewer closes (never after half the timer)
    uint32_t seed = 1;               // of the fill draws

    // The options of a run started with this policy: automatic and lockstep when headless.
    static DesktopAdsOptions ForRun(AdViewerPolicy policy, bool headless);
};

enum class AdFormat { Interstitial, Rewarded };

// One LoadAd call as the network received it.
struct DesktopAdLoad {
    AdFormat format;
    std::string adUnitId;
    AdRequest request;
};

class DesktopAdsSdk final : public IAdsSdk {
public:
    // Installs its frame handler (worker pacing, the ad on screen); the destructor removes it, takes any ad
    // off the screen and joins the worker. Main thread.
    explicit DesktopAdsSdk(DesktopAdsOptions options = {});
    ~DesktopAdsSdk() override;
    DesktopAdsSdk(const DesktopAdsSdk&) = delete;
    DesktopAdsSdk& operator=(const DesktopAdsSdk&) = delete;

    void SetPauseAppWhileAdShown(bool pause) override;
    void SetRequestConfiguration(const AdRequestConfiguration& configuration) override;
    void Initialize(std::function<void(const AdInitializationStatus&)> onComplete) override;
    std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& adUnitId) override;
    std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) override;
    bool IsShowingAd() const override;

    // ---- What tools and tests can look at (main thread) ----
    const DesktopAdsOptions& options() const;
    std::thread::id WorkerThreadId() const;
    bool pauseAppWhileAdShown() const;
    const AdRequestConfiguration& requestConfiguration() const;
    int initializeCalls() const;
    // The latest loads (up to a few hundred), oldest first.
    const std::vector<DesktopAdLoad>& loads() const;
    // The ad on screen, or nullptr.
    AdPresentation* presentation() const;

    // The frame handler's work, callable directly: lets due worker jobs run (lockstep), passes input to the
    // ad on screen and moves its timer by `unscaledDelta`.
    void Tick(double unscaledDelta);

    struct Core;

private:
    std::shared_ptr<Core> _core;
    int _phaseHandler = 0;
};

}  // namespace Engine
