/*
 * Checks the ad services against the desktop ads SDK: what start-up asks of it, and on which
 * thread its answers arrive. Each test on the fixture installs an SDK first, then starts the
 * services and steps frames by hand. Ad results travel from the SDK's worker to the main thread
 * and end in the fixture's journal, which the tests compare as an ordered list. The last three
 * tests need no running engine objects and cover component registration and the parsing of the ad
 * settings.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ad_fixture.h"
#include "engine/content/component_registry.h"
#include "engine/content/content_error.h"
#include "game/services/ad_placement.h"
#include "game/services/ad_settings.h"

using namespace AdTests;
using Engine::AdViewerPolicy;
using Vantor::Services::Ad::AdSettings;
using Names = std::vector<std::string>;

namespace {

// The three frames that StartServices runs are enough, with the fast options, for initialisation
// and both loads. The load order is part of the check: interstitial first, rewarded second.
TEST_F(AdServicesTest, StartConfiguresTheSdkAndLoadsOneAdOfEachKind) {
    InstallSdk(TestSupport::FastAdsOptions(AdViewerPolicy::Watch));
    StartServices();
    const AdSettings& settings = AdSettings::Current();
    EXPECT_EQ((*sdk)->initializeCalls(), 1);
    EXPECT_TRUE((*sdk)->pauseAppWhileAdShown());
    const Engine::AdRequestConfiguration& configuration = (*sdk)->requestConfiguration();
    // Compared with an optional holding false, so a tag that was left unset fails here too.
    EXPECT_EQ(configuration.tagForChildDirectedTreatment, std::optional<bool>(false));
    EXPECT_EQ(configuration.testDeviceIds, (Names{"SIMULATOR", settings.testDeviceId}));

    const auto& loads = (*sdk)->loads();
    // Fatal on a wrong size, because the next lines index both entries.
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0].format, Engine::AdFormat::Interstitial);
    EXPECT_EQ(loads[0].adUnitId, settings.interstitialAdUnitId);
    EXPECT_EQ(loads[1].format, Engine::AdFormat::Rewarded);
    EXPECT_EQ(loads[1].adUnitId, settings.rewardedAdUnitId);
    for (const auto& load : loads) EXPECT_EQ(load.request.keywords, Names{settings.keyword});
    EXPECT_TRUE(manager->IsRewardVideoLoaded());
}

TEST_F(AdServicesTest, SecondManagerRemovesItselfWithoutStartingAnotherClient) {
    InstallSdk(TestSupport::FastAdsOptions(AdViewerPolicy::Watch));
    StartServices();
    Engine::GameObject* copy = Engine::GameObject::Create("Services copy");
    // Watches the object without keeping it alive. After the frames below the raw pointer may
    // dangle, so only this handle is consulted.
    const std::weak_ptr<const void> copyAlive = copy->Lifetime();
    copy->AddComponent<AdManager>();
    Frames(2);
    EXPECT_TRUE(copyAlive.expired());
    EXPECT_EQ(AdManager::Instance(), manager);
    EXPECT_EQ((*sdk)->initializeCalls(), 1);
}

// The SDK raises its events on its worker; the game only ever sees them on the main thread.
TEST_F(AdServicesTest, SdkEventsReachCallersOnlyOnTheMainThread) {
    InstallSdk(TestSupport::FastAdsOptions(AdViewerPolicy::Watch));
    StartServices();
    // Level 3 lets the interstitial further down through the pacing gate; at level 2 it would be
    // refused and no close event would come.
    ReachLevel(3);
    std::mutex mutex;
    std::vector<std::thread::id> sdkThreads;
    const auto record = [&] {
        std::lock_guard lock(mutex);
        sdkThreads.push_back(std::this_thread::get_id());
    };
    // These listeners sit directly on the ad objects, ahead of the hop to the main thread, so they
    // run on the SDK's worker. That is why record takes the mutex.
    Client()->rewardedAd()->onUserEarnedReward.AddListener([&](const Engine::AdReward&) { record(); });
    Client()->rewardedAd()->onAdClosed.AddListener(record);
    Client()->interstitialAd()->onAdClosed.AddListener(record);

    NetWorkHelper::ShowRewardedAdInMenu(Vantor::Services::Ad::AdPlacement::SPIN, {}, {}, Result());
    // FramesFor(1.4) is 84 frames, plus 5 spare: one second of ad and the 0.4 second delay of the
    // close report.
    Frames(FramesFor(1.0 + 0.4) + 5);
    NetWorkHelper::ShowInterstitialAd(Result());
    Frames(FramesFor(0.5) + 5);

    // The rewarded ad gives two entries, true for the reward and false for its close; the
    // interstitial adds the last true.
    EXPECT_EQ(journal, (Names{"result:true", "result:false", "result:true"}));  // Result() checks the thread
    std::lock_guard lock(mutex);
    // One reward, one rewarded close and one interstitial close.
    ASSERT_EQ(sdkThreads.size(), 3u);
    for (std::thread::id id : sdkThreads) {
        EXPECT_EQ(id, (*sdk)->WorkerThreadId());
        EXPECT_NE(id, mainThread);
    }
}

// With the real-time worker (as in a window) the SDK's events race the frame loop for real, which is what
// the thread sanitizer build needs to see: the game must still touch its state on the main thread only.
TEST_F(AdServicesTest, RealTimeWorkerRunsAlongsideTheFrameLoop) {
    auto options = TestSupport::FastAdsOptions(AdViewerPolicy::Watch);
    options.lockstep = false;
    InstallSdk(options);
    StartServices(1);
    // Bounded by frames, not by a clock: the worker needs no time at all, only to be scheduled.
    const auto framesUntil = [&](const std::function<bool()>& done) {
        // With 200 microseconds of sleep per round, the full 20000 rounds last at least 4 seconds.
        // The condition is asked once more after the loop so that the last frame counts as well.
        for (int i = 0; i < 20000 && !done(); ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return done();
    };
    ASSERT_TRUE(framesUntil([&] { return manager->IsRewardVideoLoaded(); }));
    NetWorkHelper::ShowRewardedAdInMenu(Vantor::Services::Ad::AdPlacement::SPIN, {}, {}, Result());
    ASSERT_TRUE(framesUntil([&] { return journal.size() >= 2; }));
    EXPECT_EQ(journal, (Names{"result:true", "result:false"}));
}

// Scene content names components by string, so the lookup must work without any AdManager having
// been created. The factory is tested for being set but is not called.
TEST(AdManagerRegistration, LoadableFromSceneContent) {
    const Engine::ComponentType* type = Engine::ComponentRegistry::Find("AdManager");
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(static_cast<bool>(type->create));
}

// Reads the real settings rather than a sample. The two unit ids must differ, or both ad kinds
// would be requested from the same unit.
TEST(AdSettingsAsset, ShippedSettingsLoad) {
    const AdSettings* shipped = AdSettings::Instance();
    ASSERT_NE(shipped, nullptr);
    EXPECT_FALSE(shipped->interstitialAdUnitId.empty());
    EXPECT_FALSE(shipped->rewardedAdUnitId.empty());
    EXPECT_NE(shipped->interstitialAdUnitId, shipped->rewardedAdUnitId);
}

TEST(AdSettingsAsset, BrokenSettingsNameTheField) {
    // The valid base. Each broken object below is a copy with a single change, so the error can be
    // tied to that change.
    const nlohmann::json good = {{"interstitialAdUnitId", "i"},
                                 {"rewardedAdUnitId", "r"},
                                 {"testDeviceId", "d"},
                                 {"keyword", "k"}};
    struct Case {
        const char* name;
        nlohmann::json json;
        // Text the error must contain besides the source name.
        const char* mentions;
    };
    nlohmann::json missing = good;
    missing.erase("keyword");
    nlohmann::json unknown = good;
    // All required keys are still present here, so the extra key alone must cause the rejection.
    unknown["rewardedUnit"] = "r";
    nlohmann::json empty = good;
    empty["rewardedAdUnitId"] = "";
    nlohmann::json wrongType = good;
    wrongType["testDeviceId"] = 7;
    // The array has no field to blame, so its case expects just the source name.
    const Case cases[] = {
        {"missing", missing, "keyword"},
        {"unknown", unknown, "rewardedUnit"},
        {"empty unit", empty, "rewardedAdUnitId"},
        {"wrong type", wrongType, "testDeviceId"},
        {"not an object", nlohmann::json::array(), "ads.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // Must throw; reaching the next line means the broken settings were accepted. An
            // exception of another type is not caught here and fails the test as well.
            AdSettings::FromJson(c.json, "ads.json");
            ADD_FAILURE() << "accepted";
        } catch (const Engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("ads.json"), std::string::npos) << e.what();
        }
    }
    // Proves the base object is valid, without which the rejections above would say nothing about
    // their single change.
    EXPECT_EQ(AdSettings::FromJson(good, "ads.json")->keyword, "k");
}

}  // namespace
