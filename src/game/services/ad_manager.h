#pragma once
// AdManager: the one owner of the ad client for the whole run (it sits on the persistent services object),
// and the interstitial pacing rule: not within INTERSTITIAL_BLOCK_TIME seconds of the previous one, not
// below level INTERSTITIAL_MIN_LEVEL, and only while the number of interstitials shown so far is a
// multiple of LEVEL_PER_INTERSTITIAL. Screens do not call it directly; they go through NetWorkHelper.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/time/date_time.h"
#include "game/services/ad_client.h"
#include "game/utilities/singleton_mono_behavior.h"

namespace Vantor::Services::Ad {

class AdManager : public Vantor::Utilities::SingletonMonoBehavior<AdManager> {
public:
    // Shows the loaded rewarded ad; every result the client reports goes to actionCloseAd (if set).
    // `placement` is for the caller's analytics and does not reach the network.
    void ShowRewardVideo(const std::string& placement, IAdClient::AdCallback actionCloseAd);
    // The client's answer (false before the client has started).
    bool IsRewardVideoLoaded();
    // Records the show (time and count) first, then has the client show the interstitial.
    void ShowInterstitial(IAdClient::AdCallback actionCloseAd);
    // True only when the pacing rule allows an interstitial now and one is loaded.
    bool IsInterstitialLoaded();

    // Uses `client` instead of creating an AdNetworkClient when the manager first runs (tests, tools).
    void UseClient(std::shared_ptr<IAdClient> client) { _adClient = std::move(client); }
    IAdClient* client() const { return _adClient.get(); }
    Engine::DateTime lastTimeInterstitialShow() const { return _lastTimeInterstitialShow; }
    int32_t countLevel() const { return _countLevel; }

protected:
    // Creates and starts the client, once, when the manager first runs.
    void Start() override;

private:
    std::shared_ptr<IAdClient> _adClient;
    // The minimum date-time, so the first interstitial always passes the time test.
    Engine::DateTime _lastTimeInterstitialShow = Engine::DateTime::MinValue();
    // Interstitials shown since start-up (not levels, whatever the name says); not saved.
    int32_t _countLevel = 0;
};

}  // namespace Vantor::Services::Ad
