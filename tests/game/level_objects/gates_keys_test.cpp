// Exit gates, keys and the key register: a gate opens only for its own ball with that ball's key, tells the
// level controller at once, moves its leaves and plays its sounds; keys fly to the HUD and vanish.
#include <gtest/gtest.h>

#include "game/level_objects/basic_gate.h"
#include "game/level_objects/door_key.h"
#include "game/level_objects/gate.h"
#include "objects_world.h"

namespace ObjectsTest {
namespace {

using GamePlay::Door::BasicGate;
using GamePlay::Door::DoorKey;
using GamePlay::Door::Gate;

// Checks gates and keys from the first touch to the last frame of movement. AnyGate puts one face
// on the two gate types, so the same expectations run against either, and MakeGate builds one with
// its leaves, clips and sound player. A test then collects a key through keys, calls Enter or Exit
// directly or moves a ball through the area, and reads level->reports at once, while leaves and
// sounds need Frames to advance. Tests that measure a leaf let a frame pass after building,
// because the basic gate places its leaf in that frame. KeyTest builds single keys and follows the
// register, the icons and the pickup effect.
enum class Kind { Basic, Pair };

// Either kind of gate, built as the level content builds it, driven the same way.
struct AnyGate {
    Kind kind;
    // MakeGate sets exactly one of basic and pair. The methods below test basic and otherwise go
    // through pair, so a default-built AnyGate must not be driven.
    BasicGate* basic = nullptr;
    Gate* pair = nullptr;
    GameObject* leaf = nullptr;   // the basic gate's leaf, the pair's right leaf
    GameObject* left = nullptr;   // the pair's left leaf
    Sound::SimpleAudio* audio = nullptr;

    // Calls the gate's handler directly, without physics, so a ball parked far away can still
    // enter.
    void Enter(const std::string& tag, GameObject* o) { basic ? basic->TriggerEnter(tag, o) : pair->TriggerEnter(tag, o); }
    void Exit(const std::string& tag, GameObject* o) { basic ? basic->TriggerExit(tag, o) : pair->TriggerExit(tag, o); }
    bool PlayKey() const { return basic ? basic->isPlayKey() : pair->isPlayKey(); }
    float LeafX() const { return leaf->transform().localPosition().x; }
    float LeafY() const { return leaf->transform().localPosition().y; }
    // How far the gate stands open: the leaf's height for the basic gate, the right leaf's offset for the pair.
    float Opening() const { return basic ? LeafY() : LeafX(); }
};

class GateTest : public ObjectsWorld {
protected:
    // Builds a gate of the given kind that answers to one colour. The basic gate is its own
    // trigger area, while the pair sits on a plain object and gets its reports from a separate
    // area at the same place.
    AnyGate MakeGate(Kind kind, const std::string& colour, Vec2 at = {0, 1}) {
        // Lives until the return, so adding the components and filling in their references happen
        // inside one scope.
        Engine::Lifecycle::DeferScope wiring;
        AnyGate g{kind};
        g.audio = Player(colour + "GateSound");
        // Both kinds play the same clips through their own sound player.
        const auto giveSounds = [&](auto* gate) {
            gate->open = openClip;
            gate->close = closeClip;
            gate->setKey = setKeyClip;
            gate->simpleAudio = g.audio->SelfRef<Sound::SimpleAudio>();
        };
        if (kind == Kind::Basic) {
            g.basic = MakeTriggerArea<BasicGate>(at, {1.2f, 2}, {colour});
            g.leaf = GameObject::Create("Leaf", &g.basic->gameObject());
            // Neither x 0.3 nor y 5 is the closed position. The gate itself has to bring the leaf
            // to (0, 0, 0) in the first frame, and the leaf movement test checks that.
            g.leaf->transform().SetLocalPosition({0.3f, 5, 0});
            g.basic->gate = g.leaf->SelfRef();
            g.basic->openY = 1.8f;
            g.basic->closeY = 0;
            giveSounds(g.basic);
        } else {
            GameObject* o = GameObject::Create(colour + "Gate");
            o->transform().SetPosition(Vec3(at, 0));
            g.pair = o->AddComponent<Gate>();
            g.pair->collisionTag = colour;
            g.left = GameObject::Create("Left", o);
            g.leaf = GameObject::Create("Right", o);
            g.left->transform().SetLocalPosition({-0.3f, 0, 0});
            // The pair's leaves must be put at their closed offsets here, -0.3 and 0.3, because
            // the gate does not place them itself.
            g.leaf->transform().SetLocalPosition({0.3f, 0, 0});
            g.pair->gateLeft = g.left->SelfRef();
            g.pair->gateRight = g.leaf->SelfRef();
            // One number serves both leaves: the right one goes to 1.1 and the left one to -1.1.
            g.pair->openX = 1.1f;
            g.pair->closeX = 0.3f;
            giveSounds(g.pair);
            Gate* gate = g.pair;
            // The area is given both ball tags, so a ball of the other colour reaches the gate too
            // and the gate's own collisionTag has to turn it away. The lambdas hold a plain
            // pointer, so the gate must live as long as the area reports to it.
            Area(at, {1.2f, 2}, {"Red", "Blue"}, [gate](const std::string& t, GameObject* b) { gate->TriggerEnter(t, b); },
                 [gate](const std::string& t, GameObject* b) { gate->TriggerExit(t, b); });
        }
        return g;
    }

