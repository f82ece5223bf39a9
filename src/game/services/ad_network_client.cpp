/*
 * Runs both kinds of ad through the same cycle: load, show, report, load the next. A show stores
 * the caller's callback, the SDK's event handler posts the matching OnMain method, and that method
 * passes the result to Report and requests a new ad. The cycle starts when InitCompleteOnMain sets
 * _sdkInitialized; until then the readiness questions load nothing.
 */
#include "game/services/ad_network_client.h"

#include <spdlog/spdlog.h>

#include "engine/async/awaitables.h"
#include "engine/async/main_thread.h"

namespace Vantor::Services::Ad {

AdNetworkClient::AdNetworkClient(AdSettings settings) : _settings(std::move(settings)) {}

void AdNetworkClient::Initialized() {
    Engine::IAdsSdk& sdk = Engine::Ads::Current();
    sdk.SetPauseAppWhileAdShown(true);

    Engine::AdRequestConfiguration configuration;
    configuration.tagForChildDirectedTreatment = false;
    configuration.testDeviceIds.push_back(Engine::AdRequestConfiguration::SIMULATOR_DEVICE_ID);
    if (!_settings.testDeviceId.empty()) configuration.testDeviceIds.push_back(_settings.testDeviceId);
    sdk.SetRequestConfiguration(configuration);

    // Without an owning shared_ptr every weak reference taken here is empty, so the start-up event
    // would be dropped and _sdkInitialized would stay false.
    if (weak_from_this().expired()) {
        spdlog::error("ads: the ad client was not created with std::make_shared and cannot receive SDK events");
    }
    sdk.Initialize([weak = weak_from_this()](const Engine::AdInitializationStatus& status) {
        if (auto self = weak.lock()) self->HandleInitCompleteAction(status);
    });
}

// ---- Readiness and showing ----

bool AdNetworkClient::IsRewardVideoLoaded() {
    if (!_sdkInitialized) return false;
    const bool loaded = _rewardedAd && _rewardedAd->IsLoaded();
    // The answer was taken before this call, so it describes the ad that was current and not the
    // one now being loaded.
    if (!loaded) RequestAndLoadRewardedAd();
    return loaded;
}

bool AdNetworkClient::IsInterstitialLoaded() {
    if (!_sdkInitialized) return false;
    const bool loaded = _interstitialAd && _interstitialAd->IsLoaded();
    if (!loaded) RequestAndLoadInterstitialAd();
    return loaded;
}

void AdNetworkClient::ShowRewardVideo(AdCallback actionFinishAd) {
    _adCalllback = std::move(actionFinishAd);
    if (_rewardedAd) {
        _rewardedAd->Show();
    } else {
        // Posted rather than called, so the caller hears of the failure after this function has
        // returned, the same way as for a failure the SDK reports.
        PostToMain(&AdNetworkClient::RewardedFailedToShowOnMain);
    }
}

void AdNetworkClient::ShowInterstitial(AdCallback actionFinishAd) {
    _adCalllback = std::move(actionFinishAd);
    if (_interstitialAd) {
        _interstitialAd->Show();
    } else {
        // Nothing to open: the caller still hears that the ad is over.
        PostToMain(&AdNetworkClient::InterstitialFailedToShowOnMain);
    }
}

// ---- Loading ----

Engine::AdRequest AdNetworkClient::CreateAdRequest() const {
    Engine::AdRequest request;
    if (!_settings.keyword.empty()) request.AddKeyword(_settings.keyword);
    return request;
}

void AdNetworkClient::RequestAndLoadInterstitialAd() {
    if (_interstitialAd) _interstitialAd->Destroy();
    _interstitialAd = Engine::Ads::Current().CreateInterstitialAd(InterstitialAdId());
    // The listeners hold the client weakly because the client owns the ad and the ad owns its
    // listeners; a strong reference would close a circle and keep both alive.
    const std::weak_ptr<AdNetworkClient> weak = weak_from_this();
    _interstitialAd->onAdClosed.AddListener([weak] {
        if (auto self = weak.lock()) self->OnInterstitialAdClosed();
    });
    _interstitialAd->onAdFailedToShow.AddListener([weak](const Engine::AdError& error) {
        if (auto self = weak.lock()) self->OnInterstitialAdFailedToShow(error);
    });
    _interstitialAd->LoadAd(CreateAdRequest());
}

void AdNetworkClient::RequestAndLoadRewardedAd() {
    _rewardedAd = Engine::Ads::Current().CreateRewardedAd(RewardedAdId());
    const std::weak_ptr<AdNetworkClient> weak = weak_from_this();
    _rewardedAd->onAdClosed.AddListener([weak] {
        if (auto self = weak.lock()) self->HandleRewardedAdClosed();
    });
    _rewardedAd->onUserEarnedReward.AddListener([weak](const Engine::AdReward& reward) {
        if (auto self = weak.lock()) self->HandleUserEarnedReward(reward);
    });
    _rewardedAd->onAdFailedToShow.AddListener([weak](const Engine::AdError& error) {
        if (auto self = weak.lock()) self->HandleRewardedAdFailedToShow(error);
    });
    // Loading starts after the listeners are attached, so no event can come before there is
    // someone to hear it.
    _rewardedAd->LoadAd(CreateAdRequest());
}

// ---- SDK events: SDK thread, post only ----

void AdNetworkClient::HandleInitCompleteAction(const Engine::AdInitializationStatus&) {
    PostToMain(&AdNetworkClient::InitCompleteOnMain);
}

void AdNetworkClient::OnInterstitialAdClosed() { PostToMain(&AdNetworkClient::InterstitialClosedOnMain); }

void AdNetworkClient::OnInterstitialAdFailedToShow(const Engine::AdError&) {
    PostToMain(&AdNetworkClient::InterstitialFailedToShowOnMain);
}

void AdNetworkClient::HandleUserEarnedReward(const Engine::AdReward&) {
    PostToMain(&AdNetworkClient::RewardEarnedOnMain);
}

void AdNetworkClient::HandleRewardedAdClosed() { PostToMain(&AdNetworkClient::RewardedClosedOnMain); }

void AdNetworkClient::HandleRewardedAdFailedToShow(const Engine::AdError&) {
    PostToMain(&AdNetworkClient::RewardedFailedToShowOnMain);
}

// The client is looked up when the work runs, not when it is posted, since it may be destroyed in
// between. Only the method is passed on; the SDK's error or reward details are dropped.
void AdNetworkClient::PostToMain(void (AdNetworkClient::*work)()) {
    Engine::MainThread::Post([weak = weak_from_this(), work] {
        if (auto self = weak.lock()) ((*self).*work)();
    });
}

// ---- The same events, on the main thread ----

void AdNetworkClient::InitCompleteOnMain() {
    _sdkInitialized = true;
    RequestAndLoadInterstitialAd();
    RequestAndLoadRewardedAd();
}

void AdNetworkClient::InterstitialClosedOnMain() {
    // The callback runs while the closed ad is still the current one; its replacement is created
    // after the callback returns.
    Report(true);
    RequestAndLoadInterstitialAd();
}

void AdNetworkClient::InterstitialFailedToShowOnMain() {
    spdlog::warn("ads: the interstitial could not be shown");
    Report(false);
    // A show without an ad object also ends here, possibly before the SDK has started, and then
    // nothing may be loaded yet.
    if (_sdkInitialized) RequestAndLoadInterstitialAd();
}

void AdNetworkClient::RewardEarnedOnMain() { Report(true); }

void AdNetworkClient::RewardedClosedOnMain() { ReportRewardedCloseLater(weak_from_this()); }

void AdNetworkClient::RewardedFailedToShowOnMain() {
    spdlog::warn("ads: the rewarded ad could not be shown");
    Report(false);
    if (_sdkInitialized) RequestAndLoadRewardedAd();
}

// Static with a weak reference by value, so the wait does not keep the client alive. If the ad
// closes at 0 s and the reward arrives at 0.1 s, the caller gets true at about 0.1 s and false at
// about 0.4 s.
Engine::Task AdNetworkClient::ReportRewardedCloseLater(std::weak_ptr<AdNetworkClient> client) {
    co_await Engine::Delay(REWARDED_CLOSE_REPORT_DELAY, Engine::TimeMode::Scaled);
    // Locked only after the wait; from here the client stays alive through the report and the new
    // load.
    auto self = client.lock();
    if (!self) co_return;
    self->Report(false);
    self->RequestAndLoadRewardedAd();
}

// The slot is not emptied afterwards, so the true for a reward and the false for the later close
// can reach the same callback.
void AdNetworkClient::Report(bool result) {
    // A copy: the callback may show another ad, which replaces the slot while this one is still running.
    const AdCallback callback = _adCalllback;
    if (callback) callback(result);
}

}  // namespace Vantor::Services::Ad
