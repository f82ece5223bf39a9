// Remote configuration from a server on 127.0.0.1: the served values reach the tunables and are seen at
// their next use, bad values are skipped with a log line, a server that is down or absent leaves the
// defaults, and the values activated once stand in on the next start without a server.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/network.h"
#include "engine/services/remote/desktop_remote_config.h"
#include "engine/time/clock.h"
#include "game/config/config.h"
#include "game/services/remote_services_controller.h"
#include "game/ui/menu_fixture.h"
#include "game/ui/win_popup.h"
#include "support/captured_log.h"
#include "support/tiny_http_server.h"

namespace RemoteTest {
namespace {

using GamePlay::Config;
using Vantor::Services::RemoteServicesController;

// Every hop of the start-up sequence (check, fetch, activation) comes back one frame later in lockstep.
constexpr int START_UP_FRAMES = 8;

class RemoteConfigTest : public UITest::MenuTest {
protected:
    void TearDown() override {
        Engine::RemoteConfig::Set(nullptr);
        Engine::Network::SetReachable(true);
        UITest::MenuTest::TearDown();
    }

    // A new run of the services: the store as the desktop game makes it, and the controller on a
    // persistent services object, stepped until its start-up sequence has ended.
    RemoteServicesController& StartServices(const std::string& url) {
        Engine::RemoteConfig::Set(nullptr);  // the previous run's store goes first, as at a restart
        Engine::RemoteConfig::Set(std::make_shared<Engine::DesktopRemoteConfig>(
            Engine::DesktopRemoteConfigOptions{.url = url, .lockstep = true, .timeoutSeconds = 3}));
        if (auto* old = RemoteServicesController::Instance()) Engine::Destroy(&old->gameObject());
        Frames(1);
        Engine::GameObject* services = Engine::GameObject::Create("RemoteServices");
        auto* controller = services->AddComponent<RemoteServicesController>();
        Engine::SceneManager::MarkPersistent(*services);
        Frames(START_UP_FRAMES);
        return *controller;
    }

