/*
 * Turns SDL events into the game's own input events and passes them to Input::Post. Open starts
 * the SDL subsystems and loads controller mappings, Poll drains SDL's queue into Handle, and Close
 * releases the controllers and the subsystems. One shared state holds the window size, the fingers
 * now down and the open pads, so that SDL's ids become small numbers that stay fixed while a
 * finger or pad is present. Events with no counterpart in the game are dropped.
 */
#include "engine/input/event_pump.h"

#include <SDL2/SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <utility>

#include "engine/app/application.h"
#include "engine/core/paths.h"
#include "engine/input/input.h"

namespace Engine {

namespace {

// Open and Close must use the same mask: SDL counts the starts of each subsystem, and each start
// needs its own quit.
constexpr Uint32 SUBSYSTEMS = SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;
constexpr int DEFAULT_WINDOW_WIDTH = 1280;
constexpr int DEFAULT_WINDOW_HEIGHT = 720;

// An open controller with the number the game knows it by. The handle is closed by CloseController
// or EventPump::Close, not by a destructor, so erasing an entry without closing it first would
// leak the controller.
struct Pad {
    SDL_GameController* controller = nullptr;
    int index = 0;
    // The value last posted for each axis, which Handle compares with new readings to leave out
    // tiny movements. It starts at 0, the resting position.
    std::array<float, GAMEPAD_AXIS_COUNT> lastAxis{};
};

struct PumpState {
    bool open = false;
    // Used to scale touches when the event's window cannot be looked up.
    int windowWidth = DEFAULT_WINDOW_WIDTH;
    int windowHeight = DEFAULT_WINDOW_HEIGHT;
    // SDL finger (touch device, finger) → our pointer number.
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers;
    // SDL joystick instance id → open controller.
    std::map<SDL_JoystickID, Pad> pads;
};

PumpState& P() {
    static PumpState s;
    return s;
}

// The lowest number not taken, so the first finger is 0, a second one 1, and a lifted number is reused.
template <class Map>
int LowestFree(const Map& map, auto indexOf) {
    // With 0 and 2 taken, this returns 1. The map is finite, so a free number is always reached;
    // rescanning it for each candidate is cheap for a handful of fingers or pads.
    for (int candidate = 0;; ++candidate) {
        bool taken = std::any_of(map.begin(), map.end(), [&](const auto& kv) { return indexOf(kv.second) == candidate; });
        if (!taken) return candidate;
    }
}

// By physical position, so the movement keys sit under the same fingers on every keyboard layout.
Key KeyFromScancode(SDL_Scancode code) {
    // The offset arithmetic here and in the ranges below needs both enums to run in the same order
    // without gaps. C, for example, is 2 past A in SDL and must be 2 past Key::A.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
    // SDL places 0 after 9, on the main row as on the keypad, so both zeros are left out of the
    // ranges and handled in the switch.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (code - SDL_SCANCODE_1));
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
    if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9)
        return static_cast<Key>(static_cast<int>(Key::Keypad1) + (code - SDL_SCANCODE_KP_1));
    switch (code) {
        case SDL_SCANCODE_0: return Key::Digit0;
        case SDL_SCANCODE_KP_0: return Key::Keypad0;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_RETURN: return Key::Return;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_DELETE: return Key::Delete;
        case SDL_SCANCODE_INSERT: return Key::Insert;
        case SDL_SCANCODE_HOME: return Key::Home;
        case SDL_SCANCODE_END: return Key::End;
        case SDL_SCANCODE_PAGEUP: return Key::PageUp;
        case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
        case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
        case SDL_SCANCODE_LALT: return Key::LeftAlt;
        case SDL_SCANCODE_RALT: return Key::RightAlt;
        case SDL_SCANCODE_MINUS: return Key::Minus;
        case SDL_SCANCODE_EQUALS: return Key::Equals;
        case SDL_SCANCODE_LEFTBRACKET: return Key::LeftBracket;
        case SDL_SCANCODE_RIGHTBRACKET: return Key::RightBracket;
        case SDL_SCANCODE_SEMICOLON: return Key::Semicolon;
        case SDL_SCANCODE_APOSTROPHE: return Key::Quote;
        case SDL_SCANCODE_COMMA: return Key::Comma;
        case SDL_SCANCODE_PERIOD: return Key::Period;
        case SDL_SCANCODE_SLASH: return Key::Slash;
        case SDL_SCANCODE_BACKSLASH: return Key::Backslash;
        case SDL_SCANCODE_GRAVE: return Key::Backquote;
        case SDL_SCANCODE_KP_ENTER: return Key::KeypadEnter;
        case SDL_SCANCODE_KP_PLUS: return Key::KeypadPlus;
        case SDL_SCANCODE_KP_MINUS: return Key::KeypadMinus;
        case SDL_SCANCODE_AC_BACK: return Key::Back;  // the phone's back key
        // Handle posts nothing for Unknown, so a key gets through only once it is mapped here.
        default: return Key::Unknown;
    }
}

// Other buttons, such as the side buttons of a mouse, give nullopt, and Handle then posts nothing.
std::optional<MouseButton> MouseButtonFromSdl(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return MouseButton::Left;
        case SDL_BUTTON_RIGHT: return MouseButton::Right;
        case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
        default: return std::nullopt;
    }
}