    std::shared_ptr<Engine::AudioClip> openClip = Clip("gate_open", 0.4f);
    std::shared_ptr<Engine::AudioClip> closeClip = Clip("gate_close", 0.4f);
    // The clip lengths matter to the sound tests: they wait out this 0.2 second clip and then
    // expect the 0.4 second opening clip to be running.
    std::shared_ptr<Engine::AudioClip> setKeyClip = Clip("key", 0.2f);
};

// One row of the key rule: which ball comes, which keys were collected before it came, and whether
// a Red gate opens for it.
struct KeyCase {
    const char* name;
    const char* ballTag;
    std::vector<std::string> keysFound;
    bool opens;
};

class GateKeyRule : public GateTest, public testing::WithParamInterface<std::tuple<Kind, KeyCase>> {};

TEST_P(GateKeyRule, AGateOpensOnlyForItsOwnBallWithThatBallsKey) {
    const auto& [kind, c] = GetParam();
    AnyGate gate = MakeGate(kind, "Red");
    // Parked away from the gate at the origin, so the direct Enter and Exit calls are the only
    // contacts.
    Ball ball = MakeBall(c.ballTag, {20, 20});
    Frames(1);
    for (const std::string& tag : c.keysFound) keys->CollectKey(tag, {0, 0, 0});
    // Measured after the first frame, when the basic leaf has already moved from 5 to 0. Taken
    // earlier, it would not match the height after closing.
    const float closed = gate.Opening();

    gate.Enter(c.ballTag, ball.object);
    // One second and two frames outlast the slower of the two movements, that of the basic gate;
    // the pair is done after about 0.8 seconds.
    Frames(FramesFor(1.0f) + 2);
    if (c.opens) {
        EXPECT_EQ(level->reports, std::vector<std::string>{"open Red"});
        EXPECT_NEAR(gate.Opening(), kind == Kind::Basic ? 1.8f : 1.1f, 1e-4f);
        EXPECT_TRUE(gate.PlayKey());
    } else {
        // Nothing at all: no report, no movement, no sound.
        EXPECT_TRUE(level->reports.empty());
        EXPECT_FLOAT_EQ(gate.Opening(), closed);
        EXPECT_FALSE(gate.PlayKey());
        EXPECT_FALSE(gate.audio->Source()->isPlaying());
    }

    // The refused cases leave as well: without the right ball and key, going out must not report a
    // close either.
    gate.Exit(c.ballTag, ball.object);
    Frames(FramesFor(1.0f) + 2);
    if (c.opens) {
        EXPECT_EQ(level->reports, (std::vector<std::string>{"open Red", "close Red"}));
        EXPECT_NEAR(gate.Opening(), closed, 1e-4f);
    } else {
        EXPECT_TRUE(level->reports.empty());
    }
}

// Two kinds times four rows give eight tests. In the last row the Red key is held as well, so only
// the ball's colour can keep the gate shut.
INSTANTIATE_TEST_SUITE_P(
    Gates, GateKeyRule,
    testing::Combine(testing::Values(Kind::Basic, Kind::Pair),
                     testing::Values(KeyCase{"OwnBallWithoutKey", "Red", {}, false},
                                     KeyCase{"OwnBallWithTheOtherKey", "Red", {"Blue"}, false},
                                     KeyCase{"OwnBallWithItsKey", "Red", {"Red"}, true},
                                     KeyCase{"OtherBallWithBothKeys", "Blue", {"Red", "Blue"}, false})),
    [](const testing::TestParamInfo<std::tuple<Kind, KeyCase>>& info) {
        // Gives names such as BasicOwnBallWithItsKey. GoogleTest requires them to be unique and
        // made of letters, digits and underscores, which also binds KeyCase::name.
        return std::string(std::get<0>(info.param) == Kind::Basic ? "Basic" : "Pair") + std::get<1>(info.param).name;
    });

TEST_F(GateTest, TheControllerHearsBothGatesOpenOnlyWhileBothBallsStandInThemAtOnce) {
    AnyGate redGate = MakeGate(Kind::Basic, "Red", {-3, 1});
    AnyGate blueGate = MakeGate(Kind::Pair, "Blue", {3, 1});
    Ball red = MakeBall("Red", {20, 20});
    Ball blue = MakeBall("Blue", {22, 20});
    Frames(1);
    keys->CollectKey("Red", {0, 0, 0});
    keys->CollectKey("Blue", {0, 0, 0});

    // Red is in and out again before Blue arrives. Each gate has then been opened once, but never
    // both together, so the count of both-open reports must stay at 0.
    redGate.Enter("Red", red.object);
    redGate.Exit("Red", red.object);
    blueGate.Enter("Blue", blue.object);
    EXPECT_FALSE(level->isRedGateOpen());
    EXPECT_TRUE(level->isBlueGateOpen());
    EXPECT_EQ(level->bothOpenReports, 0);

    // Blue has not left, so this second entry completes the pair.
    redGate.Enter("Red", red.object);
    // Told at once, while the leaves are still moving.
    EXPECT_EQ(level->bothOpenReports, 1);
    // No frame has run since the entry and the leaf has 1.8 to climb, so a height below 1 shows
    // that the report did not wait for the movement.
    EXPECT_LT(redGate.LeafY(), 1.0f);
    EXPECT_EQ(level->reports, (std::vector<std::string>{"open Red", "close Red", "open Blue", "open Red"}));
}

TEST_F(GateTest, ABallAtItsGateBeforeItsKeyMustLeaveAndComeBackToOpenIt) {
    // Through the physics: the basic gate is its own relay.
    AnyGate gate = MakeGate(Kind::Basic, "Blue", {0, 1});
    Ball blue = BallOnFloor("Blue", 0);
    Frames(5);
    EXPECT_TRUE(level->reports.empty());

    keys->CollectKey("Blue", {0, 0, 0});
    Frames(5);
    EXPECT_TRUE(level->reports.empty());  // standing there is not entering

    // Far enough to clear the area, with frames in between so that physics sees the ball outside
    // before it comes back. Without them there might be no exit and no new entry.
    blue.object->transform().SetPosition(Vec3{6, BALL_RADIUS, 0});
    Frames(5);
    blue.object->transform().SetPosition(Vec3{0, BALL_RADIUS, 0});
    Frames(5);
    // Leaving with the key is reported whether or not the gate was open.
    EXPECT_EQ(level->reports, (std::vector<std::string>{"close Blue", "open Blue"}));
    EXPECT_TRUE(level->isBlueGateOpen());
    Frames(FramesFor(1.0f));
    EXPECT_NEAR(gate.LeafY(), 1.8f, 1e-3f);
}

TEST_F(GateTest, TheKeySoundPlaysOnlyAtTheFirstOpeningAndTheCloseSoundAfterAPause) {
    // Both rounds share one world, and Red is already collected when the pair is built. The pair
    // still plays the key sound, so the first opening is remembered by each gate and not by the
    // key register.
    for (Kind kind : {Kind::Basic, Kind::Pair}) {
        SCOPED_TRACE(kind == Kind::Basic ? "basic" : "pair");
        AnyGate gate = MakeGate(kind, "Red");
        Ball red = MakeBall("Red", {20, 20});
        Frames(1);
        keys->CollectKey("Red", {0, 0, 0});

        gate.Enter("Red", red.object);
        Frames(1);  // a sound player starts its clip at the next frame
        EXPECT_TRUE(IsPlaying(gate.audio, setKeyClip));
        // Waits out the 0.2 second key clip, with three frames to spare for the change to the next
        // clip.
        Frames(FramesFor(0.2f) + 3);
        EXPECT_TRUE(IsPlaying(gate.audio, openClip));  // the opening follows the key

        gate.Exit("Red", red.object);
        // Leaving silences the opening clip within the call itself; no frame has run yet.
        EXPECT_FALSE(gate.audio->Source()->isPlaying());
        // The close sound comes about 0.3 seconds after leaving: the player is still silent three
        // frames before that moment and playing three frames after it.
        Frames(FramesFor(0.3f) - 3);
        EXPECT_FALSE(gate.audio->Source()->isPlaying());
        Frames(6);
        EXPECT_TRUE(IsPlaying(gate.audio, closeClip));

        gate.Enter("Red", red.object);
        Frames(1);
        EXPECT_TRUE(IsPlaying(gate.audio, openClip));  // no key sound the second time
        // Lets this gate's movement and sound run out before the next kind is built.
        Frames(FramesFor(1.0f));
    }
}

TEST_F(GateTest, LeavingWhileTheKeySoundPlaysGivesTheCloseSoundNotTheOpening) {
    AnyGate gate = MakeGate(Kind::Basic, "Red");
    Ball red = MakeBall("Red", {20, 20});
    Frames(1);
    keys->CollectKey("Red", {0, 0, 0});
    gate.Enter("Red", red.object);
    // Two frames are well within the 0.2 second key clip, so the opening clip is still waiting for
    // its turn when the ball leaves.
    Frames(2);
    gate.Exit("Red", red.object);
    // By now the key clip would have ended and the opening followed it, had leaving not cancelled
    // that. The close sound is due after 0.3 seconds.
    Frames(FramesFor(0.3f) + 3);
    EXPECT_TRUE(IsPlaying(gate.audio, closeClip));
}

TEST_F(GateTest, TheBallCallsInItsOpenGateAndIdlesWhenItLeaves) {
    AnyGate gate = MakeGate(Kind::Pair, "Blue");
    Ball blue = MakeBall("Blue", {20, 20});
    Frames(2);
    keys->CollectKey("Blue", {0, 0, 0});
    gate.Enter("Blue", blue.object);
    Frames(1);
    EXPECT_TRUE(blue.animation->forceStay());  // calling keeps the figure upright
    gate.Exit("Blue", blue.object);
    Frames(1);
    EXPECT_FALSE(blue.animation->forceStay());
}

TEST_F(GateTest, LeavesMoveAsConfiguredAndCallbacksRunAtStartAndEnd) {
    AnyGate basic = MakeGate(Kind::Basic, "Red", {-3, 1});
    AnyGate pair = MakeGate(Kind::Pair, "Blue", {3, 1});
    Frames(1);
    EXPECT_EQ(basic.leaf->transform().localPosition(), Vec3(0, 0, 0));  // placed closed at the first frame
    EXPECT_FLOAT_EQ(pair.LeafX(), 0.3f);                              // the pair's leaves are not placed

    std::vector<std::string> calls;
    // Opened without a ball or a key, which tests the movement apart from the key rule. The
    // callbacks write to calls by reference, so it must outlive both movements.
    basic.basic->OpenGate([&] { calls.push_back("basic start"); }, [&] { calls.push_back("basic end"); });
    pair.pair->OpenGate([&] { calls.push_back("pair start"); }, [&] { calls.push_back("pair end"); });
    Frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"basic start", "pair start"}));
    // The pair has arrived by now and the basic gate has not, which is why the last entry is the
    // pair's. The basic gate ends about 0.2 seconds later.
    Frames(FramesFor(0.8f) + 2);
    EXPECT_NEAR(pair.LeafX(), 1.1f, 1e-4f);
    EXPECT_NEAR(pair.left->transform().localPosition().x, -1.1f, 1e-4f);
    EXPECT_EQ(calls.back(), "pair end");
    Frames(FramesFor(0.2f) + 2);
    EXPECT_NEAR(basic.LeafY(), 1.8f, 1e-4f);
    EXPECT_EQ(calls.back(), "basic end");

    // Closing bounces: the leaf hits the bottom before it settles there.
    basic.basic->CloseGate();
    // Holds the lowest height seen so far. A later height more than 0.01 above it means that the
    // leaf went up after falling; a plain descent never sets roseAgain.
    float lowest = basic.LeafY();
    bool roseAgain = false;
    for (int i = 0; i < FramesFor(1.0f) + 2; ++i) {
        Frames(1);
        if (basic.LeafY() > lowest + 0.01f) roseAgain = true;
        lowest = std::min(lowest, basic.LeafY());
    }
    EXPECT_TRUE(roseAgain);
    EXPECT_NEAR(basic.LeafY(), 0, 1e-4f);
    pair.pair->CloseGate();
    Frames(FramesFor(0.8f) + 2);
    EXPECT_NEAR(pair.left->transform().localPosition().x, -0.3f, 1e-4f);
}

