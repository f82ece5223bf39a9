#pragma once
// The mobile ads SDK as the game sees it: initialise once, then create interstitial and rewarded ads by ad
// unit identifier, load them, ask whether they are loaded and show them. Every completion and event is
// raised on an SDK thread, never on the main thread; game code hands its work to the main thread from there
// (MainThread::Post). The calls themselves are made on the main thread.
//
// One SDK is current for the process. Until one is installed (Ads::ConfigureDesktop on the desktop) the
// current one never initialises and never fills a request, so the game simply has no ads.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/services/ads/ad_types.h"
#include "engine/services/ads/sdk_event.h"

namespace Engine {

// What interstitial and rewarded ads share. An ad is loaded, then shown once; loading it again gets a new
// one. IsLoaded is true from the moment a load succeeded until the ad is shown.
class FullScreenAd {
public:
    explicit FullScreenAd(std::string adUnitId) : _adUnitId(std::move(adUnitId)) {}
    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    const std::string& AdUnitId() const { return _adUnitId; }

    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    // Puts the loaded ad on screen (opening, then closed), or reports failedToShow.
    virtual void Show() = 0;
    // Frees the ad: it raises no more load events. One already on screen still reports its close.
    virtual void Destroy() = 0;

    SdkEvent<> onAdLoaded;
    SdkEvent<const AdError&> onAdFailedToLoad;
    SdkEvent<> onAdOpening;
    SdkEvent<const AdError&> onAdFailedToShow;
    SdkEvent<> onAdClosed;

private:
    std::string _adUnitId;
};

class InterstitialAd : public FullScreenAd {
public:
    using FullScreenAd::FullScreenAd;
};

class RewardedAd : public FullScreenAd {
public:
    using FullScreenAd::FullScreenAd;
    // The viewer watched long enough to earn the reward. Usually before onAdClosed, but networks may report
    // it shortly after the close.
    SdkEvent<const AdReward&> onUserEarnedReward;
};

class IAdsSdk {
public:
    virtual ~IAdsSdk() = default;

    // Whether the app is paused while a full-screen ad is on screen (iOS; elsewhere the app keeps running).
    virtual void SetPauseAppWhileAdShown(bool pause) = 0;
    // Applies to every request made after it; set before Initialize.
    virtual void SetRequestConfiguration(const AdRequestConfiguration& configuration) = 0;
    // Starts the SDK; onComplete runs once on an SDK thread when it is ready.
    virtual void Initialize(std::function<void(const AdInitializationStatus&)> onComplete) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& adUnitId) = 0;
    virtual std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) = 0;
    // A full-screen ad is on screen now (main thread). Game input underneath should not act meanwhile.
    virtual bool IsShowingAd() const { return false; }
};

namespace Ads {

// The SDK currently installed (never null: the one without ads when none is set). Main thread only.
IAdsSdk& Current();
// Installs an SDK, or the one without ads for nullptr, and hands back the one it replaces. Main thread only.
std::shared_ptr<IAdsSdk> Set(std::shared_ptr<IAdsSdk> sdk);

// Installs the desktop stand-in for this run (see DesktopAdsSdk). `policy` is what the automatic viewer does
// with every ad; `offline` (or the policy Offline) turns network reachability off. The viewer is automatic in
// headless runs and the player in a window, unless `automaticViewer` says otherwise. Call after
// Application::SetHeadless.
void ConfigureDesktop(AdViewerPolicy policy, bool offline, std::optional<bool> automaticViewer = std::nullopt);
// Removes the current SDK; its threads are stopped and joined. Call before the process ends.
void Shutdown();

}  // namespace Ads
}  // namespace Engine