// Buttons are matched by name rather than cast, so the two enums may be numbered differently.
// Those not listed, such as paddles, give nullopt and are dropped.
std::optional<GamepadButton> ButtonFromSdl(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return GamepadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return GamepadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return GamepadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE: return GamepadButton::Guide;
        case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return GamepadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return GamepadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DPadRight;
        default: return std::nullopt;
    }
}

// Sticks come with y pointing down; the game wants up positive.
std::optional<std::pair<GamepadAxis, float>> AxisFromSdl(Uint8 axis, Sint16 raw) {
    // The raw range is lopsided: -32768 / 32767 is slightly below -1, so the clamp brings it back
    // to exactly -1.
    float v = std::clamp(raw / 32767.0f, -1.0f, 1.0f);
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: return std::pair{GamepadAxis::LeftX, v};
        case SDL_CONTROLLER_AXIS_LEFTY: return std::pair{GamepadAxis::LeftY, -v};
        case SDL_CONTROLLER_AXIS_RIGHTX: return std::pair{GamepadAxis::RightX, v};
        case SDL_CONTROLLER_AXIS_RIGHTY: return std::pair{GamepadAxis::RightY, -v};
        // Triggers rest at 0 and run to 1; a negative reading is cut to 0.
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return std::pair{GamepadAxis::TriggerLeft, std::max(0.0f, v)};
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return std::pair{GamepadAxis::TriggerRight, std::max(0.0f, v)};
        default: return std::nullopt;
    }
}

// SDL gives finger positions as fractions of the window, while mouse events come in window
// coordinates; scaling puts both in the same units. In a 1280 by 720 window, (0.5, 0.25) becomes
// (640, 180).
Vec2 FingerToWindow(Uint32 windowId, float x, float y) {
    auto& p = P();
    int w = p.windowWidth, h = p.windowHeight;
    // A window id of 0, or one SDL no longer knows, leaves the stored size in use.
    SDL_Window* window = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
    if (window) SDL_GetWindowSize(window, &w, &h);
    return {x * w, y * h};
}

void OpenController(int deviceIndex) {
    auto& p = P();
    if (!SDL_IsGameController(deviceIndex)) return;
    // The device index is only a place in SDL's current list and shifts as pads come and go. The
    // instance id stays with the pad while it is connected, so it is the map's key.
    SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (p.pads.count(instance)) return;  // SDL reports pads present at start-up once more; already open
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        spdlog::warn("Gamepad {} could not be opened: {}", deviceIndex, SDL_GetError());
        return;
    }
    // If pad 0 is unplugged while pad 1 stays, the next pad to connect becomes 0 and pad 1 keeps
    // its number.
    int index = LowestFree(p.pads, [](const Pad& pad) { return pad.index; });
    p.pads[instance] = Pad{.controller = controller, .index = index};
    // SDL may return null for the name, hence the fallback in the log line.
    const char* name = SDL_GameControllerName(controller);
    spdlog::debug("Gamepad {} connected: {}", index, name ? name : "unnamed");
}

void CloseController(SDL_JoystickID instance) {
    auto& p = P();
    auto it = p.pads.find(instance);
    // A pad that never opened, or was not a game controller, has no entry and so posts no removal.
    if (it == p.pads.end()) return;
    // The entry supplies the index, so the event is posted and the handle closed before the entry
    // is erased.
    Input::Post({.type = InputEventType::GamepadRemoved, .id = it->second.index});
    spdlog::debug("Gamepad {} disconnected", it->second.index);
    if (it->second.controller) SDL_GameControllerClose(it->second.controller);
    p.pads.erase(it);
}