    TestSupport::TinyHttpServer server;
};

TEST_F(RemoteConfigTest, ServedValuesAreCopiedAndTheWinPopupCreditsTheServedBonus) {
    server.Answer(200, R"({"WIN_REWARD_COIN": 700, "COIN_VALUE_IN_GAME": "150", "FREE_SPIN_COOLDOWN_HOURS": 6})");
    TestSupport::CapturedLog log;
    RemoteServicesController& controller = StartServices(server.Url());
    EXPECT_EQ(server.requests(), 1);
    EXPECT_EQ(controller.copiesDone(), 1);
    EXPECT_NE(log.Text().find("debug|Fetch completed successfully!"), std::string::npos) << log.Text();
    EXPECT_NE(log.Text().find("debug|Remote data loaded and ready (last fetch time "), std::string::npos);
    EXPECT_EQ(Config::WIN_REWARD_COIN, 700);
    EXPECT_EQ(Config::COIN_VALUE_IN_GAME, 150);
    EXPECT_FLOAT_EQ(Config::FREE_SPIN_COOLDOWN_HOURS, 6.0f);
    // Not sent: the installed remote defaults, then the built-in values.
    EXPECT_EQ(Config::INTERSTITIAL_MIN_LEVEL, 3);
    EXPECT_EQ(Config::LEVEL_PER_INTERSTITIAL, 2);
    EXPECT_EQ(Config::INTERSTITIAL_BLOCK_TIME, 30);
    EXPECT_EQ(Config::REWARDED_FREE_COIN, 2000);

    // The next use: a first win of level 6 with 300 coins credits 300 + 700.
    using UserDataModel::UserDataController;
    while (UserDataController::GetCurrentLevel() < 6) UserDataController::UpdateLevel(UserDataController::GetCurrentLevel());
    UserDataController::UpdateCoin(-UserDataController::GetCurrentCoin());
    UserDataController::SetLevelWin(6, 300);
    OpenMenu();
    EXPECT_EQ(popups->winPopup->coinText->text, "1000");
    Seconds(UIController::WinPopup::CREDIT_DELAY);
    EXPECT_EQ(UserDataModel::UserDataController::GetCurrentCoin(), 1000);
}

TEST_F(RemoteConfigTest, ABadValueIsSkippedWithItsLineAndTheOtherKeysAreStillCopied) {
    struct Case {
        const char* key;
        const char* served;  // as written in the document
        const char* shown;   // as the log line shows it
    };
    const Case cases[] = {
        {"WIN_REWARD_COIN", R"("lots")", R"(WIN_REWARD_COIN = "lots" is not a whole number)"},
        {"FREE_SPIN_COOLDOWN_HOURS", "1.5", R"(FREE_SPIN_COOLDOWN_HOURS = "1.5" is not a whole number)"},
        {"BALL_MAX_MOVE_SPEED", "10000", "BALL_MAX_MOVE_SPEED = 10000 is outside 1..20"},
        {"INTERSTITIAL_BLOCK_TIME", "-30", "INTERSTITIAL_BLOCK_TIME = -30 is outside 0..86400"},
        {"LEVEL_PER_INTERSTITIAL", "0", "LEVEL_PER_INTERSTITIAL = 0 is outside 1..1000"},
        {"REWARDED_FREE_LIFE", "null", R"(REWARDED_FREE_LIFE = "null" is not a whole number)"},
        {"WIN_REWARD_COIN", R"("7\u0000\n")", R"(WIN_REWARD_COIN = "7\x00\x0A" is not a whole number)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + std::string(" = ") + c.served);
        Config::ResetToDefaults();
        const auto before = Config::GetByName(c.key);
        // The bad key comes first in the copy order for most cases: the keys after it must still be copied.
        server.Answer(200, std::string("{\"") + c.key + "\": " + c.served + R"(, "SHOW_REVIEW_PER_LEVEL": 12})");
        TestSupport::CapturedLog log;
        StartServices(server.Url());
        EXPECT_EQ(Config::GetByName(c.key), before);
        EXPECT_EQ(Config::SHOW_REVIEW_PER_LEVEL, 12);
        EXPECT_NE(log.Text().find(std::string("warning|remote config: ") + c.shown), std::string::npos)
            << log.Text();
    }
}

TEST_F(RemoteConfigTest, WithoutAServerEveryTunableKeepsItsDefault) {
    std::string downUrl;
    {
        TestSupport::TinyHttpServer gone;
        downUrl = gone.Url();
    }
    struct Case {
        std::string name;
        std::string url;
        std::string expectedLines;  // in this order
        bool quiet;                 // nothing above debug
    };
    const Case cases[] = {
        {"no URL", "", "debug|Fetch canceled.\n", true},
        {"server down", downUrl, "debug|Fetch encountered an error.\ndebug|Fetch failed for unknown reason\n", false},
        {"server error", server.Url("/missing"), "debug|Fetch failed for unknown reason\n", false},
    };
    server.Answer(404, "not here");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Config::ResetToDefaults();
        TestSupport::CapturedLog log;
        StartServices(c.url);
        EXPECT_EQ(Config::WIN_REWARD_COIN, 500);
        EXPECT_EQ(Config::LEVEL_PER_INTERSTITIAL, 1);  // not even the remote default
        EXPECT_NE(log.Text().find(c.expectedLines), std::string::npos) << log.Text();
        EXPECT_EQ(log.Text().find("Remote data loaded"), std::string::npos);
        if (c.quiet) {
            EXPECT_EQ(log.Text().find("warning|"), std::string::npos) << log.Text();
            EXPECT_EQ(log.Text().find("info|"), std::string::npos) << log.Text();
        }
    }
}

TEST_F(RemoteConfigTest, TheValuesActivatedOnceAreUsedOnTheNextStartWithoutTheServer) {
    server.Answer(200, R"({"WIN_REWARD_COIN": 700, "BALL_MAX_MOVE_SPEED": 9})");
    const std::string url = server.Url();
    StartServices(url);
    ASSERT_EQ(Config::WIN_REWARD_COIN, 700);

    // The next start: the built-in values again, and no network.
    Config::ResetToDefaults();
    Engine::Network::SetReachable(false);
    TestSupport::CapturedLog log;
    StartServices(url);
    EXPECT_EQ(server.requests(), 1);
    EXPECT_EQ(Config::WIN_REWARD_COIN, 700);
    EXPECT_EQ(Config::BALL_MAX_MOVE_SPEED, 9);
    EXPECT_EQ(Config::LEVEL_PER_INTERSTITIAL, 2);
    EXPECT_NE(log.Text().find("info|remote config: the server could not be asked; using the values fetched at "),
              std::string::npos)
        << log.Text();

    // A build without a server does not take them up.
    Config::ResetToDefaults();
    StartServices("");
    EXPECT_EQ(Config::WIN_REWARD_COIN, 500);
}

TEST_F(RemoteConfigTest, AThrottlingServerIsLoggedWithItsEndAndChangesNothing) {
    Engine::Clock::SetFixed(*Engine::DateTime::Parse("2026-12-22T09:00:00"));
    server.Answer(429, "{}", "Retry-After: 120\r\n");
    TestSupport::CapturedLog log;
    StartServices(server.Url());
    EXPECT_NE(log.Text().find("debug|Fetch throttled until 2026-12-22T09:02:00\n"), std::string::npos) << log.Text();
    EXPECT_EQ(Config::LEVEL_PER_INTERSTITIAL, 1);
    Engine::Clock::UseSystem();
}

TEST_F(RemoteConfigTest, ADocumentThatIsNotAnObjectOfValuesIsAFailedFetch) {
    const std::string cases[] = {"[1, 2]", "{\"WIN_REWARD_COIN\": ", "{\"a\": {\"b\": {}}}", std::string(70000, ' ')};
    for (const std::string& body : cases) {
        SCOPED_TRACE(body.substr(0, 20));
        server.Answer(200, body);
        TestSupport::CapturedLog log;
        StartServices(server.Url());
        EXPECT_EQ(Config::WIN_REWARD_COIN, 500);
        EXPECT_NE(log.Text().find("debug|Fetch failed for unknown reason"), std::string::npos) << log.Text();
    }
}

}  // namespace
}  // namespace RemoteTest
