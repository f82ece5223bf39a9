// Libraries opened on first use: what a missing library or function says, and that building the game's
// desktop services opens neither libcurl nor libnotify (a run that never fetches or shows a notification
// must not pay for mapping them), while the first fetch opens libcurl.
#include "engine/services/shared_library.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "engine/services/notifications/desktop_notifications.h"
#include "engine/services/remote/desktop_messaging_client.h"
#include "engine/services/remote/desktop_remote_config.h"
#include "engine/services/remote/http_get.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace {

using Engine::SharedLibrary;

TEST(SharedLibraryTest, AMissingLibraryOrFunctionIsNamedAndTheFirstErrorIsKept) {
    SharedLibrary missing = SharedLibrary::Open("libtwinroll-nowhere.so.1");
    double (*fn)(double) = &std::cos;
    missing.Find(fn, "cos");
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(fn, nullptr);
    EXPECT_EQ(missing.error().rfind("libtwinroll-nowhere.so.1 could not be loaded (", 0), 0u) << missing.error();
    EXPECT_FALSE(SharedLibrary::IsLoaded("libtwinroll-nowhere.so.1"));

    SharedLibrary math = SharedLibrary::Open("libm.so.6");
    EXPECT_TRUE(math.ok()) << math.error();
    math.Find(fn, "cos");
    ASSERT_NE(fn, nullptr);
    EXPECT_EQ(fn(0.0), 1.0);
    EXPECT_TRUE(math.ok());
    math.Find(fn, "twinroll_no_such_function");
    EXPECT_EQ(fn, nullptr);
    math.Find(fn, "twinroll_another_missing_function");
    EXPECT_FALSE(math.ok());
    EXPECT_EQ(math.error(), "libm.so.6 has no function twinroll_no_such_function");
    EXPECT_TRUE(SharedLibrary::IsLoaded("libm.so.6"));
}

class LazyLibrariesTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS")) savedBus = bus;
        // A session bus that is there as far as the service can tell, so it takes the desktop path.
        setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (dir.path() / "no-bus").string()).c_str(), 1);
    }
    void TearDown() override {
        notifications.reset();
        messaging.reset();
        remote.reset();
        if (savedBus) {
            setenv("DBUS_SESSION_BUS_ADDRESS", savedBus->c_str(), 1);
        } else {
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
        }
        EngineTest::TearDown();
    }

    TestSupport::TempDir dir;
    std::optional<std::string> savedBus;
    std::shared_ptr<Engine::DesktopRemoteConfig> remote;
    std::shared_ptr<Engine::DesktopMessagingClient> messaging;
    std::shared_ptr<Engine::DesktopNotifications> notifications;
};

TEST_F(LazyLibrariesTest, BuildingTheServicesOpensNeitherLibraryAndTheFirstFetchOpensLibcurl) {
    ASSERT_FALSE(SharedLibrary::IsLoaded(Engine::CURL_LIBRARY)) << "loaded before the test: by another test?";
    ASSERT_FALSE(SharedLibrary::IsLoaded(Engine::NOTIFY_LIBRARY)) << "loaded before the test: by another test?";
    const auto config = dir.Write("remote.json", R"({"WIN_REWARD_COIN": 700})");

    // As the game builds them for a run, over a bus, with a server configured.
    remote = std::make_shared<Engine::DesktopRemoteConfig>(Engine::DesktopRemoteConfigOptions{
        .url = "file://" + config.string(), .lockstep = true, .cacheInSaveStore = false});
    messaging = std::make_shared<Engine::DesktopMessagingClient>(Engine::DesktopMessagingOptions{
        .inbox = dir.path() / "inbox", .lockstep = true, .keepTokenInSaveStore = false});
    notifications = std::make_shared<Engine::DesktopNotifications>(
        Engine::DesktopNotificationsOptions{.useSessionBus = true, .keepInSaveStore = false});
    notifications->Initialize({});
    Frames(90);  // past the first checks of the inbox and of due notifications
    EXPECT_FALSE(SharedLibrary::IsLoaded(Engine::CURL_LIBRARY));
    EXPECT_FALSE(SharedLibrary::IsLoaded(Engine::NOTIFY_LIBRARY));

    bool fetched = false;
    remote->FetchAsync(0, [&](Engine::ServiceTaskEnd end) { fetched = end == Engine::ServiceTaskEnd::Completed; });
    for (int frame = 0; frame < 10 && !fetched; ++frame) Frames(1);
    EXPECT_TRUE(fetched);
    EXPECT_TRUE(SharedLibrary::IsLoaded(Engine::CURL_LIBRARY));
    EXPECT_FALSE(SharedLibrary::IsLoaded(Engine::NOTIFY_LIBRARY));
}

}  // namespace
