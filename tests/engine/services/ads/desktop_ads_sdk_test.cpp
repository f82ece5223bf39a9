/*
 * Plays the whole life of a simulated ad: load, show, reward and close, with its delays measured
 * in frames at 60 a second. Loads and events run on the SDK's worker, which moves on as frames are
 * stepped, so a test steps frames and then reads the events it logged. Policy, fill and network
 * decide how a load ends; an automatic viewer or simulated input decides how a show ends. Time
 * limits are tested from both sides, a little before and a little after.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/graphics.h"
#include "engine/render/software_renderer.h"
#include "engine/services/ads/ad_presentation.h"
#include "engine/services/ads/desktop_ads_sdk.h"
#include "engine/services/network.h"
#include "support/engine_fixture.h"
#include "support/scoped_ads_sdk.h"

using namespace Engine;
using TestSupport::FastAdsOptions;
using TestSupport::ScopedAdsSdk;

namespace {

// Every event of one ad, with the thread it was raised on. Written on the worker; the frame loop waits for
// the worker before each frame, so reading between frames is safe.
class EventLog {
public:
    // The listeners keep a pointer to this log, which is why the tests declare it before the ad.
    // Call it after loading to leave "loaded" out of the list.
    void Watch(FullScreenAd& ad) {
        ad.onAdLoaded.AddListener([this] { Add("loaded"); });
        // The error code is made part of the name, so one comparison checks both: "failedToLoad:3"
        // is a load without fill.
        ad.onAdFailedToLoad.AddListener([this](const AdError& e) { Add("failedToLoad:" + std::to_string(e.code)); });
        ad.onAdOpening.AddListener([this] { Add("opening"); });
        ad.onAdFailedToShow.AddListener([this](const AdError& e) { Add("failedToShow:" + std::to_string(e.code)); });
        ad.onAdClosed.AddListener([this] { Add("closed"); });
        // Just rewarded ads have a reward event; for an interstitial the cast gives null and the
        // rest is still logged.
        if (auto* rewarded = dynamic_cast<RewardedAd*>(&ad)) {
            rewarded->onUserEarnedReward.AddListener([this](const AdReward&) { Add("reward"); });
        }
    }
    // A copy made under the lock, since the worker may add to the list at any time frames are
    // running.
    std::vector<std::string> Names() {
        std::lock_guard lock(_mutex);
        return _names;
    }
    std::vector<std::thread::id> Threads() {
        std::lock_guard lock(_mutex);
        return _threads;
    }
    void Clear() {
        std::lock_guard lock(_mutex);
        _names.clear();
        _threads.clear();
    }

private:
    // Runs on whichever thread raised the event and notes it, so the tests can prove it was the
    // worker.
    void Add(std::string name) {
        std::lock_guard lock(_mutex);
        _names.push_back(std::move(name));
        _threads.push_back(std::this_thread::get_id());
    }
    std::mutex _mutex;
    std::vector<std::string> _names;
    std::vector<std::thread::id> _threads;
};

using Names = std::vector<std::string>;

class DesktopAdsTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Input::Install(false);
        Input::ResetForTests();
    }
    void TearDown() override {
        Input::ResetForTests();
        EngineTest::TearDown();
    }
    // Steps frames until the ad is loaded (or gives up after a second of frames).
    static void LoadNow(FullScreenAd& ad) {
        ad.LoadAd(AdRequest{});
        // Stepping frames is what lets the worker finish the load; waiting without them would
        // never end.
        for (int i = 0; i < 60 && !ad.IsLoaded(); ++i) Application::StepFrames(1);
    }
    // Half a frame is added before cutting off, so a product that lands just under a whole number
    // is not one frame short: 0.25 s gives 15 frames and 1.2 s gives 72.
    static int FramesFor(double seconds) { return static_cast<int>(seconds * 60.0 + 0.5); }
};

TEST(AdViewerPolicyNames, RoundTripAndRejectOthers) {
    for (auto policy : {AdViewerPolicy::Watch, AdViewerPolicy::CloseEarly, AdViewerPolicy::NotReady,
                        AdViewerPolicy::Offline}) {
        EXPECT_EQ(ParseAdViewerPolicy(AdViewerPolicyName(policy)), policy);
    }
    EXPECT_EQ(AdViewerPolicyNames(), "watch|close-early|not-ready|offline");
    // Names must match exactly: a capital letter, an underscore in place of the dash or an empty
    // word gives no policy and does not fall back to a default.
    for (const char* bad : {"", "Watch", "close_early", "later"}) EXPECT_FALSE(ParseAdViewerPolicy(bad)) << bad;
}

TEST_F(DesktopAdsTest, InitialisationCompletesOnTheWorkerAfterItsLatency) {
    auto options = FastAdsOptions();
    options.initLatency = 0.5;
    ScopedAdsSdk sdk(options);
    std::mutex mutex;
    std::thread::id calledOn;
    int calls = 0;
    sdk->Initialize([&](const AdInitializationStatus& status) {
        // The callback runs on the worker, so what it writes is guarded.
        std::lock_guard lock(mutex);
        ++calls;
        calledOn = std::this_thread::get_id();
        EXPECT_TRUE(status.networkReachable);
    });
    // 0.5 s is 30 frames. After 28 the callback must not have come, and after 31 it must have come
    // once.
    Frames(FramesFor(0.5) - 2);
    EXPECT_EQ(calls, 0);
    Frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(calledOn, sdk->WorkerThreadId());
    EXPECT_NE(calledOn, std::this_thread::get_id());
}

// Code 3 means no ad was available and code 2 that the network could not be reached. The policy
// rows keep fill at 1 and the network on, which shows that the policy alone is enough to fail a
// load.
TEST_F(DesktopAdsTest, LoadOutcomeFollowsPolicyFillAndReachability) {
    struct Case {
        const char* name;
        AdViewerPolicy policy;
        double fill;
        bool reachable;
        Names expected;
    };
    const Case cases[] = {
        {"filled", AdViewerPolicy::Watch, 1.0, true, {"loaded"}},
        {"no fill", AdViewerPolicy::Watch, 0.0, true, {"failedToLoad:3"}},
        {"not-ready policy", AdViewerPolicy::NotReady, 1.0, true, {"failedToLoad:3"}},
        {"offline policy", AdViewerPolicy::Offline, 1.0, true, {"failedToLoad:2"}},
        {"network switched off", AdViewerPolicy::Watch, 1.0, false, {"failedToLoad:2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Application::ResetForTests();
        auto options = FastAdsOptions(c.policy);
        options.fill = c.fill;
        ScopedAdsSdk sdk(options);
        // Set after the SDK exists, so the load has to look at the network when it runs and not
        // when the SDK was made.
        Network::SetReachable(c.reachable);
        EventLog log;
        auto ad = sdk->CreateRewardedAd("unit/r");
        log.Watch(*ad);
        ad->LoadAd(AdRequest{}.AddKeyword("game"));
        // LoadAd only starts the load; even a good one is not there until frames have passed.
        EXPECT_FALSE(ad->IsLoaded());
        Frames(2);
        EXPECT_EQ(log.Names(), c.expected);
        EXPECT_EQ(ad->IsLoaded(), c.expected.front() == "loaded");
        // A request is noted whether or not it is filled, so the list has one entry in the failing
        // rows too.
        ASSERT_EQ(sdk->loads().size(), 1u);
        EXPECT_EQ(sdk->loads()[0].adUnitId, "unit/r");
        EXPECT_EQ(sdk->loads()[0].request.keywords, Names{"game"});
    }
}

TEST_F(DesktopAdsTest, LoadTakesItsLatencyInFrameTime) {
    auto options = FastAdsOptions();
    options.loadLatency = 1.0;
    ScopedAdsSdk sdk(options);
    auto ad = sdk->CreateInterstitialAd("unit/i");
    ad->LoadAd(AdRequest{});
    // 1 s is 60 frames: not loaded after 58, loaded after 61.
    Frames(FramesFor(1.0) - 2);
    EXPECT_FALSE(ad->IsLoaded());
    Frames(3);
    EXPECT_TRUE(ad->IsLoaded());
}

// A viewer who watches stays the full second and earns the reward before the ad closes; one who
// closes early leaves after a quarter of a second without it.
TEST_F(DesktopAdsTest, ViewerPolicyDecidesWhetherTheRewardIsEarned) {
    struct Case {
        AdViewerPolicy policy;
        Names events;
        double closedAfter;  // seconds of frames after the show
    };
    const Case cases[] = {
        {AdViewerPolicy::Watch, {"opening", "reward", "closed"}, 1.0},
        {AdViewerPolicy::CloseEarly, {"opening", "closed"}, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(AdViewerPolicyName(c.policy)));
        Application::ResetForTests();
        ScopedAdsSdk sdk(FastAdsOptions(c.policy));
        EventLog log;
        auto ad = sdk->CreateRewardedAd("unit/r");
        LoadNow(*ad);
        // Watched after loading, so the list starts with "opening".
        log.Watch(*ad);
        ad->Show();
        EXPECT_FALSE(ad->IsLoaded());  // an ad is shown once
        EXPECT_TRUE(sdk->IsShowingAd());
        // Stops one frame short of the closing time, at 59 or 14 frames, where the ad must still
        // be open. The two frames that follow take it past the moment.
        Frames(FramesFor(c.closedAfter) - 1);
        EXPECT_EQ(log.Names(), Names{"opening"});
        EXPECT_TRUE(sdk->IsShowingAd());
        Frames(2);
        EXPECT_EQ(log.Names(), c.events);
        EXPECT_FALSE(sdk->IsShowingAd());
        for (std::thread::id id : log.Threads()) EXPECT_EQ(id, sdk->WorkerThreadId());
    }
}

TEST_F(DesktopAdsTest, InterstitialOpensAndClosesWithoutReward) {
    ScopedAdsSdk sdk(FastAdsOptions());
    EventLog log;
    auto ad = sdk->CreateInterstitialAd("unit/i");
    LoadNow(*ad);
    log.Watch(*ad);
    const size_t overlays = Graphics::OverlayCount();
    ad->Show();
    // The overlay is added within Show itself, before any frame is stepped.
    EXPECT_EQ(Graphics::OverlayCount(), overlays + 1);
    Frames(FramesFor(0.5) + 1);
    EXPECT_EQ(log.Names(), (Names{"opening", "closed"}));
    // Back to the count from before the show, so the ad leaves nothing drawn over the game.
    EXPECT_EQ(Graphics::OverlayCount(), overlays);
}

TEST_F(DesktopAdsTest, ShowingWhatCannotBeShownReportsFailedToShow) {
    ScopedAdsSdk sdk(FastAdsOptions());
    EventLog notLoaded, second;
    auto idle = sdk->CreateInterstitialAd("unit/i");
    notLoaded.Watch(*idle);
    idle->Show();
    // Even a refusal is reported through the worker, so a frame has to pass before it can be read.
    Frames(1);
    EXPECT_EQ(notLoaded.Names(), Names{"failedToShow:" + std::to_string(AdError::NOT_READY)});

    auto first = sdk->CreateRewardedAd("unit/r");
    auto other = sdk->CreateInterstitialAd("unit/i");
    LoadNow(*first);
    LoadNow(*other);
    // Only the second ad is watched, after it has loaded, so its list holds nothing but the
    // refusal.
    second.Watch(*other);
    first->Show();
    other->Show();  // the first one is still on screen
    Frames(1);
    EXPECT_EQ(second.Names(), Names{"failedToShow:" + std::to_string(AdError::ALREADY_SHOWING)});
    EXPECT_TRUE(other->IsLoaded());  // still there for later
}

TEST_F(DesktopAdsTest, DestroyedAdRaisesNoLoadEvents) {
    auto options = FastAdsOptions();
    options.loadLatency = 0.1;
    ScopedAdsSdk sdk(options);
    EventLog log;
    auto ad = sdk->CreateInterstitialAd("unit/i");
    log.Watch(*ad);
    ad->LoadAd(AdRequest{});
    // The load is still under way, due after 6 frames. The 8 frames below go past that moment,
    // where its result must be dropped silently.
    ad->Destroy();
    Frames(FramesFor(0.1) + 2);
    EXPECT_TRUE(log.Names().empty());
    EXPECT_FALSE(ad->IsLoaded());
}

// The player closes the ad with the close button: early forfeits the reward, after the timer keeps it.
TEST_F(DesktopAdsTest, PlayerClosingEarlyForfeitsTheReward) {
    // The timer runs for a second: 0.5 s of watching is 30 frames and falls short of it, 1.2 s is
    // 72 frames and passes it.
    struct Case {
        double watchFor;
        Names events;
    };
    const Case cases[] = {
        {0.5, {"opening", "closed"}},
        {1.2, {"opening", "reward", "closed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.watchFor);
        Application::ResetForTests();
        Input::ResetForTests();
        auto options = FastAdsOptions();
        // Leaves the closing to the input simulated below; with the automatic viewer the ad would
        // end by itself.
        options.automaticViewer = false;
        ScopedAdsSdk sdk(options);
        EventLog log;
        auto ad = sdk->CreateRewardedAd("unit/r");
        LoadNow(*ad);
        log.Watch(*ad);
        ad->Show();
        Frames(FramesFor(c.watchFor));
        EXPECT_TRUE(sdk->IsShowingAd());  // nobody closes it for the player

        // The position comes from the same layout the ad uses for this screen size, so the test
        // keeps working when the button moves.
        const Vec2 button = AdPresentation::LayoutFor(Graphics::ScreenSize()).closeCenter;
        Input::SimulatePointerDown(0, button);
        // A frame between down and up lets the ad see the press before the release.
        Frames(1);
        Input::SimulatePointerUp(0, button);
        Frames(2);
        EXPECT_EQ(log.Names(), c.events);
        EXPECT_FALSE(sdk->IsShowingAd());
    }
}

TEST_F(DesktopAdsTest, APressOutsideTheCloseButtonLeavesTheAdOpen) {
    auto options = FastAdsOptions();
    options.automaticViewer = false;
    ScopedAdsSdk sdk(options);
    auto ad = sdk->CreateInterstitialAd("unit/i");
    LoadNow(*ad);
    ad->Show();
    const auto layout = AdPresentation::LayoutFor(Graphics::ScreenSize());
    const Vec2 card = layout.card.Center();
    // The finger starts on the card, and where it started decides: a press must begin on the
    // button to close the ad.
    Input::SimulatePointerDown(0, card);
    Frames(1);
    Input::SimulatePointerUp(0, layout.closeCenter);  // slid onto the button: not a press of it
    Frames(2);
    EXPECT_TRUE(sdk->IsShowingAd());
    Input::SimulateKeyPress(Key::Escape);  // the back key closes it
    Frames(3);
    EXPECT_FALSE(sdk->IsShowingAd());
}

TEST_F(DesktopAdsTest, TimerRunsWhileTheGameIsPaused) {
    ScopedAdsSdk sdk(FastAdsOptions());
    EventLog log;
    auto ad = sdk->CreateRewardedAd("unit/r");
    LoadNow(*ad);
    log.Watch(*ad);
    // Stops game time, as a game does when it pauses behind an ad. The ad must count real frame
    // time, or it would never reach its reward or close.
    Time::SetTimeScale(0);
    ad->Show();
    Frames(FramesFor(1.0) + 2);
    EXPECT_EQ(log.Names(), (Names{"opening", "reward", "closed"}));
}

TEST_F(DesktopAdsTest, OverlayDimsTheScreenAndShowsTheCard) {
    ScopedAdsSdk sdk(FastAdsOptions());
    auto ad = sdk->CreateRewardedAd("unit/r");
    LoadNow(*ad);
    ad->Show();
    // Draws into a small picture of its own, so the pixels can be read without a window.
    SoftwareRenderer r(640, 360);
    // A white background makes the dimming measurable: full white, 255, must come out below 100 in
    // the corner.
    r.BeginFrame(Color::White());
    sdk->presentation()->Draw(r);
    r.EndFrame();
    const auto corner = r.PixelAt(5, 5);
    EXPECT_LT(PixelR(corner), 100);  // white dimmed to dark
    // Laid out for the renderer's 640 by 360 and not for the game's screen, or the pixel below
    // would miss the card.
    const auto layout = AdPresentation::LayoutFor({640, 360});
    // 6 pixels in from the card's left and bottom edges, which is inside the card but away from
    // what is drawn in its middle.
    const auto cardEdge = r.PixelAt(int(layout.card.x + 6), int(layout.card.y + layout.card.height - 6));
    EXPECT_GT(PixelR(cardEdge), 200);  // the light card
}

}  // namespace
