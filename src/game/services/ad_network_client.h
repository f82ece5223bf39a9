#pragma once
// AdNetworkClient: the game's adapter to the ads SDK (Engine::Ads::Current()). It starts the SDK, keeps one
// interstitial and one rewarded ad loading or ready, and turns the SDK's events into the one completion
// callback of the ad being shown.
//
// The SDK calls back on its own threads. Each handler marked "SDK thread" below only hands its work to the
// main thread (Engine::MainThread::Post, next frame); every field and every caller callback is used on the
// main thread alone. Create it with std::make_shared: the handlers reach it through a weak reference, so a
// late event after the client is gone does nothing.
#include <memory>
#include <string>

#include "engine/async/task.h"
#include "engine/services/ads/ads_sdk.h"
#include "game/services/ad_client.h"
#include "game/services/ad_settings.h"

namespace Vantor::Services::Ad {

class AdNetworkClient final : public IAdClient, public std::enable_shared_from_this<AdNetworkClient> {
public:
    // Game time between a rewarded ad closing and the close being reported, so a reward the network reports
    // just after the close still reaches the caller first.
    static constexpr float REWARDED_CLOSE_REPORT_DELAY = 0.4f;

    explicit AdNetworkClient(AdSettings settings = AdSettings::Current());

    // ---- IAdClient (main thread) ----
    // Pauses the app while an ad is shown (iOS), applies the request configuration (not child-directed; the
    // simulator and the developer's device get test ads) and starts the SDK.
    void Initialized() override;
    // Whether the current ad of that kind is loaded. A negative answer starts a fresh load of that kind at
    // once; before the SDK has started there is nothing to load and the answer is simply false.
    bool IsRewardVideoLoaded() override;
    bool IsInterstitialLoaded() override;
    // Remembers the callback (one slot for both kinds: a show replaces it) and shows the current ad.
    void ShowRewardVideo(AdCallback actionFinishAd) override;
    void ShowInterstitial(AdCallback actionFinishAd) override;

    // ---- Loading (main thread) ----
    Engine::AdRequest CreateAdRequest() const;
    const std::string& InterstitialAdId() const { return _settings.interstitialAdUnitId; }
    const std::string& RewardedAdId() const { return _settings.rewardedAdUnitId; }
    // Destroys the current interstitial, creates a new one and loads it.
    void RequestAndLoadInterstitialAd();
    // Creates a new rewarded ad and loads it; the previous one is let go without being destroyed.
    void RequestAndLoadRewardedAd();

    // ---- SDK events (SDK thread; each only posts its work to the main thread) ----
    // Loads one interstitial and one rewarded ad.
    void HandleInitCompleteAction(const Engine::AdInitializationStatus& status);
    // Reports true, then loads the next interstitial.
    void OnInterstitialAdClosed();
    // An interstitial that was loaded could not be opened: reports false (so a caller waiting for the ad
    // to end moves on), then loads the next interstitial.
    void OnInterstitialAdFailedToShow(const Engine::AdError& error);
    // Reports true at once.
    void HandleUserEarnedReward(const Engine::AdReward& reward);
    // Waits REWARDED_CLOSE_REPORT_DELAY of game time, reports false, then loads the next rewarded ad.
    void HandleRewardedAdClosed();
    // A rewarded ad could not be opened: reports false (callers ignore it, as after any close), then loads
    // the next rewarded ad.
    void HandleRewardedAdFailedToShow(const Engine::AdError& error);

    // ---- State, for tools and tests (main thread) ----
    bool sdkInitialized() const { return _sdkInitialized; }
    const std::shared_ptr<Engine::InterstitialAd>& interstitialAd() const { return _interstitialAd; }
    const std::shared_ptr<Engine::RewardedAd>& rewardedAd() const { return _rewardedAd; }
    const AdSettings& settings() const { return _settings; }

private:
    // Runs `work` on the main thread next frame, if the client still exists then.
    void PostToMain(void (AdNetworkClient::*work)());
    void Report(bool result);
    static Engine::Task ReportRewardedCloseLater(std::weak_ptr<AdNetworkClient> client);

    void InitCompleteOnMain();
    void InterstitialClosedOnMain();
    void InterstitialFailedToShowOnMain();
    void RewardEarnedOnMain();
    void RewardedClosedOnMain();
    void RewardedFailedToShowOnMain();

    AdSettings _settings;
    bool _sdkInitialized = false;
    std::shared_ptr<Engine::InterstitialAd> _interstitialAd;
    std::shared_ptr<Engine::RewardedAd> _rewardedAd;
    AdCallback _adCalllback;
};

}  // namespace Vantor::Services::Ad
