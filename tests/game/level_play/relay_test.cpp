// Tag vocabulary and the trigger and collision relays: tag filtering, report order, stay reports and the
// code callbacks of ChildrenTrigger.
#include <gtest/gtest.h>

#include "game/level_play/ball_world.h"
#include "game/level_play/children_trigger.h"
#include "game/level_play/object_collision.h"
#include "game/level_play/tag_manager.h"

namespace BallTest {
namespace {

// One report from a listener, hook or callback. The object pointer serves only to compare
// identity.
struct Heard {
    std::string what;
    std::string tag;
    GameObject* object;
};

// A relay subclass that writes its hooks into the same log as the listeners.
class LoggingTrigger : public ObjectTrigger {
public:
    // Must be set before the first physics step that can report a contact, because the hooks use
    // it without a null check.
    std::vector<Heard>* log = nullptr;
    void TriggerEnter(const std::string& tag, GameObject* o) override { log->push_back({"hook enter", tag, o}); }
    void TriggerExit(const std::string& tag, GameObject* o) override { log->push_back({"hook exit", tag, o}); }
    void TriggerStay(const std::string& tag, GameObject* o) override { log->push_back({"hook stay", tag, o}); }
};

class RelayTest : public BallWorld {
protected:
    // Listens to an event the way content binds it, plus a listener added by code.
    void Listen(TriggerEvent& event, const std::string& name, bool asContent = true) {
        // The handler copies the name but reaches the log through the fixture, so reports from
        // several relays land in one list in the order they happen.
        auto handler = [this, name](const std::string& tag, GameObject* o) { log.push_back({name, tag, o}); };
        asContent ? event.AddBoundListener(handler) : event.AddListener(handler);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& r : log) out.push_back(r.what);
        return out;
    }
    std::vector<Heard> log;
};

TEST_F(RelayTest, TheTagVocabularyIsSevenTagsInOrderInANewListEachTime) {
    std::vector<std::string> expected = {"Red", "Blue", "Magnet", "Enemy", "Box", "Water", "Ground&Platform"};
    auto first = TagManager::GetAllTagHandle();
    EXPECT_EQ(first, expected);
    // Changing the returned list must not reach the next caller, which would happen if a shared
    // list were handed out.
    first.push_back("changed");
    EXPECT_EQ(TagManager::GetAllTagHandle(), expected);
    EXPECT_EQ(ObjectTrigger::GetAllTriggerTag(), expected);
    EXPECT_EQ(ObjectCollision::GetAllTriggerTag(), expected);
    EXPECT_EQ(TagManager::PlayerTag, (std::vector<std::string>{"Red", "Blue"}));
    EXPECT_EQ(TagManager::CameraAnim, "camera");
}

TEST_F(RelayTest, ARelayIgnoresTagsItDoesNotListAndReportsEachBallWithItsOwnTag) {
    MakeGround({0, -0.5f}, {40, 1});
    // The area spans x from -5 to 5, so the red ball at x = -2 starts inside it and only its tag
    // keeps it out of the log.
    auto* blueOnly = MakeTriggerArea<LoggingTrigger>({0, 1}, {10, 2}, {"Blue"});
    blueOnly->log = &log;
    Listen(blueOnly->onTriggerEnter, "blue-only enter");
    Ball red = MakeBall("Red", {-2, BALL_RADIUS});
    Frames(5);
    EXPECT_TRUE(log.empty()) << "the red ball reached a blue-only relay";

    auto* both = MakeTriggerArea({20, 1}, {10, 2}, {"Red", "Blue"});
    Listen(both->onTriggerEnter, "both enter");
    Ball blue = MakeBall("Blue", {18, BALL_RADIUS});
    // Moving the red ball also takes it out of the blue-only area. That exit must stay silent too,
    // as the hooks share this log and exactly two entries are expected.
    red.object->transform().SetPosition(Vec3(22, BALL_RADIUS, 0));
    Frames(5);
    ASSERT_EQ(log.size(), 2u);
    // Both balls enter within the same few frames and their order is not part of the rule, so the
    // reports are looked up by tag.
    std::map<std::string, GameObject*> seen;
    for (auto& r : log) {
        EXPECT_EQ(r.what, "both enter");
        seen[r.tag] = r.object;
    }
    EXPECT_EQ(seen["Red"], red.object);
    EXPECT_EQ(seen["Blue"], blue.object);
}

TEST_F(RelayTest, ContentListenersRunBeforeCodeListenersAndBeforeTheSubclassHook) {
    auto* relay = MakeTriggerArea<LoggingTrigger>({0, 0}, {4, 4}, {"Red"});
    relay->log = &log;
    // The code listener is added first on purpose: if listeners simply ran in the order they were
    // added, "code enter" would lead the list.
    Listen(relay->onTriggerEnter, "code enter", /*asContent=*/false);
    Listen(relay->onTriggerEnter, "content enter");
    Listen(relay->onTriggerExit, "content exit");
    MakeGround({0, -20}, {10, 1});
    Ball red = MakeBall("Red", {0, 0});
    red.body->SetVelocity({});
    Frames(3);
    // The area reaches from y = -2 to 2, so y = -10 is well outside it, and still far above the
    // floor at -19.5.
    red.object->transform().SetPosition(Vec3(0, -10, 0));
    Frames(3);
    std::vector<std::string> names = Names();
    // The number of stay reports depends on how many physics steps fall into these frames, so they
    // are removed before the order is compared.
    names.erase(std::remove(names.begin(), names.end(), "hook stay"), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"content enter", "code enter", "hook enter", "content exit",
                                               "hook exit"}));
}

