/*
 * Tests when an interstitial may be offered and what the caller is told about it. The pacing tests
 * put a fake client behind the ad manager and move the frozen clock by hand, so level, count and
 * elapsed time are exact. The last two tests use the desktop SDK to cover a real show, the reload
 * after it and a failure to open. Calls go either to the manager directly, which skips the gate
 * when showing, or through NetWorkHelper, which asks the gate first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ad_fixture.h"
#include "engine/time/clock.h"
#include "game/services/ad_placement.h"

using namespace AdTests;
using Engine::AdViewerPolicy;
using GamePlay::Config;
using Names = std::vector<std::string>;
using Vantor::Services::Ad::IAdClient;

namespace {

// Stands in for the ad network so the pacing rule is seen on its own.
class FakeClient final : public IAdClient {
public:
    void Initialized() override { ++initialized; }
    bool IsRewardVideoLoaded() override { return loaded; }
    // Keeps the callback instead of running it, so the test decides when the ad is over.
    void ShowRewardVideo(AdCallback cb) override { callback = std::move(cb); }
    // Counts the questions, which lets a test tell a refusal by the gate (0) from a client with
    // nothing loaded (1).
    bool IsInterstitialLoaded() override {
        ++interstitialChecks;
        return loaded;
    }
    void ShowInterstitial(AdCallback cb) override {
        ++interstitialShows;
        // Runs inside the show call, so it sees the manager's state at the moment the ad would
        // appear.
        if (onShow) onShow();
        callback = std::move(cb);
    }

    bool loaded = true;
    int initialized = 0;
    int interstitialChecks = 0;
    int interstitialShows = 0;
    std::function<void()> onShow;
    AdCallback callback;
};

class PacingTest : public AdServicesTest {
protected:
    // The fake is handed over before the first frame runs, and no SDK is installed for these
    // tests.
    AdManager& StartWithFake() {
        fake = std::make_shared<FakeClient>();
        services = Engine::GameObject::Create("Services");
        manager = services->AddComponent<AdManager>();
        manager->UseClient(fake);
        Frames(1);
        return *manager;
    }
    // The test's own reference, for reading the counters and changing the answers while the
    // manager uses the fake.
    std::shared_ptr<FakeClient> fake;
};

struct PacingCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    int level;
    int64_t perInterstitial;
    int shownBefore;        // interstitials shown since start-up
    double secondsSinceLast;
    bool allowed;
};

class PacingTable : public PacingTest, public testing::WithParamInterface<PacingCase> {};

TEST_P(PacingTable, GateAnswersAndAsksTheClientOnlyWhenEveryTestPasses) {
    const PacingCase& c = GetParam();
    AdManager& ads = StartWithFake();
    Config::LEVEL_PER_INTERSTITIAL = c.perInterstitial;
    ReachLevel(c.level);
    // Shows go straight to the manager, past the gate, so even a level 2 case can have an ad
    // behind it. The clock stands still here, so all of them share one time.
    for (int i = 0; i < c.shownBefore; ++i) ads.ShowInterstitial({});
    // The fixture froze the clock, so the gap is exactly this long; 29.999 and 30 fall on
    // different sides of the limit.
    Engine::Clock::Advance(c.secondsSinceLast);

    EXPECT_EQ(ads.IsInterstitialLoaded(), c.allowed);
    EXPECT_EQ(fake->interstitialChecks, c.allowed ? 1 : 0);
}

// An offer needs level 3, 30 seconds since the last ad, and a count that fits
// LEVEL_PER_INTERSTITIAL. With 2, one ad shown leaves a remainder of 1 and is refused, while two
// leave 0 and pass. With 0 the first offer passes and later ones are refused, however long the
// wait.
INSTANTIATE_TEST_SUITE_P(
    AdManager, PacingTable,
    testing::Values(
        PacingCase{"FirstOfferAtLevel3", 3, 1, 0, 0, true},
        PacingCase{"TwentyNineSecondsAfterTheLast", 3, 1, 1, 29, false},
        PacingCase{"AlmostThirtySeconds", 3, 1, 1, 29.999, false},
        PacingCase{"ThirtySecondsAfterTheLast", 3, 1, 1, 30, true},
        PacingCase{"Level2", 2, 1, 0, 0, false},
        PacingCase{"Level2LongAfter", 2, 1, 1, 3600, false},
        PacingCase{"EverySecondFirstOffer", 3, 2, 0, 0, true},
        PacingCase{"EverySecondAfterOne", 3, 2, 1, 3600, false},
        PacingCase{"EverySecondAfterTwo", 3, 2, 2, 3600, true},
        PacingCase{"ZeroFirstOffer", 3, 0, 0, 0, true},
        PacingCase{"ZeroAfterOne", 3, 0, 1, 3600, false},
        PacingCase{"ZeroAfterThree", 3, 0, 3, 3600, false}),
    [](const testing::TestParamInfo<PacingCase>& info) { return std::string(info.param.name); });

// After 45 seconds the default wait of 30 is over. Raising it to 60 turns the answer to no at the
// same instant, so the new value must apply to an ad already shown.
TEST_F(PacingTest, RemoteBlockTimeCountsFromItsNextUse) {
    AdManager& ads = StartWithFake();
    ReachLevel(3);
    ads.ShowInterstitial({});
    Engine::Clock::Advance(45);
    EXPECT_TRUE(ads.IsInterstitialLoaded());
    Config::INTERSTITIAL_BLOCK_TIME = 60;
    EXPECT_FALSE(ads.IsInterstitialLoaded());
}

TEST_F(PacingTest, NothingLoadedMeansNo) {
    AdManager& ads = StartWithFake();
    ReachLevel(3);
    fake->loaded = false;
    EXPECT_FALSE(ads.IsInterstitialLoaded());
    // The gate passed and the client was asked, so the no came from the client.
    EXPECT_EQ(fake->interstitialChecks, 1);
}

TEST_F(PacingTest, ShowIsRecordedBeforeTheAdIsOnScreen) {
    AdManager& ads = StartWithFake();
    // Exact equality below works because the clock is frozen.
    const Engine::DateTime now = Engine::Clock::Now();
    fake->onShow = [&] {
        EXPECT_EQ(ads.countLevel(), 1);
        EXPECT_EQ(ads.lastTimeInterstitialShow(), now);
    };
    ads.ShowInterstitial({});
    // Also proves that onShow ran; otherwise the checks inside it would have been skipped
    // silently.
    EXPECT_EQ(fake->interstitialShows, 1);
    EXPECT_EQ(fake->initialized, 1);
}

// No frame runs between the call and the checks, so the answer has to come during the call. A
// refusal must leave neither an event nor a raised count.
TEST_F(PacingTest, RefusedOfferAnswersFalseBeforeReturning) {
    StartWithFake();
    ReachLevel(2);
    std::vector<bool> results;
    NetWorkHelper::ShowInterstitialAd([&](bool shown) { results.push_back(shown); });
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(EventCount("InterAds"), 0);
    EXPECT_EQ(manager->countLevel(), 0);
}

TEST_F(PacingTest, OfflineSkipsTheGateEntirely) {
    StartWithFake();
    // At this level the gate would say yes, so zero checks below can only come from the connection
    // test being made first.
    ReachLevel(3);
    Engine::Network::SetReachable(false);
    std::vector<bool> results;
    NetWorkHelper::ShowInterstitialAd([&](bool shown) { results.push_back(shown); });
    // Reachability is global state, so it is put back before the checks.
    Engine::Network::SetReachable(true);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(fake->interstitialChecks, 0);
}

TEST_F(PacingTest, AllowedOfferIsReportedThenShown) {
    StartWithFake();
    ReachLevel(3);
    std::vector<bool> results;
    NetWorkHelper::ShowInterstitialAd([&](bool shown) { results.push_back(shown); });
    EXPECT_EQ(EventCount("InterAds"), 1);
    // Fatal, because the stored callback is run below and exists only after a show.
    ASSERT_EQ(fake->interstitialShows, 1);
    EXPECT_TRUE(results.empty());  // only once the ad is over
    fake->callback(true);
    EXPECT_EQ(results, std::vector<bool>{true});
}

// ---- With the desktop network ----

TEST_F(AdServicesTest, ShownInterstitialReportsTrueOnCloseAndTheNextOneLoads) {
    InstallSdk(TestSupport::FastAdsOptions(AdViewerPolicy::Watch));
    StartServices();
    ReachLevel(3);
    NetWorkHelper::ShowInterstitialAd(Result());
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE((*sdk)->IsShowingAd());
    // Taken while the ad is on screen, so the growth by one is the reload that follows its close.
    const auto loadsBefore = (*sdk)->loads().size();
    // 30 frames for the half-second ad and 3 more for the report and the reload.
    Frames(FramesFor(0.5) + 3);
    EXPECT_EQ(journal, Names{"result:true"});
    ASSERT_EQ((*sdk)->loads().size(), loadsBefore + 1);
    EXPECT_EQ((*sdk)->loads().back().format, Engine::AdFormat::Interstitial);
    EXPECT_TRUE(Client()->interstitialAd()->IsLoaded());
}

TEST_F(AdServicesTest, LoadedInterstitialThatCannotOpenReportsFalse) {
    InstallSdk(TestSupport::FastAdsOptions(AdViewerPolicy::Watch));
    StartServices();
    ReachLevel(3);
    // A rewarded ad is still on screen, so the interstitial fails to open.
    NetWorkHelper::ShowRewardedAdInMenu(Vantor::Services::Ad::AdPlacement::SPIN);
    // The gate lets this through, since an interstitial is loaded and the level is 3. The failure
    // therefore comes from opening the ad and is reported on a later frame, not during the call.
    NetWorkHelper::ShowInterstitialAd(Result());
    EXPECT_TRUE(journal.empty());
    Frames(2);
    EXPECT_EQ(journal, Names{"result:false"});
}

}  // namespace
