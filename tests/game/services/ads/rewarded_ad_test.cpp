/*
 * Pins down what a caller of a rewarded ad sees: its own actions, the notices and the results, in
 * order, along with the analytics sent on the way. The desktop SDK plays a viewer with a chosen
 * policy, and the fixture's journal gathers everything the caller would notice. A watched ad
 * reports twice, true for the reward and later false for the close, so callers must not read the
 * second report as a refusal. The remaining tests cover the timing of that close report, early or
 * missing services, and calls made from inside a callback.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ad_fixture.h"
#include "engine/async/main_thread.h"
#include "engine/core/time.h"
#include "game/services/ad_placement.h"

using namespace AdTests;
using Engine::AdViewerPolicy;
using Names = std::vector<std::string>;
namespace AdPlacement = Vantor::Services::Ad::AdPlacement;

namespace {

// Spelled the way the fixture's hooks write them: a menu notice has a title and a text joined by a
// bar, an in-game notice has just the text.
const std::string NOT_READY_MENU =
    "notice:" + std::string(NetWorkHelper::AD_NOT_AVAILABLE_TITLE) + "|" + NetWorkHelper::AD_NOT_AVAILABLE_TEXT;
const std::string OFFLINE_MENU =
    "notice:" + std::string(NetWorkHelper::NO_CONNECTION_TITLE) + "|" + NetWorkHelper::NO_CONNECTION_TEXT;
const std::string NOT_READY_GAME = "notice:" + std::string(NetWorkHelper::AD_NOT_AVAILABLE_TEXT);
const std::string OFFLINE_GAME = "notice:" + std::string(NetWorkHelper::NO_CONNECTION_TEXT);

struct RewardedCase {
    const char* name;
    AdViewerPolicy policy;
    bool inLevel;
    Names journal;        // what the caller's actions, results and the notices saw, in order
    bool started;         // the ad was put on screen
    // Expected count of finish events: 1 when the reward was earned, 0 when the ad was closed
    // early or never opened.
    int finishReports;
};

class RewardedContract : public AdServicesTest, public testing::WithParamInterface<RewardedCase> {};

// Runs the same request through the menu or the in-game entry point and compares the whole
// journal, so an extra or reordered entry fails too.
TEST_P(RewardedContract, CallerSeesExactlyWhatThePlayerDid) {
    const RewardedCase& c = GetParam();
    InstallSdk(TestSupport::FastAdsOptions(c.policy));
    StartServices();
    // The placement also forms the event names checked below, such as the placement followed by _C
    // for the tap.
    const std::string placement = c.inLevel ? AdPlacement::HEART_IN_GAME : AdPlacement::SPIN;
    if (c.inLevel) {
        NetWorkHelper::ShowRewardedAdInGame(placement, Note("notHaveInternet"), Note("adNotLoad"), Result());
    } else {
        NetWorkHelper::ShowRewardedAdInMenu(placement, Note("notHaveInternet"), Note("adNotLoad"), Result());
    }
    // 84 frames for the ad and the delay, and 10 to spare, so a late extra report would still be
    // caught.
    Frames(FramesFor(1.0 + 0.4) + 10);  // the whole ad, the close report and some

    EXPECT_EQ(journal, c.journal);
    EXPECT_EQ(EventCount("Rewarded_C"), 1);  // the tap always counts
    EXPECT_EQ(EventCount(placement + "_C"), 1);
    // A start event is expected only when the ad opened, even though the tap was counted.
    EXPECT_EQ(EventCount("Rewarded_S"), c.started ? 1 : 0);
    EXPECT_EQ(EventCount("Rewarded_F"), c.finishReports);
    EXPECT_EQ(EventCount(placement + "_F"), c.finishReports);
}

// Closing early gives a single false. When no ad can be shown, the matching action runs first,
// then the notice, and the result callback stays silent. There are two refusals, no connection and
// no ad, each with its own action and text.
INSTANTIATE_TEST_SUITE_P(
    NetWorkHelper, RewardedContract,
    testing::Values(
        RewardedCase{"Watched", AdViewerPolicy::Watch, false, {"result:true", "result:false"}, true, 1},
        RewardedCase{"ClosedEarly", AdViewerPolicy::CloseEarly, false, {"result:false"}, true, 0},
        RewardedCase{"NotReady", AdViewerPolicy::NotReady, false, {"adNotLoad", NOT_READY_MENU}, false, 0},
        RewardedCase{"Offline", AdViewerPolicy::Offline, false, {"notHaveInternet", OFFLINE_MENU}, false, 0},
        RewardedCase{"WatchedInLevel", AdViewerPolicy::Watch, true, {"result:true", "result:false"}, true, 1},
        RewardedCase{"NotReadyInLevel", AdViewerPolicy::NotReady, true, {"adNotLoad", NOT_READY_GAME}, false, 0},
        RewardedCase{"OfflineInLevel", AdViewerPolicy::Offline, true, {"notHaveInternet", OFFLINE_GAME}, false, 0}),
    [](const testing::TestParamInfo<RewardedCase>& info) { return std::string(info.param.name); });

TEST_F(AdServicesTest, CloseIsReportedFourHundredMillisecondsOfGameTimeAfterTheReward) {
    InstallSdk(TestSupport::FastAdsOptions(AdViewerPolicy::Watch));
    StartServices();
    // At half speed the 0.4 seconds of game time take 0.8 seconds of real time, which the two
    // checks at the end measure separately.
    Engine::Time::SetTimeScale(0.5f);  // the delay follows the game clock
    std::vector<double> gameTimes, realTimes;
    NetWorkHelper::ShowRewardedAdInMenu(AdPlacement::DOUBLE_COIN, {}, {}, [&](bool) {
        gameTimes.push_back(Engine::Time::time());
        realTimes.push_back(Engine::Time::unscaledTime());
    });
    // 108 frames cover one second of ad and 0.8 seconds of delay; 10 are spare.
    Frames(FramesFor(1.0 + 0.8) + 10);
    // Fatal, because both entries are indexed below. A frame moves game time by 1/120 second here,
    // so the two tolerances both amount to two frames.
    ASSERT_EQ(gameTimes.size(), 2u);
    // The watching viewer closes right as the reward is earned, so the two reports are the delay apart.
    EXPECT_NEAR(gameTimes[1] - gameTimes[0], 0.4, 1.0 / 60.0);
    EXPECT_NEAR(realTimes[1] - realTimes[0], 0.8, 2.0 / 60.0);
}

TEST_F(AdServicesTest, CloseReportWaitsWhileTheGameIsPaused) {
    InstallSdk(TestSupport::FastAdsOptions(AdViewerPolicy::Watch));
    StartServices();
    Engine::Time::SetTimeScale(0);  // a lost level: the revive ad is watched over a stopped game
    NetWorkHelper::ShowRewardedAdInGame(AdPlacement::LOSE_POPUP_ADD_HEART, {}, {}, Result());
    // 180 frames, far more than the ad and the delay need. The ad itself does not depend on game
    // time, so the reward still arrives at a time scale of 0.
    Frames(FramesFor(3.0));
    EXPECT_EQ(journal, Names{"result:true"});  // the reward arrives; the close report waits for the game
    Engine::Time::SetTimeScale(1);
    // 24 frames make up the 0.4 seconds, which start to run once the game moves again.
    Frames(FramesFor(0.4) + 2);
    EXPECT_EQ(journal, (Names{"result:true", "result:false"}));
}

TEST_F(AdServicesTest, NegativeReadinessStartsAFreshLoad) {
    InstallSdk(TestSupport::FastAdsOptions(AdViewerPolicy::NotReady));
    StartServices();
    const auto loadsBefore = (*sdk)->loads().size();
    NetWorkHelper::ShowRewardedAdInMenu(AdPlacement::SPIN);
    // No frame has run since the request, so the new load must be asked for within the call
    // itself.
    ASSERT_EQ((*sdk)->loads().size(), loadsBefore + 1);
    EXPECT_EQ((*sdk)->loads().back().format, Engine::AdFormat::Rewarded);
}

TEST_F(AdServicesTest, AskingBeforeTheSdkHasStartedIsSimplyNotReady) {
    auto options = TestSupport::FastAdsOptions(AdViewerPolicy::Watch);
    // Longer than the eight frames this test runs, three at start and five below, so
    // initialisation is still pending when the ad is requested.
    options.initLatency = 60;
    InstallSdk(options);
    StartServices();
    NetWorkHelper::ShowRewardedAdInMenu(AdPlacement::SPIN, Note("notHaveInternet"), Note("adNotLoad"), Result());
    Frames(5);
    EXPECT_EQ(journal, (Names{"adNotLoad", NOT_READY_MENU}));
    EXPECT_EQ(Client()->rewardedAd(), nullptr);  // no ad objects before initialisation
    EXPECT_TRUE((*sdk)->loads().empty());
}

TEST_F(AdServicesTest, WithoutTheServicesObjectNoAdIsOffered) {
    InstallSdk(TestSupport::FastAdsOptions(AdViewerPolicy::Watch));
    NetWorkHelper::ShowRewardedAdInMenu(AdPlacement::SPIN, Note("notHaveInternet"), Note("adNotLoad"), Result());
    // Starts as true so that the false expected below proves the callback ran.
    bool interstitial = true;
    NetWorkHelper::ShowInterstitialAd([&](bool shown) { interstitial = shown; });
    EXPECT_EQ(journal, (Names{"adNotLoad", NOT_READY_MENU}));
    EXPECT_FALSE(interstitial);
}

TEST_F(AdServicesTest, NoticeFallsBackToTheLogWithoutHooks) {
    // Takes away the hook the fixture installed, so a notice can no longer reach the journal. The
    // caller's own action must still run once.
    NetWorkHelper::SetMenuNoticeHook({});
    InstallSdk(TestSupport::FastAdsOptions(AdViewerPolicy::Offline));
    StartServices();
    int noInternet = 0;
    NetWorkHelper::ShowRewardedAdInMenu(AdPlacement::SPIN, [&] { ++noInternet; });
    EXPECT_EQ(noInternet, 1);
    EXPECT_TRUE(journal.empty());
}

TEST_F(AdServicesTest, ServicesGoneWhileAnAdIsOnScreenReachNobody) {
    InstallSdk(TestSupport::FastAdsOptions(AdViewerPolicy::Watch));
    StartServices();
    NetWorkHelper::ShowRewardedAdInMenu(AdPlacement::SPIN, {}, {}, Result());
    // 30 frames, about halfway through the one-second ad.
    Frames(FramesFor(0.5));
    Engine::Destroy(services);
    // 90 more frames go past the end of the ad and the close delay, so a report that outlived the
    // services would show up in the journal.
    Frames(FramesFor(1.5));
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(AdManager::Instance(), nullptr);
}

TEST_F(AdServicesTest, ACallbackMayAskForTheNextAdAtOnce) {
    InstallSdk(TestSupport::FastAdsOptions(AdViewerPolicy::Watch));
    StartServices();
    // Limits the nested request to one. The close report arrives with false and does not raise it.
    int offered = 0;
    std::function<void(bool)> again = [&](bool reward) {
        journal.push_back(reward ? "result:true" : "result:false");
        // Showing the next ad replaces the callback that is running right now.
        if (reward && ++offered == 1) NetWorkHelper::ShowInterstitialAd([&](bool) { journal.push_back("next"); });
    };
    ReachLevel(3);
    NetWorkHelper::ShowRewardedAdInMenu(AdPlacement::SPIN, {}, {}, again);
    // 114 frames for the rewarded ad, an interstitial and the close delay, and 10 to spare.
    Frames(FramesFor(1.0 + 0.5 + 0.4) + 10);
    ASSERT_FALSE(journal.empty());
    // Just the first entry is fixed. The nested callback writes "next" whether its ad was shown or
    // not, and its place relative to the close report is left open.
    EXPECT_EQ(journal.front(), "result:true");
    EXPECT_NE(std::find(journal.begin(), journal.end(), "next"), journal.end());
}

}  // namespace