TEST_F(GateTest, ABasicGateWithoutATagServesNobody) {
    Engine::Lifecycle::DeferScope wiring;
    auto* gate = MakeTriggerArea<BasicGate>({0, 0}, {1, 1}, {});
    // With the key in hand, a missing key cannot be the reason for the refusal. Reports arrive
    // within the call, so no frame is needed before reading them.
    keys->CollectKey("Red", {0, 0, 0});
    gate->TriggerEnter("Red", nullptr);
    gate->TriggerEnter("", nullptr);
    EXPECT_TRUE(level->reports.empty());
}

// ---- Keys ----

class KeyTest : public ObjectsWorld {
protected:
    // Builds a key with a visible body, an effect and a sound player. The parts are kept in the
    // fixture, so a second call would replace the pointers to the first key's parts.
    DoorKey* MakeKey(const std::string& colour, Vec2 at) {
        Engine::Lifecycle::DeferScope wiring;
        GameObject* o = GameObject::Create(colour + "Key");
        o->transform().SetPosition(Vec3(at, 0));
        body = GameObject::Create("Body", o);
        fx = GameObject::Create("Effect", o);
        // Inactive from the start, so finding it active later proves that the pickup switched it
        // on.
        fx->SetActive(false);
        auto* key = o->AddComponent<DoorKey>();
        // The colour the key counts for, not the ball that may take it.
        key->collisionTag = colour;
        key->keyUi = body->SelfRef();
        key->effect = fx->SelfRef();
        pickup = Player("KeySound", pickupClip);
        key->simpleAudio = pickup->SelfRef<Sound::SimpleAudio>();
        return key;
    }
    std::shared_ptr<Engine::AudioClip> pickupClip = Clip("key", 0.3f);
    Sound::SimpleAudio* pickup = nullptr;
    GameObject* body = nullptr;
    GameObject* fx = nullptr;
};

