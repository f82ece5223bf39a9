#pragma once
// Input: the state of keyboard, mouse, fingers and gamepads as game code sees it during one frame, the
// input events UI and controls subscribe to, and the Simulate… calls scripts and tests drive it with.
//
// Everything — real events from the SDL event pump and simulated ones — is queued and applied in order at
// the start of a frame (the Input phase), so GetKeyDown is true for exactly one frame either way. Every
// key, button and pointer changes its pressed state at most once per frame: a press and release that arrive
// within one frame (a quick tap) are seen as a press this frame and a release the next, so code that polls
// never misses a tap; what was queued behind the release waits with it, keeping the order of events.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/input/gamepad.h"
#include "engine/input/input_event.h"
#include "engine/input/key.h"
#include "engine/input/pointer.h"

namespace Engine {

class Input {
public:
    // Installs the Input phase handler (once; later calls only switch the mode). Windowed runs poll SDL
    // there through the EventPump; headless runs never touch SDL and only see simulated input.
    static void Install(bool windowed);
    static void Uninstall();
    static bool IsInstalled();
    static bool IsWindowed();
    // Forgets all state, queued events and every listener of the events below (tests: a fresh engine).
    static void ResetForTests();

    // ---- Keyboard ----
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);  // went down this frame
    static bool GetKeyUp(Key key);    // came up this frame
    static bool anyKey();
    static bool anyKeyDown();
    // Text typed this frame (for name fields and the like).
    static const std::string& inputString();

    // ---- Mouse ----
    static Vec2 mousePosition();
    static bool GetMouseButton(MouseButton button);
    static bool GetMouseButtonDown(MouseButton button);
    static bool GetMouseButtonUp(MouseButton button);
    static Vec2 mouseScrollDelta();

    // ---- Pointers: fingers, and the mouse as MOUSE_POINTER_ID while its left button is held ----
    // In the order they touched down. A pointer stays listed for the frame it ended or was canceled in.
    static const std::vector<Pointer>& touches();
    static int touchCount();
    // nullptr when that pointer is not listed.
    static const Pointer* GetPointer(int id);

    // ---- Gamepads (pad ANY_GAMEPAD merges every connected pad) ----
    static constexpr int ANY_GAMEPAD = -1;
    static bool GetGamepadButton(GamepadButton button, int pad = ANY_GAMEPAD);
    static bool GetGamepadButtonDown(GamepadButton button, int pad = ANY_GAMEPAD);
    static bool GetGamepadButtonUp(GamepadButton button, int pad = ANY_GAMEPAD);
    // With the dead zone applied (radial for sticks, rescaled so values start at 0 just past its edge).
    // For ANY_GAMEPAD, the pad pushed furthest.
    static float GetGamepadAxis(GamepadAxis axis, int pad = ANY_GAMEPAD);
    static Vec2 leftStick(int pad = ANY_GAMEPAD);
    static constexpr float DEFAULT_GAMEPAD_DEAD_ZONE = 0.2f;
    static void SetGamepadDeadZone(float deadZone);
    static float gamepadDeadZone();

    // ---- Back key: Escape, the phone's back key, gamepad B or Back ----
    static bool backKeyPressed();   // a back key went down this frame
    static bool backKeyReleased();  // a back key was released this frame: this is when back acts

    // ---- Events, raised while the Input phase applies input, in arrival order. Queries made inside a
    // listener see the state up to and including that event. ----
    static Event<const Pointer&>& pointerDown();
    // Ended and Canceled both come here; look at the phase before treating it as a click.
    static Event<const Pointer&>& pointerUp();
    static Event<const Pointer&>& pointerMoved();
    static Event<Key>& keyDown();
    static Event<Key>& keyUp();
    static Event<GamepadButton>& gamepadButtonDown();
    static Event<GamepadButton>& gamepadButtonUp();
    static Event<const std::string&>& textEntered();
    // A back key was released by the player (not by losing focus).
    static Event<>& backKey();
    // Raised by the event pump straight away when the window's size changed (width, height).
    static Event<int, int>& windowResized();
    // The window lost focus or was minimised (raised as that is applied, after every key, button and
    // pointer was let go): the moment a level pauses, as a phone's game does on a call.
    static Event<>& focusLost();

    // ---- Hooks for the recorder, playbacks and the script driver ----
    // Raised at the Input phase after real events were gathered and before anything is applied, with the
    // frame number (Time::frameCount()): the moment to post this frame's scripted input.
    static Event<int64_t>& beforeApply();
    // Raised for every event that changed something, as it is applied (real and simulated alike).
    static Event<const InputEvent&>& applied();

    // ---- Posting input ----
    // Queues an event for the next Input phase (or the current one, from a beforeApply listener).
    static void Post(const InputEvent& event);
    static size_t PendingCount();

    // Virtual input, applied at the next Input phase exactly like real input.
    static void SimulateKeyDown(Key key);
    static void SimulateKeyUp(Key key);
    // Down now, up the frame after (a press always lasts a frame).
    static void SimulateKeyPress(Key key);
    static void SimulateText(const std::string& text);
    // id 0, 1, … are fingers; MOUSE_POINTER_ID is the left mouse button.
    static void SimulatePointerDown(int id, Vec2 position);
    static void SimulatePointerMove(int id, Vec2 position);
    static void SimulatePointerUp(int id, Vec2 position);
    static void SimulatePointerCancel(int id);
    static void SimulateMouseMove(Vec2 position);
    static void SimulateMouseButtonDown(MouseButton button, Vec2 position);
    static void SimulateMouseButtonUp(MouseButton button, Vec2 position);
    static void SimulateMouseWheel(Vec2 delta);
    static void SimulateGamepadButtonDown(GamepadButton button, int pad = 0);
    static void SimulateGamepadButtonUp(GamepadButton button, int pad = 0);
    static void SimulateGamepadAxis(GamepadAxis axis, float value, int pad = 0);
    // The window losing focus (another window was clicked, the game was minimised).
    static void SimulateFocusLost();

    // Runs the Input phase: clears last frame's edges, polls SDL when windowed, then applies the queue.
    // Called by the installed phase handler; public so a tool can drive input without the frame loop.
    static void RunInputPhase();
};

}  // namespace Engine
