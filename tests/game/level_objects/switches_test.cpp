// Pressure plates and levers: when their events fire and with what, how their parts move, and that they run
// in real time.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "game/level_objects/joy_stick_switch.h"
#include "game/level_objects/stand_up_switch.h"
#include "objects_world.h"

namespace ObjectsTest {
namespace {

using GamePlay::Switches::BaseSwitch;
using GamePlay::Switches::JoyStickSwitch;
using GamePlay::Switches::StandUpSwitch;

// What a switch told its listeners, in order, with the state it reported at that moment.
struct SwitchLog {
    // Entries in the order they fired, each "event:body name:state". A body named Red turning a
    // switch on gives "on:Red:on"; the last part is read from the switch inside the callback, so
    // it shows whether the state had already changed when listeners were told.
    std::vector<std::string> events;
    // The listeners keep pointers to this log and to the switch, so both must stay where they are
    // for as long as the switch can fire. Several switches may share one log, and their entries
    // then interleave. A null body is logged as "none".
    void Listen(BaseSwitch& s) {
        BaseSwitch* sw = &s;
        s.switchOn.AddListener([this, sw](GameObject* by) {
            events.push_back(std::string("on:") + (by ? by->name : "none") + (sw->IsOn() ? ":on" : ":off"));
        });
        s.switchOff.AddListener([this, sw](GameObject* by) {
            events.push_back(std::string("off:") + (by ? by->name : "none") + (sw->IsOn() ? ":on" : ":off"));
        });
    }
};

class SwitchTest : public ObjectsWorld {
protected:
    void SetUp() override {
        ObjectsWorld::SetUp();
        click = Player("Click", clickClip);
    }
    // The deferring scope stays open until the return, so the part, the heights, the duration, the
    // start state and the listener are all set within it. Each call points `plate` at the newest
    // plate, which is the one PlateY reads.
    StandUpSwitch* MakePlate(bool startOn = false) {
        Engine::Lifecycle::DeferScope wiring;
        GameObject* o = GameObject::Create("Plate");
        plate = GameObject::Create("Top", o);
        // The height 0.3 is neither onY nor offY, so a plate found at -0.2 or 0.1 was put there by
        // the switch; x is non-zero to show that it is left alone.
        plate->transform().SetLocalPosition({0.5f, 0.3f, 0});
        auto* s = o->AddComponent<StandUpSwitch>();
        s->switchObj = plate->SelfRef();
        s->actionDuration = 0.25f;
        s->onY = -0.2f;
        s->offY = 0.1f;
        s->simpleAudio = click->SelfRef<Sound::SimpleAudio>();
        SetStartState(*s, startOn);
        // Listening comes after the start state, or a plate that starts on could add an entry of
        // its own and break the exact event lists.
        log.Listen(*s);
        return s;
    }
    // `x` places the lever itself, which matters for a one-time lever because its throw depends on
    // the side the body is on.
    JoyStickSwitch* MakeLever(bool oneTime, bool startOn = false, float x = 0) {
        Engine::Lifecycle::DeferScope wiring;
        GameObject* o = GameObject::Create("Lever");
        o->transform().SetPosition(Vec3{x, 0, 0});
        stick = GameObject::Create("Stick", o);
        auto* s = o->AddComponent<JoyStickSwitch>();
        s->switchObj = stick->SelfRef();
        s->actionDuration = 0.3f;
        s->offAngle = 40;
        s->onAngle = -40;
        s->oneTime = oneTime;
        s->simpleAudio = click->SelfRef<Sound::SimpleAudio>();
        SetStartState(*s, startOn);
        log.Listen(*s);
        return s;
    }
    // The configured start state: turned on before anyone listens, so nothing is reported.
    static void SetStartState(BaseSwitch& s, bool on) {
        if (on) s.SwitchOn(nullptr);
    }
    // A named object at a position, given no collider here: the tests call TriggerEnter and
    // TriggerExit by hand. The name is what shows up in the log.
    GameObject* Body(const std::string& name, float x = 0) {
        GameObject* b = GameObject::Create(name);
        b->transform().SetPosition(Vec3{x, 0, 0});
        return b;
    }
    float PlateY() const { return plate->transform().localPosition().y; }
    float StickAngle() const { return stick->transform().localEulerAngles().z; }

