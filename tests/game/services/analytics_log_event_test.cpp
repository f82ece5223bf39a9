/*
 * Checks the exact names, parameters and order of the analytics events the game sends. Each test
 * puts a recorder in place, calls the logging methods and compares the recorded list as a whole,
 * so a missing, extra or reordered event fails. The level and rewarded-ad events are table driven;
 * the others have their own tests, including one for the debug line written with an event.
 */
#include "game/services/analytics_log_event.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/captured_log.h"
#include "support/recording_analytics.h"

using Engine::AnalyticsParameter;
using TestSupport::RecordedEvent;
using Vantor::Services::AnalyticsLogEvent;

namespace {

// An event expected to have no parameters at all.
RecordedEvent Plain(const std::string& name) { return {name, {}}; }
// An event expected to have State as its one parameter.
RecordedEvent WithState(const std::string& name, const std::string& state) { return {name, {{"State", state}}}; }

struct LevelCase {
    const char* label;
    // A whole call rather than a level number, because the cases differ in method as well as in
    // arguments.
    std::function<void()> call;
    // In sending order; an empty list means the call must send nothing.
    std::vector<RecordedEvent> expected;
};

class LevelEvents : public testing::TestWithParam<LevelCase> {};

TEST_P(LevelEvents, SendsThePerLevelEventThenLv) {
    TestSupport::ScopedRecordingAnalytics analytics;
    GetParam().call();
    EXPECT_EQ(analytics->events, GetParam().expected);
    // Level events must not touch the user properties, which are recorded separately.
    EXPECT_TRUE(analytics->userProperties.empty());
}

// Level 50 is the last one reported and 51 sends nothing. Level 7 started gives Lv_7_S, then Lv
// with the state Lv_7_start. The two direct cases show that LogLevel sends just the second event
// and applies the same limit on its own.
INSTANTIATE_TEST_SUITE_P(
    AnalyticsLogEvent, LevelEvents,
    testing::Values(
        LevelCase{"Start7", [] { AnalyticsLogEvent::LogLevelStart(7); },
                  {Plain("Lv_7_S"), WithState("Lv", "Lv_7_start")}},
        LevelCase{"Win7", [] { AnalyticsLogEvent::LogLevelWin(7); }, {Plain("Lv_7_W"), WithState("Lv", "Lv_7_win")}},
        LevelCase{"Lose7", [] { AnalyticsLogEvent::LogLevelLose(7); },
                  {Plain("Lv_7_L"), WithState("Lv", "Lv_7_lose")}},
        LevelCase{"Start50", [] { AnalyticsLogEvent::LogLevelStart(50); },
                  {Plain("Lv_50_S"), WithState("Lv", "Lv_50_start")}},
        LevelCase{"Win50", [] { AnalyticsLogEvent::LogLevelWin(50); },
                  {Plain("Lv_50_W"), WithState("Lv", "Lv_50_win")}},
        LevelCase{"Lose50", [] { AnalyticsLogEvent::LogLevelLose(50); },
                  {Plain("Lv_50_L"), WithState("Lv", "Lv_50_lose")}},
        LevelCase{"Start51", [] { AnalyticsLogEvent::LogLevelStart(51); }, {}},
        LevelCase{"Win51", [] { AnalyticsLogEvent::LogLevelWin(51); }, {}},
        LevelCase{"Lose51", [] { AnalyticsLogEvent::LogLevelLose(51); }, {}},
        LevelCase{"LogLevel7Direct", [] { AnalyticsLogEvent::LogLevel(7, "start"); },
                  {WithState("Lv", "Lv_7_start")}},
        LevelCase{"LogLevel51Direct", [] { AnalyticsLogEvent::LogLevel(51, "start"); }, {}}),
    [](const testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.label); });

TEST(AnalyticsLogEvent, MaxLevelIsAUserPropertyWithoutCap) {
    TestSupport::ScopedRecordingAnalytics analytics;
    // 60 lies above the limit of 50 that holds for level events, so this shows the property is not
    // cut off. The number is recorded as text.
    AnalyticsLogEvent::SerUserMaxLevel(60);
    using Property = std::pair<std::string, std::string>;
    EXPECT_EQ(analytics->userProperties, (std::vector<Property>{{"MaxLevel", "60"}}));
    EXPECT_TRUE(analytics->events.empty());
}

