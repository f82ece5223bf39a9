#pragma once
// Every analytics event the game sends, with its fixed name and parameters, and the "MaxLevel" user
// property. The rest of the game reports through these calls only and never talks to the analytics
// service itself. Holds no state.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/services/analytics_service.h"

namespace Vantor::Services {

class AnalyticsLogEvent {
public:
    AnalyticsLogEvent() = delete;

    // Both forms hand the event to the current analytics service, then write the debug line
    // " <service call>( <event name> )".
    static void LogEvent(const std::string& eventName);
    static void LogEvent(const std::string& eventName, const std::vector<Engine::AnalyticsParameter>& parameters);

    // Level progress: "Lv_<level>_S" / "_W" / "_L", then "Lv" with State "Lv_<level>_start|win|lose".
    // Levels above 50 are not reported.
    static void LogLevelStart(int level);
    static void LogLevelWin(int level);
    static void LogLevelLose(int level);
    static void LogLevel(int level, const std::string& state);

    // Sets the "MaxLevel" user property (no cap, no debug line).
    static void SerUserMaxLevel(int maxLevel);

    // An interstitial is about to be shown: "InterAds".
    static void LogViewInterstitial();

    // The three moments of a rewarded ad at a placement; each sends "Rewarded_C|S|F",
    // "<location>_C|S|F", then "Rewarded" with State "<location>_click|start|finish".
    static void LogClickViewRewardedAd(const std::string& location);
    static void LogStartViewRewardedAd(const std::string& location);
    static void LogFinishViewRewardedAd(const std::string& location);
    static void LogRewardAdsEvent(const std::string& location, const std::string& state);

    // The skin the player starts a level with: "skinUsed" with SkinName.
    static void LogSkinUsed(const std::string& skin);

    // A signed change of the coin balance (not the resulting balance): "CoinBalance", then "CoinEarned"
    // or "CoinUsed", each with Value = value.
    static void LogCoinEarnEvent(std::int64_t value);
    static void LogCoinUsedEvent(std::int64_t value);

    // Levels above this are not reported; each level has its own event names, and analytics back ends
    // cap how many distinct names a game may send.
    static constexpr int MAX_REPORTED_LEVEL = 50;
};

}  // namespace Vantor::Services
