#include "game/services/ad_manager.h"

#include "engine/content/component_registry.h"
#include "engine/time/clock.h"
#include "game/config/config.h"
#include "game/player_data/user_data_controller.h"
#include "game/services/ad_network_client.h"

namespace Vantor::Services::Ad {

void AdManager::Start() {
    // A second manager removes itself in Awake; it must not start a second client meanwhile.
    if (!IsRegisteredInstance()) return;
    if (!_adClient) _adClient = std::make_shared<AdNetworkClient>();
    _adClient->Initialized();
}

void AdManager::ShowRewardVideo(const std::string& /*placement*/, IAdClient::AdCallback actionCloseAd) {
    if (!_adClient) return;
    _adClient->ShowRewardVideo([actionCloseAd = std::move(actionCloseAd)](bool result) {
        if (actionCloseAd) actionCloseAd(result);
    });
}

bool AdManager::IsRewardVideoLoaded() { return _adClient && _adClient->IsRewardVideoLoaded(); }

void AdManager::ShowInterstitial(IAdClient::AdCallback actionCloseAd) {
    _lastTimeInterstitialShow = Engine::Clock::Now();
    ++_countLevel;
    if (!_adClient) {
        if (actionCloseAd) actionCloseAd(false);
        return;
    }
    _adClient->ShowInterstitial(std::move(actionCloseAd));
}

bool AdManager::IsInterstitialLoaded() {
    using GamePlay::Config;
    const double elapsed = (Engine::Clock::Now() - _lastTimeInterstitialShow).TotalSeconds();
    if (elapsed < static_cast<double>(Config::INTERSTITIAL_BLOCK_TIME)) return false;
    if (UserDataModel::UserDataController::GetCurrentLevel() < Config::INTERSTITIAL_MIN_LEVEL) return false;
    // A divisor of 0 (remote configuration can send one) is no reason to crash: the count itself is taken
    // as the remainder, so only the first interstitial of the run passes.
    const int64_t perInterstitial = Config::LEVEL_PER_INTERSTITIAL;
    const int64_t remainder = perInterstitial == 0 ? _countLevel : _countLevel % perInterstitial;
    if (remainder != 0) return false;
    return _adClient && _adClient->IsInterstitialLoaded();
}

}  // namespace Vantor::Services::Ad

TWINROLL_COMPONENT(Vantor::Services::Ad::AdManager, "AdManager") {}
