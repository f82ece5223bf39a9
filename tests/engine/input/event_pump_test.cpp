/*
 * Feeds hand-built SDL events to the pump and reads the outcome back through Input and
 * Application. Keys, fingers, mouse buttons, text and wheel show in Input's state after the next
 * frame, so those tests handle events first, then run a frame, then look. A resize and a quit are
 * checked straight after Handle, with no frame between. The last test goes the other way round: it
 * pushes events onto SDL's own queue and lets the frame fetch them.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>
#include <utility>
#include <vector>

#include "engine/app/application.h"
#include "engine/input/event_pump.h"
#include "engine/input/input.h"
#include "input_fixture.h"

using namespace Engine;

namespace {

class EventPumpTest : public TestSupport::InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        // The pump keeps the last size it was told, and one test changes it to 1920 by 1080.
        // Setting it here keeps the expected finger positions right in whatever order the tests
        // run.
        EventPump::SetWindowSize(1280, 720);
    }
};

// Just the scancode is filled in and the key symbol stays 0, so a pump that mapped by symbol would
// fail these tests.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// SDL gives x and y as fractions of the window, from 0 to 1. The default touch device only has to
// differ from SDL_MOUSE_TOUCHID, which marks a finger made up from the mouse.
SDL_Event FingerEvent(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.windowID = 0;  // no window in tests: the pump's last known size applies
    return e;
}

SDL_Event MouseButtonEvent(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

TEST_F(EventPumpTest, KeysMapByPositionAndAutoRepeatIsIgnored) {
    const std::pair<SDL_Scancode, Key> cases[] = {
        {SDL_SCANCODE_LEFT, Key::Left},     {SDL_SCANCODE_A, Key::A},          {SDL_SCANCODE_D, Key::D},
        {SDL_SCANCODE_SPACE, Key::Space},   {SDL_SCANCODE_LSHIFT, Key::LeftShift},
        {SDL_SCANCODE_0, Key::Digit0},      {SDL_SCANCODE_9, Key::Digit9},     {SDL_SCANCODE_F12, Key::F12},
        {SDL_SCANCODE_ESCAPE, Key::Escape}, {SDL_SCANCODE_AC_BACK, Key::Back}, {SDL_SCANCODE_P, Key::P},
    };
    for (auto [code, key] : cases) {
        SCOPED_TRACE(std::string(KeyName(key)));
        EventPump::Handle(KeyEvent(SDL_KEYDOWN, code));
        Frames(1);
        EXPECT_TRUE(Input::GetKeyDown(key));
        // The repeat must not look like a new press: the key stays held, but its down edge is
        // over.
        EventPump::Handle(KeyEvent(SDL_KEYDOWN, code, true));
        Frames(1);
        EXPECT_FALSE(Input::GetKeyDown(key));
        EXPECT_TRUE(Input::GetKey(key));
        EventPump::Handle(KeyEvent(SDL_KEYUP, code));
        Frames(1);
        EXPECT_TRUE(Input::GetKeyUp(key));
    }
}

TEST_F(EventPumpTest, FingersBecomeNumberedPointersInWindowPixels) {
    // SDL's finger ids are arbitrary, so numbers go by arrival: 9001 becomes 0 and 42 becomes 1.
    // With 1280 by 720, 0.25 and 0.5 give 320 and 360.
    EventPump::Handle(FingerEvent(SDL_FINGERDOWN, 9001, 0.25f, 0.5f));
    EventPump::Handle(FingerEvent(SDL_FINGERDOWN, 42, 0.75f, 0.5f));
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetPointer(0)->position, (Vec2{320, 360}));
    EXPECT_EQ(Input::GetPointer(1)->position, (Vec2{960, 360}));

    // Finger 42 stays pointer 1 although 9001 lifts in the same frame; numbers do not shift down.
    EventPump::Handle(FingerEvent(SDL_FINGERMOTION, 42, 1.0f, 1.0f));
    EventPump::Handle(FingerEvent(SDL_FINGERUP, 9001, 0.25f, 0.5f));
    Frames(1);
    EXPECT_EQ(Input::GetPointer(1)->position, (Vec2{1280, 720}));
    EXPECT_EQ(Input::GetPointer(0)->phase, PointerPhase::Ended);

    // A new finger takes the lowest free number; the window size follows resizes.
    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resize.window.data1 = 1920;
    resize.window.data2 = 1080;
    std::vector<std::pair<int, int>> sizes;
    Input::windowResized().AddListener([&](int w, int h) { sizes.emplace_back(w, h); });
    EventPump::Handle(resize);
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{1920, 1080}}));
    // Number 0 is free again, as its finger ended a frame ago, while finger 42 still holds 1. Half
    // of 1920 by 1080 is 960 and 540.
    EventPump::Handle(FingerEvent(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    Frames(1);
    EXPECT_EQ(Input::GetPointer(0)->position, (Vec2{960, 540}));
    EXPECT_EQ(Input::GetPointer(0)->phase, PointerPhase::Began);
}

TEST_F(EventPumpTest, MouseCopiesOfTouchesAndTouchCopiesOfTheMouseAreDropped) {
    // SDL can report one tap both as a finger and as a mouse press. Taking both would make two
    // pointers of it, so the made-up copy is dropped in each direction.
    EventPump::Handle(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID));
    EventPump::Handle(FingerEvent(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);

    // The same press from a real mouse gets through, so it is the source that decides, not the
    // button.
    EventPump::Handle(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20));
    Frames(1);
    ASSERT_NE(Input::GetPointer(MOUSE_POINTER_ID), nullptr);
    EXPECT_EQ(Input::GetPointer(MOUSE_POINTER_ID)->position, (Vec2{10, 20}));
}

TEST_F(EventPumpTest, ClosingTheWindowQuits) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EventPump::Handle(quit);
    EXPECT_TRUE(Application::QuitRequested());
    EXPECT_EQ(Application::ExitCode(), 0);
}

TEST_F(EventPumpTest, TextAndWheelArrive) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "é!");
    EventPump::Handle(text);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = -2.0f;
    // Flipped means SDL reports the opposite sign, so -2 has to arrive as 2.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    EventPump::Handle(wheel);
    Frames(1);
    EXPECT_EQ(Input::inputString(), "é!");
    EXPECT_EQ(Input::mouseScrollDelta(), (Vec2{0, 2}));
}

TEST_F(EventPumpTest, AWindowedRunPollsSdlInTheInputPhase) {
    Input::Install(true);
    if (!SDL_WasInit(SDL_INIT_EVENTS)) GTEST_SKIP() << "SDL events unavailable here";
    SDL_Event down = KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_R);
    ASSERT_EQ(SDL_PushEvent(&down), 1) << SDL_GetError();
    // Pushing alone changes nothing; the key counts once the frame has polled the queue.
    EXPECT_FALSE(Input::GetKey(Key::R));
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(Key::R));
    Input::Install(false);  // headless again: queued SDL events are no longer read
    SDL_Event up = KeyEvent(SDL_KEYUP, SDL_SCANCODE_R);
    SDL_PushEvent(&up);
    Frames(1);
    // The release stays unread in SDL's queue, so R is still held.
    EXPECT_TRUE(Input::GetKey(Key::R));
}

}  // namespace
