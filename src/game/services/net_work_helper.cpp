/*
 * Decides whether an ad can be shown, then passes the request to AdManager and the outcome back to
 * the caller. Both rewarded entry points share ShowRewardedAd and differ only in where a notice
 * appears. Its order is fixed: click event, network check, readiness check, start event, show.
 * Interstitials take a shorter path without notices. The notice hooks are static state shared by
 * all callers.
 */
#include "game/services/net_work_helper.h"

#include <spdlog/spdlog.h>

#include "engine/services/network.h"
#include "game/services/ad_manager.h"
#include "game/services/analytics_log_event.h"

namespace Vantor::Services::Ad {
namespace {

// A function-local static is built on first use, so a hook can be installed at whatever point of
// start-up.
NetWorkHelper::MenuNoticeHook& MenuHook() {
    static NetWorkHelper::MenuNoticeHook hook;
    return hook;
}

NetWorkHelper::GameNoticeHook& GameHook() {
    static NetWorkHelper::GameNoticeHook hook;
    return hook;
}

}  // namespace

void NetWorkHelper::ShowRewardedAdInMenu(const std::string& location, Action notHaveInternet, Action adNotLoad,
                                         ResultAction adResult) {
    // The two optional actions run before this call returns, so references are enough; adResult is
    // moved because the ad's callback keeps it.
    ShowRewardedAd(Where::Menu, location, notHaveInternet, adNotLoad, std::move(adResult));
}

void NetWorkHelper::ShowRewardedAdInGame(const std::string& location, Action notHaveInternet, Action adNotLoad,
                                         ResultAction adResult) {
    ShowRewardedAd(Where::Game, location, notHaveInternet, adNotLoad, std::move(adResult));
}

void NetWorkHelper::ShowRewardedAd(Where where, const std::string& location, const Action& notHaveInternet,
                                   const Action& adNotLoad, ResultAction adResult) {
    // Every tap on an ad button counts, also one that shows nothing.
    AnalyticsLogEvent::LogClickViewRewardedAd(location);

    if (!Engine::Network::IsReachable()) {
        if (notHaveInternet) notHaveInternet();
        ShowNotice(where, NO_CONNECTION_TITLE, NO_CONNECTION_TEXT);
        return;
    }
    // Asking also starts a fresh load when the answer is no. Without the services object there is no ad.
    AdManager* manager = AdManager::Instance();
    if (!manager || !manager->IsRewardVideoLoaded()) {
        if (adNotLoad) adNotLoad();
        ShowNotice(where, AD_NOT_AVAILABLE_TITLE, AD_NOT_AVAILABLE_TEXT);
        return;
    }

    AnalyticsLogEvent::LogStartViewRewardedAd(location);
    // location is captured by copy, since the callback can run after the caller's string is gone.
    manager->ShowRewardVideo(location, [location, adResult = std::move(adResult)](bool result) {
        if (adResult) adResult(result);
        // A rewarded ad reports true and later false on closing; testing the result logs the
        // finish once, and an ad closed without reward logs none.
        if (result) AnalyticsLogEvent::LogFinishViewRewardedAd(location);
    });
}

void NetWorkHelper::ShowInterstitialAd(ResultAction adResult) {
    // The pacing gate is only asked when the network is there.
    AdManager* manager = Engine::Network::IsReachable() ? AdManager::Instance() : nullptr;
    if (manager && manager->IsInterstitialLoaded()) {
        AnalyticsLogEvent::LogViewInterstitial();
        manager->ShowInterstitial([adResult = std::move(adResult)](bool result) {
            if (adResult) adResult(result);
        });
        return;
    }
    // No network, no manager and no ready ad all end here, so the caller can carry on at once.
    if (adResult) adResult(false);
}

void NetWorkHelper::SetMenuNoticeHook(MenuNoticeHook hook) { MenuHook() = std::move(hook); }
void NetWorkHelper::SetGameNoticeHook(GameNoticeHook hook) { GameHook() = std::move(hook); }

void NetWorkHelper::ShowNotice(Where where, const std::string& title, const std::string& body) {
    if (where == Where::Menu) {
        // Calls a copy, so a popup that replaces the hook while it runs does not destroy the
        // function being executed.
        if (const MenuNoticeHook hook = MenuHook()) {
            hook(title, body);
            return;
        }
        spdlog::info("notice to the player: {}: {}", title, body);
        return;
    }
    // Level notices have no title, so it is dropped here and from the log line below.
    if (const GameNoticeHook hook = GameHook()) {
        hook(body);
        return;
    }
    spdlog::info("notice to the player: {}", body);
}

}  // namespace Vantor::Services::Ad
