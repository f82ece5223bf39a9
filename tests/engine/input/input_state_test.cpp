/*
 * Drives Input through its Simulate calls and Post, and checks what a game sees frame by frame.
 * Events wait in a queue until the next frame, which applies them in arrival order, changes the
 * state of keys, pointers, mouse and pads, and calls the listeners. A release of something pressed
 * in that same frame stops the queue, and all behind it waits one frame more. Down and up edges
 * last a single frame, so a test has to read them before it runs another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "input_fixture.h"

using namespace Engine;

namespace {

using InputStateTest = TestSupport::InputTest;

// One key's three answers, compared as a whole: a press reads true, true, false, holding reads
// true, false, false, and the release frame false, false, true.
struct KeyFrame {
    bool held, down, up;
    bool operator==(const KeyFrame&) const = default;
};

KeyFrame Read(Key key) { return {Input::GetKey(key), Input::GetKeyDown(key), Input::GetKeyUp(key)}; }

TEST_F(InputStateTest, KeyDownAndUpEdgesLastExactlyOneFrame) {
    for (Key key : {Key::Left, Key::Space, Key::Digit1, Key::F12, Key::RightShift}) {
        SCOPED_TRACE(std::string(KeyName(key)));
        Input::SimulateKeyDown(key);
        EXPECT_EQ(Read(key), (KeyFrame{false, false, false})) << "applied only at the next Input phase";
        Frames(1);
        EXPECT_EQ(Read(key), (KeyFrame{true, true, false}));
        Frames(1);
        EXPECT_EQ(Read(key), (KeyFrame{true, false, false}));
        Input::SimulateKeyUp(key);
        Frames(1);
        EXPECT_EQ(Read(key), (KeyFrame{false, false, true}));
        Frames(1);
        EXPECT_EQ(Read(key), (KeyFrame{false, false, false}));
    }
}

TEST_F(InputStateTest, PressAndReleaseInOneFrameAreSeenOnTwoFrames) {
    // Queues the down and the up together. Applied in one frame, they would leave the key up again
    // before any code could poll it, so a quick tap would be missed; the up therefore moves to the
    // next frame.
    Input::SimulateKeyPress(Key::Space);
    Input::SimulateKeyDown(Key::A);  // queued behind the release, so it waits with it
    Frames(1);
    EXPECT_EQ(Read(Key::Space), (KeyFrame{true, true, false}));
    EXPECT_FALSE(Input::GetKey(Key::A));
    Frames(1);
    EXPECT_EQ(Read(Key::Space), (KeyFrame{false, false, true}));
    EXPECT_EQ(Read(Key::A), (KeyFrame{true, true, false}));
    Frames(1);
    EXPECT_EQ(Read(Key::Space), (KeyFrame{false, false, false}));
    EXPECT_EQ(Input::PendingCount(), 0u);
}

// Listeners hear changes, not events: the up of a key that is not held and the second down of a
// held one are applied without a call. Two frames give a held-back event time to show.
TEST_F(InputStateTest, RepeatedDownAndStrayUpChangeNothing) {
    std::vector<Key> downs, ups;
    Input::keyDown().AddListener([&](Key k) { downs.push_back(k); });
    Input::keyUp().AddListener([&](Key k) { ups.push_back(k); });
    Input::SimulateKeyUp(Key::W);  // never pressed
    Input::SimulateKeyDown(Key::W);
    Input::SimulateKeyDown(Key::W);
    Frames(2);
    EXPECT_EQ(downs, std::vector<Key>{Key::W});
    EXPECT_TRUE(ups.empty());
    EXPECT_TRUE(Input::GetKey(Key::W));
}

const Pointer& PointerOrFail(int id) {
    static Pointer missing{.id = -99};
    const Pointer* p = Input::GetPointer(id);
    EXPECT_NE(p, nullptr) << "pointer " << id;
    return p ? *p : missing;
}

TEST_F(InputStateTest, TwoFingersAreTwoPointersWithTheirOwnPhases) {
    Input::SimulatePointerDown(0, {100, 500});
    Input::SimulatePointerDown(1, {1700, 500});
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::touches()[0].id, 0);
    EXPECT_EQ(Input::touches()[1].id, 1);
    EXPECT_EQ(PointerOrFail(0).phase, PointerPhase::Began);
    EXPECT_EQ(PointerOrFail(1).phase, PointerPhase::Began);

    // Finger 0 holds still (holding Right) while finger 1 slides (onto Jump).
    Input::SimulatePointerMove(1, {1710, 480});
    // Both moves fall in one frame and add up: from 1700, 500 to 1720, 470 is a delta of 20, -30.
    // The start position stays where the finger came down.
    Input::SimulatePointerMove(1, {1720, 470});
    Frames(1);
    EXPECT_EQ(PointerOrFail(0).phase, PointerPhase::Stationary);
    EXPECT_EQ(PointerOrFail(1).phase, PointerPhase::Moved);
    EXPECT_EQ(PointerOrFail(1).delta, (Vec2{20, -30}));
    EXPECT_EQ(PointerOrFail(1).startPosition, (Vec2{1700, 500}));

    Input::SimulatePointerUp(1, {1720, 470});
    Frames(1);
    EXPECT_EQ(PointerOrFail(0).phase, PointerPhase::Stationary);
    EXPECT_EQ(PointerOrFail(1).phase, PointerPhase::Ended);
    // A lifted finger stays listed for the frame in which it ended, so code that polls can see the
    // phase, and is gone one frame later. A cancelled one, below, goes the same way.
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetPointer(1), nullptr);

    Input::SimulatePointerCancel(0);
    Frames(1);
    EXPECT_EQ(PointerOrFail(0).phase, PointerPhase::Canceled);
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputStateTest, MouseLeftButtonIsPointerMinusOne) {
    Input::SimulateMouseMove({10, 10});
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0) << "a hovering mouse is not a pointer";
    EXPECT_EQ(Input::mousePosition(), (Vec2{10, 10}));

    // The press carries its own position, so the pointer begins at 40, 50 and not where the mouse
    // last hovered.
    Input::SimulateMouseButtonDown(MouseButton::Left, {40, 50});
    Input::SimulatePointerDown(0, {900, 900});
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_TRUE(PointerOrFail(MOUSE_POINTER_ID).isMouse());
    EXPECT_EQ(PointerOrFail(MOUSE_POINTER_ID).phase, PointerPhase::Began);
    EXPECT_EQ(PointerOrFail(MOUSE_POINTER_ID).position, (Vec2{40, 50}));
    EXPECT_TRUE(Input::GetMouseButtonDown(MouseButton::Left));

    Input::SimulateMouseMove({60, 50});
    Frames(1);
    EXPECT_EQ(PointerOrFail(MOUSE_POINTER_ID).phase, PointerPhase::Moved);
    EXPECT_EQ(PointerOrFail(MOUSE_POINTER_ID).delta, (Vec2{20, 0}));

    // The pointer spelling drives the same mouse button.
    Input::SimulatePointerUp(MOUSE_POINTER_ID, {60, 50});
    Frames(1);
    EXPECT_EQ(PointerOrFail(MOUSE_POINTER_ID).phase, PointerPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(MouseButton::Left));
    EXPECT_FALSE(Input::GetMouseButton(MouseButton::Left));

    Input::SimulateMouseButtonDown(MouseButton::Right, {60, 50});
    // By the second frame the ended left pointer has gone, and holding the right button puts
    // nothing in its place.
    Frames(2);
    EXPECT_TRUE(Input::GetMouseButton(MouseButton::Right));
    EXPECT_EQ(Input::GetPointer(MOUSE_POINTER_ID), nullptr) << "only the left button is a pointer";
}

// Press and release are separate because back acts on the release, and the test looks at the
// frames between. They are plain function pointers, so the lambdas cannot capture anything.
struct BackCase {
    const char* name;
    void (*press)();
    void (*release)();
    bool isBack;
};

// The pad 1 entry shows that back is not tied to the first gamepad; the last two entries are
// buttons that must not count as back.
const BackCase BACK_CASES[] = {
    {"Escape", [] { Input::SimulateKeyDown(Key::Escape); }, [] { Input::SimulateKeyUp(Key::Escape); }, true},
    {"phone back", [] { Input::SimulateKeyDown(Key::Back); }, [] { Input::SimulateKeyUp(Key::Back); }, true},
    {"gamepad B", [] { Input::SimulateGamepadButtonDown(GamepadButton::B); },
     [] { Input::SimulateGamepadButtonUp(GamepadButton::B); }, true},
    {"gamepad Back on pad 1", [] { Input::SimulateGamepadButtonDown(GamepadButton::Back, 1); },
     [] { Input::SimulateGamepadButtonUp(GamepadButton::Back, 1); }, true},
    {"Return", [] { Input::SimulateKeyDown(Key::Return); }, [] { Input::SimulateKeyUp(Key::Return); }, false},
    {"gamepad A", [] { Input::SimulateGamepadButtonDown(GamepadButton::A); },
     [] { Input::SimulateGamepadButtonUp(GamepadButton::A); }, false},
};

TEST_F(InputStateTest, BackKeyComesFromEscapePhoneBackAndGamepadBOrBack) {
    for (const auto& c : BACK_CASES) {
        SCOPED_TRACE(c.name);
        // Also drops the listener of the case before, which refers to that case's own counter,
        // gone by now.
        Input::ResetForTests();
        int backs = 0;
        Input::backKey().AddListener([&] { ++backs; });
        c.press();
        Frames(1);
        EXPECT_EQ(Input::backKeyPressed(), c.isBack);
        EXPECT_FALSE(Input::backKeyReleased());
        EXPECT_EQ(backs, 0) << "back acts on release";
        Frames(1);
        EXPECT_FALSE(Input::backKeyPressed());
        c.release();
        Frames(1);
        EXPECT_EQ(Input::backKeyReleased(), c.isBack);
        EXPECT_EQ(backs, c.isBack ? 1 : 0);
        Frames(1);
        EXPECT_FALSE(Input::backKeyReleased());
    }
}

TEST_F(InputStateTest, LosingFocusReleasesEverythingWithoutABackPress) {
    int backs = 0;
    std::vector<PointerPhase> ups;
    Input::backKey().AddListener([&] { ++backs; });
    Input::pointerUp().AddListener([&](const Pointer& p) { ups.push_back(p.phase); });
    Input::SimulateKeyDown(Key::Escape);
    Input::SimulateKeyDown(Key::Right);
    Input::SimulatePointerDown(0, {5, 5});
    Input::SimulateMouseButtonDown(MouseButton::Left, {6, 6});
    Input::SimulateGamepadButtonDown(GamepadButton::B);
    // Queued behind five presses of the same frame, the loss of focus has to wait as a key's
    // release does: the first frame shows everything held, the second lets go of it all.
    Input::Post({.type = InputEventType::FocusLost, .simulated = true});
    Frames(1);
    EXPECT_TRUE(Input::GetKey(Key::Right)) << "the release waits a frame, like any release";
    Frames(1);
    EXPECT_FALSE(Input::GetKey(Key::Right));
    EXPECT_FALSE(Input::GetKey(Key::Escape));
    EXPECT_TRUE(Input::GetKeyUp(Key::Right));
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::B));
    EXPECT_FALSE(Input::GetMouseButton(MouseButton::Left));
    // One for finger 0 and one for the mouse's left button; both end as Canceled, so a listener
    // can tell this from a real lift.
    EXPECT_EQ(ups, (std::vector<PointerPhase>{PointerPhase::Canceled, PointerPhase::Canceled}));
    // Escape and gamepad B were both held, and letting go of either normally means back. Here
    // neither may count, or switching to another window would act as a back press.
    EXPECT_EQ(backs, 0);
    EXPECT_FALSE(Input::backKeyReleased());
}

TEST_F(InputStateTest, StickHasARadialDeadZoneAndAnyPadMergesPads) {
    struct Case {
        float x, y;
        Vec2 expected;
    };
    // The dead zone is taken from the length of the stick's tilt, not from each axis. For 0.36,
    // 0.48 the length is 0.6, which becomes (0.6 - 0.2) / 0.8 = 0.5, so both parts are scaled by
    // 0.5 / 0.6 to 0.3, 0.4. Treating each axis alone would give 0.2, 0.35 and bend the direction.
    const Case cases[] = {
        {0.1f, 0.1f, {0, 0}},        // resting jitter
        {1.0f, 0.0f, {1, 0}},        // full tilt
        {0.6f, 0.0f, {0.5f, 0}},     // (0.6 - 0.2) / 0.8
        {0.0f, -0.6f, {0, -0.5f}},
        {0.36f, 0.48f, {0.3f, 0.4f}},  // length 0.6 → 0.5, direction kept
    };
    for (const auto& c : cases) {
        Input::SimulateGamepadAxis(GamepadAxis::LeftX, c.x);
        Input::SimulateGamepadAxis(GamepadAxis::LeftY, c.y);
        Frames(1);
        Vec2 stick = Input::leftStick();
        EXPECT_NEAR(stick.x, c.expected.x, 1e-5f) << c.x << "," << c.y;
        EXPECT_NEAR(stick.y, c.expected.y, 1e-5f) << c.x << "," << c.y;
        // The single-axis read has the dead zone applied too; it is not the raw value.
        EXPECT_NEAR(Input::GetGamepadAxis(GamepadAxis::LeftX), c.expected.x, 1e-5f);
    }
    // Pad 0 is brought to rest first, so what the merged reads show next can come only from pad 2.
    // Reads that name pad 0 must not see it.
    Input::SimulateGamepadAxis(GamepadAxis::LeftX, 0.0f);
    Input::SimulateGamepadAxis(GamepadAxis::LeftY, 0.0f);
    Input::SimulateGamepadAxis(GamepadAxis::LeftX, -1.0f, 2);
    Input::SimulateGamepadButtonDown(GamepadButton::DPadLeft, 2);
    Frames(1);
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftX), -1.0f);
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftX, 0), 0.0f);
    EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::DPadLeft));
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::DPadLeft, 0));

    // An unplugged pad lets go of what it held.
    Input::Post({.type = InputEventType::GamepadRemoved, .id = 2, .simulated = true});
    Frames(2);
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::DPadLeft));
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftX), 0.0f);
}

TEST_F(InputStateTest, EventsFireInArrivalOrderAndSeeStateUpToThemselves) {
    std::vector<std::string> log;
    Input::keyDown().AddListener([&](Key k) {
        log.push_back("keyDown " + std::string(KeyName(k)));
        EXPECT_TRUE(Input::GetKey(k));
        // Both events are applied in the same frame, yet the listener sees the state as it was
        // when its own event was applied, without what is still queued.
        if (k == Key::Right) {
            EXPECT_EQ(Input::GetPointer(0), nullptr) << "finger 0 arrives after this key";
        }
    });
    Input::keyUp().AddListener([&](Key k) { log.push_back("keyUp " + std::string(KeyName(k))); });
    Input::pointerDown().AddListener([&](const Pointer& p) { log.push_back("down " + std::to_string(p.id)); });
    Input::pointerMoved().AddListener([&](const Pointer& p) {
        // Each call gives the step of its own event: 0 to 4 to 10 is logged as 4 and then 6,
        // although the frame as a whole moved by 10.
        log.push_back("moved " + std::to_string(p.id) + " by " + std::to_string(int(p.delta.x)));
    });
    Input::pointerUp().AddListener([&](const Pointer& p) {
        log.push_back("up " + std::to_string(p.id) + " " + std::string(PointerPhaseName(p.phase)));
    });
    Input::backKey().AddListener([&] { log.push_back("back"); });
    // Logs one dot for each applied event, ahead of that event's own lines, so the log shows where
    // each one begins and which calls belong to it.
    Input::applied().AddListener([&](const InputEvent&) { log.push_back("."); });

    Input::SimulateKeyDown(Key::Right);
    Input::SimulatePointerDown(0, {0, 0});
    Input::SimulatePointerDown(MOUSE_POINTER_ID, {3, 3});
    Input::SimulatePointerMove(0, {4, 0});
    Input::SimulatePointerMove(0, {10, 0});
    Frames(1);
    Input::SimulateKeyDown(Key::Escape);
    Input::SimulatePointerUp(0, {10, 0});
    // Escape went down in this same batch, so its up is held back, and the release of Right waits
    // behind it although Right has been down since the frame before. Finger 0 came down a frame
    // earlier, so its up is not delayed.
    Input::SimulateKeyUp(Key::Escape);  // waits for the next frame
    Input::SimulateKeyUp(Key::Right);
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{
                       ".", "keyDown Right",
                       ".", "down 0",
                       ".", ".", "down -1",  // the mouse moves to where it is pressed, then presses
                       ".", "moved 0 by 4",
                       ".", "moved 0 by 6",
                       ".", "keyDown Escape",
                       ".", "up 0 Ended",
                       ".", "keyUp Escape", "back",
                       ".", "keyUp Right",
                   }));
}

TEST_F(InputStateTest, InputPostedByAListenerIsKeptInOrderForTheNextFrame) {
    // The listener adds to the queue while the frame is still applying it. The new event must be
    // neither lost nor applied at once, as that would press and release A within one frame.
    Input::keyDown().AddListener([](Key k) {
        if (k == Key::A) Input::SimulateKeyUp(Key::A);
    });
    Input::SimulateKeyDown(Key::A);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(Key::A));
    Frames(1);
    EXPECT_TRUE(Input::GetKeyUp(Key::A));
}

TEST_F(InputStateTest, TypedTextIsCollectedForTheFrame) {
    std::vector<std::string> typed;
    Input::textEntered().AddListener([&](const std::string& t) { typed.push_back(t); });
    Input::SimulateText("Tw");
    Input::SimulateText("in");
    Frames(1);
    // Polling gives the frame's pieces joined together, while listeners get each piece as it was
    // sent. The joined text is emptied again on the next frame.
    EXPECT_EQ(Input::inputString(), "Twin");
    EXPECT_EQ(typed, (std::vector<std::string>{"Tw", "in"}));
    Frames(1);
    EXPECT_EQ(Input::inputString(), "");
}

}  // namespace