TEST_F(RelayTest, StayIsReportedEveryPhysicsStepWhileInside) {
    auto* relay = MakeTriggerArea({0, 0}, {4, 4}, {"Red"});
    Listen(relay->onTriggerStay, "stay");
    MakeGround({0, -1.5f}, {10, 1});  // top at -1: the ball rests inside the area
    Ball red = MakeBall("Red", {0, -0.5f});
    Frames(60);  // one second: 50 physics steps
    // The range leaves room for a few steps around the entry. Reporting per frame instead of per
    // physics step would give about 60 and break the upper limit.
    EXPECT_GE(log.size(), 45u);
    EXPECT_LE(log.size(), 50u);
    for (auto& r : log) EXPECT_EQ(r.object, red.object);
}

TEST_F(RelayTest, AChildrenTriggerRunsItsConfiguredEventsThenItsCodeCallbacks) {
    auto* relay = MakeTriggerArea<ChildrenTrigger>({0, 0}, {4, 4}, {"Blue"});
    // ChildrenTrigger has an onTriggerEnter of its own, a single callback that hides the event
    // inherited from ObjectTrigger. The event can only be reached by the qualified name.
    Listen(relay->ObjectTrigger::onTriggerEnter, "content enter");
    MakeGround({0, -20}, {10, 1});
    Ball blue = MakeBall("Blue", {0, 0});
    Frames(3);
    EXPECT_EQ(Names(), (std::vector<std::string>{"content enter"}));  // no callbacks: still its events

    relay->onTriggerEnter = [this](const std::string& tag, GameObject* o) { log.push_back({"callback enter", tag, o}); };
    // This member is spelled with a small t, unlike the inherited onTriggerExit event.
    relay->ontriggerExit = [this](const std::string& tag, GameObject* o) { log.push_back({"callback exit", tag, o}); };
    // Drops the entry from the first arrival, so the list below covers one exit and one re-entry.
    log.clear();
    blue.object->transform().SetPosition(Vec3(0, -10, 0));
    Frames(3);
    blue.object->transform().SetPosition(Vec3(0, 0, 0));
    Frames(3);
    // No content listener is bound to the exit event, so leaving the area logs the callback alone.
    EXPECT_EQ(Names(), (std::vector<std::string>{"callback exit", "content enter", "callback enter"}));
    EXPECT_EQ(log.back().tag, "Blue");
    EXPECT_EQ(log.back().object, blue.object);
}

TEST_F(RelayTest, ACollisionRelayReportsSolidContactsOfListedTags) {
    GameObject* floor = MakeGround({0, -0.5f}, {40, 1});
    auto* relay = floor->AddComponent<ObjectCollision>();
    // The relay sits on the floor, so the tags are those of the objects that hit it.
    relay->collisionTags = {"Blue"};
    Listen(relay->onCollisionEnter, "enter");
    Listen(relay->onCollisionExit, "exit");
    Ball red = MakeBall("Red", {-3, 1.5f});
    Ball blue = MakeBall("Blue", {3, 1.5f});
    Frames(60);  // both fall onto the floor
    // The ball stays on the floor for the rest of the second, yet the lasting contact counts as
    // one enter.
    EXPECT_EQ(Names(), (std::vector<std::string>{"enter"}));
    EXPECT_EQ(log[0].object, blue.object);
    EXPECT_NE(log[0].object, red.object);
    // An upward speed of 15 breaks the contact. In 10 frames the ball rises by at most 2.5 units
    // and has no time to land again, which would add a second enter.
    blue.body->SetVelocity({0, 15});
    Frames(10);
    EXPECT_EQ(Names(), (std::vector<std::string>{"enter", "exit"}));
}

TEST_F(RelayTest, ADeactivatedRelayReportsNothing) {
    GameObject* area = nullptr;
    auto* relay = MakeTriggerArea({0, 0}, {4, 4}, {"Red"}, &area);
    Listen(relay->onTriggerEnter, "enter");
    // Switched off before the ball exists, so no enter can be logged while the area is still
    // active.
    area->SetActive(false);
    MakeGround({0, -20}, {10, 1});
    MakeBall("Red", {0, 0});
    Frames(5);
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace BallTest