// The pointer leads into the map and holds until that pad's entry is erased; Handle uses it only
// within a single event.
Pad* FindPad(SDL_JoystickID instance) {
    auto it = P().pads.find(instance);
    return it == P().pads.end() ? nullptr : &it->second;
}

void HandleWindowEvent(const SDL_WindowEvent& w) {
    switch (w.event) {
        // SDL sends this for resizes made by the program as well as by the user, so the stored
        // size follows both.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            P().windowWidth = w.data1;
            P().windowHeight = w.data2;
            Input::windowResized().Invoke(w.data1, w.data2);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            // Keys released while another window has focus never reach us; let go of everything now
            // rather than leave a ball rolling on a key nobody holds.
            Input::Post({.type = InputEventType::FocusLost});
            break;
        default:
            break;
    }
}

// SDL's community mapping database (gamecontrollerdb.txt) when the install or the player keeps one; SDL
// itself already reads the file SDL_GAMECONTROLLERCONFIG_FILE names.
void LoadControllerMappings() {
    // SDL replaces an existing mapping for the same controller, so the player's file, read second,
    // overrides the content folder's. DataDirLocation() is used because this lookup should not
    // create the folder.
    for (const auto& dir : {Paths::ContentRoot(), Paths::DataDirLocation()}) {
        if (dir.empty()) continue;
        const auto file = dir / "gamecontrollerdb.txt";
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        const int added = SDL_GameControllerAddMappingsFromFile(file.c_str());
        // The call returns the number of mappings added, or -1 on failure. A bad file is only
        // logged, and the loop goes on to the next folder.
        if (added < 0) {
            spdlog::warn("Input: the controller mappings in {} could not be read: {}", file.string(), SDL_GetError());
        } else {
            spdlog::debug("Input: {} controller mappings from {}", added, file.string());
        }
    }
}

}  // namespace

bool EventPump::Open() {
    auto& p = P();
    // A repeated Open does not start the subsystems again, so the single quit in Close stays
    // balanced.
    if (p.open) return true;
    if (SDL_InitSubSystem(SUBSYSTEMS) != 0) {
        spdlog::error("Input: SDL event and controller subsystems did not start: {}", SDL_GetError());
        return false;
    }
    p.open = true;
    // SDL_IsGameController accepts only pads that have a mapping, so these files are read before
    // Open returns, ahead of OpenController's check on newly added pads.
    LoadControllerMappings();
    return true;
}

void EventPump::Close() {
    auto& p = P();
    // Handles are closed while the controller subsystem is still running. Unlike CloseController,
    // this posts no GamepadRemoved events. A second Close finds empty maps and open false, and
    // does nothing more.
    for (auto& [instance, pad] : p.pads) {
        if (pad.controller) SDL_GameControllerClose(pad.controller);
    }
    p.pads.clear();
    p.fingers.clear();
    if (p.open) SDL_QuitSubSystem(SUBSYSTEMS);
    p.open = false;
}

// Empties the whole queue in one call. SDL_PollEvent also gathers new events from the system, so
// it belongs on the thread that set up video.
void EventPump::Poll() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
}

void EventPump::SetWindowSize(int width, int height) {
    // A zero or negative size is ignored, since it would squash touch positions to 0 or turn them
    // negative; the last good size stays.
    if (width <= 0 || height <= 0) return;
    P().windowWidth = width;
    P().windowHeight = height;
}

// Only fingers and window size are reset; open pads and the subsystems stay as they are.
void EventPump::ResetForTests() {
    P().fingers.clear();
    P().windowWidth = DEFAULT_WINDOW_WIDTH;
    P().windowHeight = DEFAULT_WINDOW_HEIGHT;
}

int EventPump::ConnectedGamepads() { return static_cast<int>(P().pads.size()); }

