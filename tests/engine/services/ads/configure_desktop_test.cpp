/*
 * Checks how a desktop run is set up for ads from a viewer policy, an offline flag and whether
 * there is a window. ConfigureDesktop installs the SDK and sets the network's state; the tests
 * then read both back through the same global access the game uses. Shutdown puts an SDK in place
 * that never has an ad to show. All of this is shared by the whole process, so it has to be put
 * back after each test.
 */
#include <gtest/gtest.h>

#include "engine/app/application.h"
#include "engine/services/ads/ads_sdk.h"
#include "engine/services/ads/desktop_ads_sdk.h"
#include "engine/services/network.h"
#include "support/engine_fixture.h"

using namespace Engine;

namespace {

// Ads and network state are global and outlast a test. The offline rows switch the network off, so
// it is switched on again here before the engine itself is taken down.
class ConfigureDesktopTest : public TestSupport::EngineTest {
protected:
    void TearDown() override {
        Ads::Shutdown();
        Network::SetReachable(true);
        EngineTest::TearDown();
    }
};

TEST_F(ConfigureDesktopTest, PolicyAndOfflineFlagSetTheRun) {
    // The first three fields are what goes in, the last three what the options and the network
    // must say afterwards.
    struct Case {
        AdViewerPolicy policy;
        bool offline;
        bool headless;
        bool reachable;
        bool automatic;
        double fill;
    };
    // NotReady keeps the network on and sets fill to 0, while Offline and the offline flag switch
    // the network off and leave fill at 1. The order counts: nothing is reset between rows, so the
    // last one also shows that configuring without the flag turns the network on again.
    const Case cases[] = {
        {AdViewerPolicy::Watch, false, true, true, true, 1.0},
        {AdViewerPolicy::CloseEarly, false, true, true, true, 1.0},
        {AdViewerPolicy::NotReady, false, true, true, true, 0.0},
        {AdViewerPolicy::Offline, false, true, false, true, 1.0},
        {AdViewerPolicy::Watch, true, true, false, true, 1.0},
        {AdViewerPolicy::Watch, false, false, true, false, 1.0},  // a window: the player watches
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(AdViewerPolicyName(c.policy)) + (c.offline ? " --offline" : "") +
                     (c.headless ? " headless" : " window"));
        Application::SetHeadless(c.headless);
        Ads::ConfigureDesktop(c.policy, c.offline);
        // Put back right after the call that reads it, so a failed ASSERT below cannot leave later
        // tests in window mode.
        Application::SetHeadless(true);
        auto* desktop = dynamic_cast<DesktopAdsSdk*>(&Ads::Current());
        ASSERT_NE(desktop, nullptr);
        EXPECT_EQ(Network::IsReachable(), c.reachable);
        EXPECT_EQ(desktop->options().policy, c.policy);
        EXPECT_EQ(desktop->options().automaticViewer, c.automatic);
        // Without a window the worker follows the frames; with one it keeps real time.
        EXPECT_EQ(desktop->options().lockstep, c.headless);
        EXPECT_EQ(desktop->options().fill, c.fill);
    }
}

TEST_F(ConfigureDesktopTest, ViewerCanBeMadeAutomaticInAWindow) {
    Application::SetHeadless(false);
    // The third argument overrules what the window would decide, which is a player closing the ad
    // by hand.
    Ads::ConfigureDesktop(AdViewerPolicy::CloseEarly, false, true);
    Application::SetHeadless(true);
    auto* desktop = dynamic_cast<DesktopAdsSdk*>(&Ads::Current());
    ASSERT_NE(desktop, nullptr);
    EXPECT_TRUE(desktop->options().automaticViewer);
}

TEST_F(ConfigureDesktopTest, ShutdownLeavesAnSdkWithoutAds) {
    Ads::ConfigureDesktop(AdViewerPolicy::Watch, false);
    Ads::Shutdown();
    // Current still returns a usable object after Shutdown, so game code can go on asking for ads
    // without checking first.
    EXPECT_EQ(dynamic_cast<DesktopAdsSdk*>(&Ads::Current()), nullptr);
    auto ad = Ads::Current().CreateRewardedAd("unit/r");
    ad->LoadAd(AdRequest{});
    Frames(5);
    EXPECT_FALSE(ad->IsLoaded());
    ad->Show();  // nothing to show, nothing happens
    EXPECT_FALSE(Ads::Current().IsShowingAd());
}

}  // namespace