TEST(AnalyticsLogEvent, CoinEventsCarryTheSignedChangeAsInteger) {
    TestSupport::ScopedRecordingAnalytics analytics;
    AnalyticsLogEvent::LogCoinUsedEvent(-500);
    AnalyticsLogEvent::LogCoinEarnEvent(5'000'000'000);  // past 32 bits on purpose
    // The sign is kept, so spending 500 is sent as -500 in both events. The explicit int64_t makes
    // the expected value a 64-bit integer; 5,000,000,000 would not fit in 32 bits. CoinBalance
    // comes before the specific event in both directions.
    const std::vector<AnalyticsParameter> spent{{"Value", std::int64_t{-500}}};
    const std::vector<AnalyticsParameter> earned{{"Value", std::int64_t{5'000'000'000}}};
    EXPECT_EQ(analytics->events, (std::vector<RecordedEvent>{{"CoinBalance", spent},
                                                             {"CoinUsed", spent},
                                                             {"CoinBalance", earned},
                                                             {"CoinEarned", earned}}));
}

// The rewarded ad tests have a different struct of the same name; the anonymous namespaces let
// both be linked into one program.
struct RewardedCase {
    const char* label;
    // A plain function pointer is enough, since the three methods share one signature and need no
    // object.
    void (*call)(const std::string&);
    // Added to both plain event names, while the state word below goes into the State parameter.
    const char* suffix;
    const char* state;
};

class RewardedAdEvents : public testing::TestWithParam<RewardedCase> {};

TEST_P(RewardedAdEvents, SendsThreeEventsWithRewardedLastAndThePlacementVerbatim) {
    const RewardedCase& c = GetParam();
    // One placement already begins with Rewarded_ and the other does not, which would expose a
    // prefix being added or removed. For a click on the first, the events are Rewarded_C,
    // Rewarded_Spin_C, and Rewarded with the state Rewarded_Spin_click.
    for (const std::string placement : {"Rewarded_Spin", "reviveInGame"}) {
        // A new recorder for each placement, so the second comparison does not include the first
        // one's events.
        TestSupport::ScopedRecordingAnalytics analytics;
        c.call(placement);
        EXPECT_EQ(analytics->events,
                  (std::vector<RecordedEvent>{Plain(std::string("Rewarded") + c.suffix), Plain(placement + c.suffix),
                                              WithState("Rewarded", placement + "_" + c.state)}))
            << placement;
    }
}

// The three stages of one ad view, told apart by suffix and state word alone.
INSTANTIATE_TEST_SUITE_P(AnalyticsLogEvent, RewardedAdEvents,
                         testing::Values(RewardedCase{"Click", AnalyticsLogEvent::LogClickViewRewardedAd, "_C", "click"},
                                         RewardedCase{"Start", AnalyticsLogEvent::LogStartViewRewardedAd, "_S", "start"},
                                         RewardedCase{"Finish", AnalyticsLogEvent::LogFinishViewRewardedAd, "_F",
                                                      "finish"}),
                         [](const testing::TestParamInfo<RewardedCase>& info) { return std::string(info.param.label); });

TEST(AnalyticsLogEvent, InterstitialAndSkinEvents) {
    TestSupport::ScopedRecordingAnalytics analytics;
    AnalyticsLogEvent::LogViewInterstitial();
    // The skin id is passed as text and is expected back as text, not as a number.
    AnalyticsLogEvent::LogSkinUsed("12");
    EXPECT_EQ(analytics->events, (std::vector<RecordedEvent>{Plain("InterAds"), {"skinUsed", {{"SkinName", "12"}}}}));
}

TEST(AnalyticsLogEvent, DebugLineNamesTheServiceCallAndEventOnly) {
    TestSupport::ScopedRecordingAnalytics analytics;
    // Set up before the calls, because the test compares the entire captured text and not just a
    // part of it.
    TestSupport::CapturedLog log;
    AnalyticsLogEvent::LogEvent("Lv_7_S");
    AnalyticsLogEvent::LogSkinUsed("3");  // parameters stay out of the line
    AnalyticsLogEvent::SerUserMaxLevel(8);  // user properties write no line
    // Three calls but two lines. Comparing the full text also catches a parameter or a property
    // slipping into the log.
    EXPECT_EQ(log.Text(),
              "debug| Engine::Analytics::LogEvent( Lv_7_S )\n"
              "debug| Engine::Analytics::LogEvent( skinUsed )\n");
    // Pins the name used as the prefix of the lines above.
    EXPECT_EQ(std::string(Engine::Analytics::LogEventCallName()), "Engine::Analytics::LogEvent");
}

}  // namespace