    SwitchLog log;
    std::shared_ptr<Engine::AudioClip> clickClip = Clip("switch", 0.05f);
    Sound::SimpleAudio* click = nullptr;
    GameObject* plate = nullptr;
    GameObject* stick = nullptr;
};

TEST_F(SwitchTest, APlateStartsAtTheHeightOfItsStateKeepingItsOtherCoordinates) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        MakePlate(on);
        Frames(1);
        EXPECT_FLOAT_EQ(PlateY(), on ? -0.2f : 0.1f);
        EXPECT_FLOAT_EQ(plate->transform().localPosition().x, 0.5f);
    }
}

TEST_F(SwitchTest, APlateTurnsOnOnceItIsDownAndOffOnlyWhenTheLastBodyHasLeft) {
    StandUpSwitch* s = MakePlate();
    GameObject* red = Body("Red");
    GameObject* box = Body("Box");
    Frames(1);

    s->TriggerEnter("Red", red);
    EXPECT_TRUE(IsPlaying(click, clickClip));  // the click is at once
    EXPECT_TRUE(log.events.empty());            // the switch waits for the plate
    Frames(FramesFor(0.25f) + 1);
    EXPECT_EQ(log.events, (std::vector<std::string>{"on:Red:on"}));
    EXPECT_NEAR(PlateY(), -0.2f, 1e-4f);

    s->TriggerEnter("Box", box);  // a second body on a plate already down turns it on again
    Frames(FramesFor(0.25f) + 1);
    s->TriggerExit("Red", red);
    Frames(FramesFor(0.25f) + 1);
    // Two bodies entered and one left, 2 - 1 = 1, so Red's exit neither raises the plate nor logs
    // anything.
    EXPECT_EQ(s->countTrigger(), 1);
    EXPECT_NEAR(PlateY(), -0.2f, 1e-4f);  // still held down by the box
    EXPECT_EQ(log.events, (std::vector<std::string>{"on:Red:on", "on:Box:on"}));

    s->TriggerExit("Box", box);
    // Stops two frames short of the move's length; the four frames below then end two frames past
    // it, which brackets the moment the off event fires.
    Frames(FramesFor(0.25f) - 2);
    EXPECT_EQ(log.events.size(), 2u);  // off only once the plate is back up
    Frames(4);
    EXPECT_EQ(log.events, (std::vector<std::string>{"on:Red:on", "on:Box:on", "off:Box:off"}));
    EXPECT_NEAR(PlateY(), 0.1f, 1e-4f);
    EXPECT_FALSE(s->IsOn());
}

// Neither exit has an enter before it. The count must stop at 0: at -1, the next body to step on
// would only bring it back to 0 and the plate would count as empty with a body on it.
TEST_F(SwitchTest, LeavingAnEmptyPlateStaysAtZeroAndReportsOffAgain) {
    StandUpSwitch* s = MakePlate(/*startOn=*/true);
    GameObject* red = Body("Red");
    Frames(1);
    s->TriggerExit("Red", red);
    Frames(FramesFor(0.25f) + 1);
    EXPECT_EQ(s->countTrigger(), 0);
    s->TriggerExit("Red", red);
    Frames(FramesFor(0.25f) + 1);
    EXPECT_EQ(s->countTrigger(), 0);
    EXPECT_EQ(log.events, (std::vector<std::string>{"off:Red:off", "off:Red:off"}));
    EXPECT_NEAR(PlateY(), 0.1f, 1e-4f);
}