TEST_F(KeyTest, TheIconsStartHiddenAndAKeyCountsForItsOwnColourWhicheverBallTookIt) {
    DoorKey* key = MakeKey("Red", {2, 1});
    Ball blue = MakeBall("Blue", {20, 20});
    Frames(1);
    EXPECT_FALSE(redIcon->activeSelf());
    EXPECT_FALSE(blueIcon->activeSelf());

    key->TriggerEnter("Blue", blue.object);
    EXPECT_TRUE(keys->IsKeyCollected("Red"));
    EXPECT_FALSE(keys->IsKeyCollected("Blue"));
    EXPECT_TRUE(redIcon->activeSelf());
    EXPECT_FALSE(blueIcon->activeSelf());
    EXPECT_FALSE(body->activeSelf());
    EXPECT_TRUE(fx->activeSelf());
    EXPECT_TRUE(IsPlaying(pickup, pickupClip));

    // The key object goes inactive about half a second after the pickup: it is still active two
    // frames before that and no longer two frames after. The 0.3 second pickup sound fits inside
    // this time.
    Frames(FramesFor(0.5f) - 2);
    EXPECT_TRUE(key->gameObject().activeSelf());  // the effect plays out first
    Frames(4);
    EXPECT_FALSE(key->gameObject().activeSelf());
}