// Translates one event. The branches share a pattern: look up the game's counterpart, leave
// without posting if there is none, otherwise post. Fields not named in a posted event keep their
// defaults.
void EventPump::Handle(const SDL_Event& event) {
    auto& p = P();
    switch (event.type) {
        // On phones the system sends SDL_APP_TERMINATING when it is about to end the app; it is
        // treated like a closed window.
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            Application::Quit(0);
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event.window);
            break;

        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat) break;  // held keys auto-repeat; the key is already down
            Key key = KeyFromScancode(event.key.keysym.scancode);
            if (key == Key::Unknown) break;
            Input::Post({.type = event.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp,
                         .key = key});
            break;
        }
        case SDL_TEXTINPUT:
            // This is the typed text in UTF-8, after keyboard layout and input method. It arrives
            // apart from the key events, so typing one letter can post both a KeyDown and a Text.
            Input::Post({.type = InputEventType::Text, .text = event.text.text});
            break;

        // SDL also reports every touch as a mouse event; those are dropped here because the finger events
        // already carry them, each finger on its own.
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            Input::Post({.type = InputEventType::MouseMove,
                         .position = {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            auto button = MouseButtonFromSdl(event.button.button);
            if (!button) break;
            Input::Post({.type = event.type == SDL_MOUSEBUTTONDOWN ? InputEventType::MouseButtonDown
                                                                    : InputEventType::MouseButtonUp,
                         .mouseButton = *button,
                         .position = {static_cast<float>(event.button.x), static_cast<float>(event.button.y)}});
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
            // For a flipped (natural scrolling) wheel SDL reports the opposite sign, and
            // multiplying by -1 undoes it: a preciseY of -1.5 is posted as 1.5. The position field
            // carries scroll amounts here, not a place in the window.
            float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            Input::Post({.type = InputEventType::MouseWheel,
                         .position = {event.wheel.preciseX * flip, event.wheel.preciseY * flip}});
            break;
        }

        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& f = event.tfinger;
            if (f.touchId == SDL_MOUSE_TOUCHID) break;  // touches SDL made up from the mouse
            // Finger ids are only distinct within one touch device, so the device id is part of
            // the key.
            auto key = std::pair{f.touchId, f.fingerId};
            Vec2 position = FingerToWindow(f.windowID, f.x, f.y);
            if (event.type == SDL_FINGERDOWN) {
                // A second down for a finger already held is ignored, so it keeps its number and
                // no extra PointerDown is posted.
                if (p.fingers.count(key)) break;
                int id = LowestFree(p.fingers, [](int index) { return index; });
                p.fingers[key] = id;
                Input::Post({.type = InputEventType::PointerDown, .id = id, .position = position});
                break;
            }
            auto it = p.fingers.find(key);
            if (it == p.fingers.end()) break;  // a finger that was down before we started listening
            // Copied out because the release branch erases the entry before it posts. The erase
            // also frees the number for the next finger.
            int id = it->second;
            if (event.type == SDL_FINGERMOTION) {
                Input::Post({.type = InputEventType::PointerMove, .id = id, .position = position});
            } else {
                p.fingers.erase(it);
                Input::Post({.type = InputEventType::PointerUp, .id = id, .position = position});
            }
            break;
        }

        case SDL_CONTROLLERDEVICEADDED:
            // For this event the which field is a device index; for the other controller events
            // below it is an instance id. The two must not be swapped.
            OpenController(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            CloseController(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            Pad* pad = FindPad(event.cbutton.which);
            auto button = ButtonFromSdl(event.cbutton.button);
            // Events from a pad that is not open, or for an unmapped button, are dropped.
            if (!pad || !button) break;
            Input::Post({.type = event.type == SDL_CONTROLLERBUTTONDOWN ? InputEventType::GamepadButtonDown
                                                                         : InputEventType::GamepadButtonUp,
                         .id = pad->index,
                         .gamepadButton = *button});
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            Pad* pad = FindPad(event.caxis.which);
            auto axis = AxisFromSdl(event.caxis.axis, event.caxis.value);
            if (!pad || !axis) break;
            // The axis enum value is used as the array index, so each value must stay below
            // GAMEPAD_AXIS_COUNT.
            float& last = pad->lastAxis[static_cast<int>(axis->first)];
            // The comparison is with the last value posted, not the last received, so a slow drift
            // adds up and is posted once it reaches AXIS_EPSILON. That is why last changes only
            // after this check.
            if (std::fabs(axis->second - last) < AXIS_EPSILON) break;
            last = axis->second;
            Input::Post({.type = InputEventType::GamepadAxis, .id = pad->index, .axis = axis->first,
                         .value = axis->second});
            break;
        }
        default:
            break;
    }
}

}  // namespace Engine
