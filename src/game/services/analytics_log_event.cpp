/*
 * Builds the names and parameters of the game's analytics events and passes them to the engine's
 * service. The level and rewarded-ad calls go through two helpers that turn one moment into
 * several events, and all events end in the two-argument LogEvent. The user property goes to the
 * service directly.
 */
#include "game/services/analytics_log_event.h"

#include <spdlog/spdlog.h>

namespace Vantor::Services {
namespace {

// Level 7 with "_S" and "start" sends "Lv_7_S", then "Lv" with State "Lv_7_start".
void SendLevelMoment(int level, const char* suffix, const char* state) {
    // Level 50 still goes out and 51 sends nothing. LogEvent has no cap of its own, so the check
    // has to come before it.
    if (level > AnalyticsLogEvent::MAX_REPORTED_LEVEL) return;
    AnalyticsLogEvent::LogEvent("Lv_" + std::to_string(level) + suffix);
    AnalyticsLogEvent::LogLevel(level, state);
}

// For "Rewarded_Spin" and "_C" this sends "Rewarded_C", "Rewarded_Spin_C", then "Rewarded" with
// State "Rewarded_Spin_click".
void SendRewardedMoment(const std::string& location, const char* suffix, const char* state) {
    AnalyticsLogEvent::LogEvent(std::string("Rewarded") + suffix);
    AnalyticsLogEvent::LogEvent(location + suffix);
    AnalyticsLogEvent::LogRewardAdsEvent(location, state);
}

}  // namespace

void AnalyticsLogEvent::LogEvent(const std::string& eventName) { LogEvent(eventName, {}); }

void AnalyticsLogEvent::LogEvent(const std::string& eventName,
                                 const std::vector<Engine::AnalyticsParameter>& parameters) {
    // The debug line below carries the event name only, so parameter values such as a coin amount
    // do not show in it.
    Engine::Analytics::LogEvent(eventName, parameters);
    spdlog::debug(" {}( {} )", Engine::Analytics::LogEventCallName(), eventName);
}

void AnalyticsLogEvent::LogLevelStart(int level) { SendLevelMoment(level, "_S", "start"); }
void AnalyticsLogEvent::LogLevelWin(int level) { SendLevelMoment(level, "_W", "win"); }
void AnalyticsLogEvent::LogLevelLose(int level) { SendLevelMoment(level, "_L", "lose"); }

void AnalyticsLogEvent::LogLevel(int level, const std::string& state) {
    // Repeated here because LogLevel is public and can be called without SendLevelMoment.
    if (level > MAX_REPORTED_LEVEL) return;
    LogEvent("Lv", {{"State", "Lv_" + std::to_string(level) + "_" + state}});
}

void AnalyticsLogEvent::SerUserMaxLevel(int maxLevel) {
    // Sent as text and uncapped: level 73 gives "73" although its level events are held back.
    Engine::Analytics::SetUserProperty("MaxLevel", std::to_string(maxLevel));
}

void AnalyticsLogEvent::LogViewInterstitial() { LogEvent("InterAds"); }

void AnalyticsLogEvent::LogClickViewRewardedAd(const std::string& location) {
    SendRewardedMoment(location, "_C", "click");
}
void AnalyticsLogEvent::LogStartViewRewardedAd(const std::string& location) {
    SendRewardedMoment(location, "_S", "start");
}
void AnalyticsLogEvent::LogFinishViewRewardedAd(const std::string& location) {
    SendRewardedMoment(location, "_F", "finish");
}

void AnalyticsLogEvent::LogRewardAdsEvent(const std::string& location, const std::string& state) {
    LogEvent("Rewarded", {{"State", location + "_" + state}});
}

void AnalyticsLogEvent::LogSkinUsed(const std::string& skin) { LogEvent("skinUsed", {{"SkinName", skin}}); }

void AnalyticsLogEvent::LogCoinEarnEvent(std::int64_t value) {
    const std::vector<Engine::AnalyticsParameter> parameters{{"Value", value}};
    LogEvent("CoinBalance", parameters);
    LogEvent("CoinEarned", parameters);
}

void AnalyticsLogEvent::LogCoinUsedEvent(std::int64_t value) {
    // The value goes out as given, with no sign applied here: a change of -30 is sent as -30 in
    // both events.
    const std::vector<Engine::AnalyticsParameter> parameters{{"Value", value}};
    LogEvent("CoinBalance", parameters);
    LogEvent("CoinUsed", parameters);
}

}  // namespace Vantor::Services