TEST_F(KeyTest, ACollectedIconFliesFromTheKeyToItsRestingPlaceOvershootingSideways) {
    Frames(1);
    int hooks = 0;
    keys->collectBlue.AddListener([&] {
        ++hooks;
        EXPECT_TRUE(keys->IsKeyCollected("Blue"));  // set before the hook runs
    });
    // The key lies below and to the right of the icon's holder (at -7, 4).
    keys->CollectKey("Blue", {-3, 1, 0});
    // The hook has run inside CollectKey, before any frame.
    EXPECT_EQ(hooks, 1);
    EXPECT_EQ(blueIcon->transform().position(), Vec3(-3, 1, 0));
    // Relative to the holder the icon starts at (-3 - (-7), 1 - 4) = (4, -3), so x has to fall to
    // 0 and y to rise to 0.
    float minX = 4, lastY = blueIcon->transform().localPosition().y;
    bool yMonotone = true;
    for (int i = 0; i < FramesFor(0.75f) + 2; ++i) {
        Frames(1);
        Vec3 p = blueIcon->transform().localPosition();
        minX = std::min(minX, p.x);
        // The small tolerance keeps rounding from counting as a step down.
        if (p.y < lastY - 1e-5f) yMonotone = false;
        lastY = p.y;
    }
    EXPECT_NEAR(blueIcon->transform().localPosition().x, 0, 1e-4f);
    EXPECT_NEAR(blueIcon->transform().localPosition().y, 0, 1e-4f);
    EXPECT_TRUE(yMonotone);  // straight up, no overshoot
    EXPECT_LT(minX, -0.1f);  // sideways it swings past its place and back
}

TEST_F(KeyTest, OtherTagsAreNoKeys) {
    Frames(1);
    // The lower-case entry shows that tags are compared with regard to case.
    for (const char* tag : {"Magnet", "Box", "", "red"}) {
        keys->CollectKey(tag, {1, 1, 0});
        EXPECT_FALSE(keys->IsKeyCollected(tag)) << tag;
    }
    EXPECT_FALSE(keys->IsKeyCollected("Red"));
    EXPECT_FALSE(keys->IsKeyCollected("Blue"));
    EXPECT_FALSE(redIcon->activeSelf());
    EXPECT_FALSE(blueIcon->activeSelf());
}

}  // namespace
}  // namespace ObjectsTest
