#pragma once
// NetWorkHelper: the way every screen shows an ad. It checks the connection and whether an ad is ready,
// tells the player why an ad cannot be shown, and reports the ad's moments to analytics.
//
// Rewarded ads (ShowRewardedAdInMenu in the menu scene, ShowRewardedAdInGame in level scenes):
//   - no ad can be shown (no connection, or none ready): adResult is never called; the matching optional
//     action runs, then the player gets a notice;
//   - the player earns the reward: adResult(true), on the main thread, the frame after the network said so;
//   - the ad closes: adResult(false) 400 ms of game time later, rewarded or not.
//   Callers grant their reward on true and ignore false.
// Interstitials (ShowInterstitialAd, any scene): adResult(false) before the call returns when none is shown;
// otherwise adResult(true) once the player has closed it, or adResult(false) if it could not be opened.
//
// Notices go through two hooks that the popup screens install; until they do, a notice is a log line.
#include <functional>
#include <string>

namespace Vantor::Services::Ad {

class NetWorkHelper {
public:
    using Action = std::function<void()>;
    using ResultAction = std::function<void(bool)>;
    // Menu scene: a titled notification popup.
    using MenuNoticeHook = std::function<void(const std::string& title, const std::string& body)>;
    // Level scenes: the text-only in-level notice.
    using GameNoticeHook = std::function<void(const std::string& body)>;

    static constexpr const char* NO_CONNECTION_TITLE = "NO CONNECTION";
    static constexpr const char* NO_CONNECTION_TEXT =
        "No internet connection. Make sure to turn on your Wifi/Mobile data.";
    static constexpr const char* AD_NOT_AVAILABLE_TITLE = "AD NOT AVAILABLE";
    static constexpr const char* AD_NOT_AVAILABLE_TEXT = "Ads is still coming. Please try again later.";

    NetWorkHelper() = delete;

    // `location` is the placement (see AdPlacement); the three actions may be empty.
    static void ShowRewardedAdInMenu(const std::string& location, Action notHaveInternet = {},
                                     Action adNotLoad = {}, ResultAction adResult = {});
    static void ShowRewardedAdInGame(const std::string& location, Action notHaveInternet = {},
                                     Action adNotLoad = {}, ResultAction adResult = {});
    static void ShowInterstitialAd(ResultAction adResult = {});

    // Installed by the menu and level popup registries; an empty hook puts the log line back.
    static void SetMenuNoticeHook(MenuNoticeHook hook);
    static void SetGameNoticeHook(GameNoticeHook hook);

private:
    enum class Where { Menu, Game };
    static void ShowRewardedAd(Where where, const std::string& location, const Action& notHaveInternet,
                               const Action& adNotLoad, ResultAction adResult);
    static void ShowNotice(Where where, const std::string& title, const std::string& body);
};

}  // namespace Vantor::Services::Ad