TEST_F(SwitchTest, AQuickStepOnAndOffFiresBothEventsAndThePlateEndsUp) {
    StandUpSwitch* s = MakePlate();
    GameObject* red = Body("Red");
    Frames(1);
    s->TriggerEnter("Red", red);
    // Far shorter than the 0.25 s move, so the plate is still on its way down when the body
    // leaves.
    Frames(3);
    s->TriggerExit("Red", red);
    // The newer move has the plate at once: it only rises, however the older one would still pull it.
    float last = PlateY();
    for (int i = 0; i < FramesFor(0.25f) + 2; ++i) {
        Frames(1);
        EXPECT_GE(PlateY(), last - 1e-5f) << "frame " << i;
        last = PlateY();
    }
    // Each press reports when its own move ends.
    EXPECT_EQ(log.events, (std::vector<std::string>{"on:Red:on", "off:Red:off"}));
    EXPECT_NEAR(PlateY(), 0.1f, 1e-4f);
    EXPECT_FALSE(s->IsOn());
}

TEST_F(SwitchTest, SwitchesMoveWhileTheGameIsPaused) {
    StandUpSwitch* plateSwitch = MakePlate();
    JoyStickSwitch* lever = MakeLever(false);
    GameObject* red = Body("Red", 5);
    Frames(1);
    Engine::Time::SetTimeScale(0);
    plateSwitch->TriggerEnter("Red", red);
    lever->TriggerEnter("Red", red);
    // Waits for the longer of the two moves, the lever's 0.3 s, which also covers the plate's 0.25
    // s.
    Frames(FramesFor(0.3f) + 2);
    EXPECT_TRUE(plateSwitch->IsOn());
    EXPECT_TRUE(lever->IsOn());
    // The time scale is global and has to be restored for whatever runs next. The checks above are
    // EXPECTs so that a failure still reaches this line; an ASSERT would return before it.
    Engine::Time::SetTimeScale(1);
}

TEST_F(SwitchTest, ALeverTogglesEachTimeItLandsAndStartsAtItsStateAngle) {
    JoyStickSwitch* s = MakeLever(/*oneTime=*/false);
    GameObject* red = Body("Red", -3);  // from the left: only one-time levers care
    Frames(1);
    EXPECT_FLOAT_EQ(StickAngle(), 40);

    s->TriggerEnter("Red", red);
    EXPECT_TRUE(IsPlaying(click, clickClip));
    Frames(FramesFor(0.3f) - 2);
    EXPECT_TRUE(log.events.empty());
    Frames(4);
    EXPECT_EQ(log.events, (std::vector<std::string>{"on:Red:on"}));
    EXPECT_NEAR(StickAngle(), -40, 1e-3f);

    s->TriggerEnter("Red", red);
    Frames(FramesFor(0.3f) + 2);
    EXPECT_EQ(log.events, (std::vector<std::string>{"on:Red:on", "off:Red:off"}));
    EXPECT_NEAR(StickAngle(), 40, 1e-3f);
}

// The state flips when a throw lands, not when the body hits. The first landing finds the lever
// off and turns it on; the second, started five frames later, finds it on and turns it off.
TEST_F(SwitchTest, TwoQuickHitsOnALeverToggleTwiceEachWhenItsOwnThrowEnds) {
    JoyStickSwitch* s = MakeLever(false);
    GameObject* red = Body("Red", 3);
    Frames(1);
    s->TriggerEnter("Red", red);
    Frames(5);
    s->TriggerEnter("Red", red);  // still off: aims at the on angle again
    Frames(FramesFor(0.3f) + 2);
    EXPECT_EQ(log.events, (std::vector<std::string>{"on:Red:on", "off:Red:off"}));
}

struct OneTimeCase {
    // Used as the test's name suffix, so it must be unique within the list and made of letters and
    // digits.
    const char* name;
    bool startOn;
    float bodyX;  // the lever stands at x = 1
    // Where the stick must rest after the throw, which can be the angle it started at.
    float angle;
    const char* event;
};

