// The messaging stand-in: the token reaches the controller's handler and is never logged in full; a JSON
// file dropped into the inbox is delivered once as a message; files that are not messages are set aside.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/remote/desktop_messaging_client.h"
#include "engine/storage/key_value_store.h"
#include "game/services/remote_services_controller.h"
#include "support/captured_log.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace RemoteTest {
namespace {

using Engine::DesktopMessagingClient;

// Runs the desktop messaging client against an inbox folder in a temporary directory, with the
// remote services controller as its receiver. A test drops a file, steps past the next inbox read
// and judges by the log and by what is left in the folder. The client is installed before the
// controller is added, and released before the store closes. Tests step a few frames first, so
// that the token has been handed over before they start.
class MessagingTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Storage::OpenMain(dir.path() / "save.db");
        // Lockstep ties the client's work to the frames, so tests can count frames instead of
        // waiting in real time.
        client = std::make_shared<DesktopMessagingClient>(
            Engine::DesktopMessagingOptions{.inbox = dir.path() / "inbox", .lockstep = true});
        Engine::Messaging::Set(client);
        Engine::GameObject* services = Engine::GameObject::Create("Services");
        services->AddComponent<Vantor::Services::RemoteServicesController>();
        Engine::SceneManager::MarkPersistent(*services);
    }
    void TearDown() override {
        EngineTest::TearDown();
        Engine::Messaging::Set(nullptr);
        client.reset();
        Engine::Storage::CloseMain();
    }
    // Past the next inbox read, and the frames that hand the message on.
    void NextInboxRead() { Frames(static_cast<int>(DesktopMessagingClient::INBOX_POLL_SECONDS * 60) + 4); }

    // Declared before the client, so the folder outlives it.
    TestSupport::TempDir dir;
    std::shared_ptr<DesktopMessagingClient> client;
};

TEST_F(MessagingTest, TheTokenIsMadeHereKeptAndLoggedOnlyInPart) {
    TestSupport::CapturedLog log;
    Frames(6);
    const std::string& token = client->Token();
    // With at least 16 characters, the eight shown in the log are at most half of the token, and
    // the search for the whole token below cannot match that prefix.
    ASSERT_GE(token.size(), 16u);
    EXPECT_NE(log.Text().find("debug|Received Registration Token: " + token.substr(0, 8) + "..."), std::string::npos)
        << log.Text();
    EXPECT_EQ(log.Text().find(token), std::string::npos) << "the whole token was logged";
    // The next run has the same token.
    DesktopMessagingClient again({.inbox = dir.path() / "inbox", .lockstep = true});
    // A second client over the same store and inbox stands for the next run; a token made anew
    // would differ.
    EXPECT_EQ(again.Token(), token);
}

TEST_F(MessagingTest, ADroppedMessageIsDeliveredOnceAndRemoved) {
    Frames(6);
    // Capturing starts after the token frames, so the log holds only what the message causes.
    TestSupport::CapturedLog log;
    const auto file = dir.Write("inbox/hello.json", R"({"from": "studio", "title": "Hi", "data": {"k": "v"}})");
    NextInboxRead();
    EXPECT_NE(log.Text().find("debug|Received a new message from: studio"), std::string::npos) << log.Text();
    EXPECT_FALSE(std::filesystem::exists(file));
    NextInboxRead();
    const std::string text = log.Text();
    // Equal first and last positions mean one delivery, although the inbox was read a second time.
    EXPECT_EQ(text.find("Received a new message"), text.rfind("Received a new message"));
}

TEST_F(MessagingTest, FilesThatAreNotMessagesAreSetAsideWithTheirReason) {
    struct Case {
        std::string name;
        std::string text;
        std::string reason;
    };
    // Each file breaks one rule only. The deep one is well-formed, 50 arrays opened and closed, so
    // only its depth can fail it. The big one has a sender, but that name alone fills
    // MAX_MESSAGE_BYTES and the JSON around it adds 12 bytes.
    const Case cases[] = {
        {"not_json.json", "{from: studio", "is not valid JSON"},
        {"list.json", "[1]", "is not a JSON object"},
        {"nobody.json", R"({"title": "x"})", "has no sender"},
        {"deep.json", std::string(50, '[') + std::string(50, ']'), "nested deeper"},
        {"big.json", "{\"from\": \"" + std::string(DesktopMessagingClient::MAX_MESSAGE_BYTES, 'x') + "\"}",
         "is larger than"},
    };
    Frames(6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so a reason logged for an earlier file cannot satisfy this
        // one.
        TestSupport::CapturedLog log;
        const auto file = dir.Write("inbox/" + c.name, c.text);
        NextInboxRead();
        EXPECT_NE(log.Text().find(c.name), std::string::npos) << log.Text();
        EXPECT_NE(log.Text().find(c.reason), std::string::npos) << log.Text();
        EXPECT_EQ(log.Text().find("Received a new message"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(file));
        // The suffix is added to the full name: list.json becomes list.json.bad.
        EXPECT_TRUE(std::filesystem::exists(file.string() + ".bad"));
    }
}

TEST_F(MessagingTest, ALinkInTheInboxIsNotFollowed) {
    Frames(6);
    // A valid message with a sender, so it would be delivered if the link were followed.
    const auto target = dir.Write("elsewhere/secret.json", R"({"from": "outside"})");
    // Makes sure the folder is there for the link; an existing one is no error.
    std::filesystem::create_directories(dir.path() / "inbox");
    std::filesystem::create_symlink(target, dir.path() / "inbox" / "link.json");
    TestSupport::CapturedLog log;
    NextInboxRead();
    EXPECT_EQ(log.Text().find("Received a new message"), std::string::npos) << log.Text();
    EXPECT_NE(log.Text().find("is not a regular file"), std::string::npos) << log.Text();
    // The file the link points to stays in place, unlike a delivered message, which is removed.
    EXPECT_TRUE(std::filesystem::exists(target));
}

}  // namespace
}  // namespace RemoteTest