// Adds the case parameter to the switch fixture, so each case gets a fresh world, lever and empty
// log.
class OneTimeLever : public SwitchTest, public testing::WithParamInterface<OneTimeCase> {};

TEST_P(OneTimeLever, FallsAwayFromTheBodyAndIsThrownOnlyOnce) {
    const OneTimeCase& c = GetParam();
    JoyStickSwitch* s = MakeLever(/*oneTime=*/true, c.startOn, /*x=*/1);
    GameObject* ball = Body("Blue", c.bodyX);
    Frames(1);
    // Pins the angle before the hit; without it, the cases that end at their starting angle would
    // not show where the stick began.
    EXPECT_FLOAT_EQ(StickAngle(), c.startOn ? -40 : 40);
    s->TriggerEnter("Blue", ball);
    Frames(FramesFor(0.3f) + 2);
    EXPECT_NEAR(StickAngle(), c.angle, 1e-3f);
    EXPECT_EQ(log.events, std::vector<std::string>{c.event});
    EXPECT_TRUE(s->isTriggered());

    // The same hit again, given time for a full throw: a lever already triggered must neither
    // report nor move.
    s->TriggerEnter("Blue", ball);
    Frames(FramesFor(0.3f) + 2);
    EXPECT_EQ(log.events.size(), 1u);
    EXPECT_NEAR(StickAngle(), c.angle, 1e-3f);
}

// The state flips in all five cases, but the stick's end depends on the side. With the lever at x
// = 1, a body at 2, or level at 1, sends it to the opposite angle: off goes from 40 to -40, on
// from -40 to 40. A body at 0 leaves it at its starting angle, 40 for off and -40 for on, while
// the event still fires.
INSTANTIATE_TEST_SUITE_P(
    Levers, OneTimeLever,
    testing::Values(OneTimeCase{"OffHitFromTheRight", false, 2, -40, "on:Blue:on"},
                    OneTimeCase{"OffHitFromTheLeft", false, 0, 40, "on:Blue:on"},
                    OneTimeCase{"OnHitFromTheRight", true, 2, 40, "off:Blue:off"},
                    OneTimeCase{"OnHitFromTheLeft", true, 0, -40, "off:Blue:off"},
                    OneTimeCase{"HitLevelWithIt", false, 1, -40, "on:Blue:on"}),
    [](const testing::TestParamInfo<OneTimeCase>& info) { return std::string(info.param.name); });

TEST_F(SwitchTest, ABallRollingOverAPlateThroughItsRelayPressesAndReleasesIt) {
    StandUpSwitch* s = MakePlate();
    // The area does the sensing and passes its enters and exits to the switch, which stands
    // elsewhere, at the origin. The ball starts at x = -1 and has to roll right to reach it.
    Area({2, 0.2f}, {1, 0.4f}, {"Red", "Blue", "Box"},
         [s](const std::string& tag, GameObject* o) { s->TriggerEnter(tag, o); },
         [s](const std::string& tag, GameObject* o) { s->TriggerExit(tag, o); });
    Ball red = BallOnFloor("Red", -1);
    red.controller->MoveRight(true);
    int frames = 0;
    // The cap ends the loop if the ball never presses the plate; the size check below then fails
    // the test.
    while (log.events.empty() && frames < 120) {
        Frames(1);
        ++frames;
    }
    // An ASSERT, because the next line indexes the first entry and must not run on an empty log.
    ASSERT_EQ(log.events.size(), 1u);
    // The log carries the object's name, RedBall, not the tag Red that the area filters by.
    EXPECT_EQ(log.events[0], "on:RedBall:on");
    Frames(90);  // rolled on past the plate
    EXPECT_EQ(log.events, (std::vector<std::string>{"on:RedBall:on", "off:RedBall:off"}));
    EXPECT_EQ(s->countTrigger(), 0);
}

}  // namespace
}  // namespace ObjectsTest
