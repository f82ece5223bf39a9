/*
 * Turns a queue of input events into state that can be read by query or heard through listeners.
 * Posted and simulated events share the queue; once a frame the input phase clears the per-frame
 * flags, polls the window, lets listeners post more, then applies the queue in order. State is
 * updated before the listeners for that change are called. A control changes its pressed state at
 * most once a frame, so an event that would change it again holds back itself and everything
 * behind it until the next frame.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "engine/app/application.h"
#include "engine/core/time.h"
#include "engine/input/event_pump.h"

namespace Engine {

namespace {

// held and axes last until an event changes them, while down and up live for one frame. axes keeps
// clamped values without the dead zone, which is applied on reading, so a new zone takes effect at
// once.
struct PadState {
    std::array<bool, GAMEPAD_BUTTON_COUNT> held{}, down{}, up{};
    std::array<float, GAMEPAD_AXIS_COUNT> axes{};
};

// What a press or release acts on, so "one change per frame" can be checked across keys, buttons and
// pointers alike.
enum class ControlKind { Key, MouseButton, Pointer, GamepadButton };
using ControlId = std::pair<ControlKind, int>;

// Held flags, the mouse position, pads and pending carry over from frame to frame. The down and up
// flags, text, wheel, back flags and changedThisFrame are reset by BeginFrame.
struct State {
    bool installed = false;
    bool windowed = false;
    int handlerId = 0;

    std::array<bool, KEY_COUNT> keyHeld{}, keyDown{}, keyUp{};
    std::string text;

    Vec2 mouse;
    std::array<bool, MOUSE_BUTTON_COUNT> mouseHeld{}, mouseDown{}, mouseUp{};
    Vec2 wheel;

    // Holds the mouse pointer and fingers alike, one entry per id. A released entry stays, marked
    // Ended or Canceled, until the next BeginFrame, so code that polls once a frame still sees the
    // release.
    std::vector<Pointer> pointers;
    std::map<int, PadState> pads;
    float deadZone = Input::DEFAULT_GAMEPAD_DEAD_ZONE;

    bool backPressed = false;
    bool backReleased = false;

    std::deque<InputEvent> pending;
    std::set<ControlId> changedThisFrame;

    Event<const Pointer&> pointerDown, pointerUp, pointerMoved;
    Event<Key> onKeyDown, onKeyUp;
    Event<GamepadButton> padDown, padUp;
    Event<const std::string&> textEntered;
    Event<> backKey;
    Event<int, int> windowResized;
    Event<> focusLost;
    Event<int64_t> beforeApply;
    // Hears the events that took effect, after normalising and clamping. Repeats that change
    // nothing are not reported, and a focus loss or pad removal shows up as the releases it stands
    // for, not as itself.
    Event<const InputEvent&> applied;
};

// Built on first use, so it is ready even when another static object calls Input during start-up.
State& S() {
    static State s;
    return s;
}

bool IsBackKey(Key key) { return key == Key::Escape || key == Key::Back; }
bool IsBackButton(GamepadButton button) { return button == GamepadButton::B || button == GamepadButton::Back; }

int KeyIndex(Key key) { return static_cast<int>(key); }
int MouseIndex(MouseButton button) { return static_cast<int>(button); }
int ButtonIndex(GamepadButton button) { return static_cast<int>(button); }
// Packs pad and button into one int, so the same button on two pads counts as two controls: with
// 15 buttons, B on pad 0 gives 1 and B on pad 1 gives 16.
int PadControlCode(int pad, GamepadButton button) { return pad * GAMEPAD_BUTTON_COUNT + ButtonIndex(button); }

bool ValidKey(Key key) { return key != Key::Unknown && KeyIndex(key) > 0 && KeyIndex(key) < KEY_COUNT; }
bool ValidMouse(MouseButton b) { return MouseIndex(b) >= 0 && MouseIndex(b) < MOUSE_BUTTON_COUNT; }
bool ValidButton(GamepadButton b) { return ButtonIndex(b) >= 0 && ButtonIndex(b) < GAMEPAD_BUTTON_COUNT; }
bool ValidAxis(GamepadAxis a) { return static_cast<int>(a) >= 0 && static_cast<int>(a) < GAMEPAD_AXIS_COUNT; }

// The result points into the pointers vector, so adding or erasing an entry can invalidate it;
// look it up again after such a change.
Pointer* FindPointer(int id) {
    for (auto& p : S().pointers) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

// Skips pointers that ended this frame but are still listed, so a finished touch counts as not
// pressed.
Pointer* FindActivePointer(int id) {
    Pointer* p = FindPointer(id);
    return p && p->isActive() ? p : nullptr;
}

// Uses find, not operator[], so asking about an unknown pad does not create one.
bool PadHeld(int pad, GamepadButton button) {
    auto it = S().pads.find(pad);
    return it != S().pads.end() && it->second.held[ButtonIndex(button)];
}

// The mouse pointer and the left mouse button are one control: route pointer events for MOUSE_POINTER_ID to
// the mouse so both spellings behave (and record) the same.
InputEvent Normalised(InputEvent ev) {
    if (ev.id != MOUSE_POINTER_ID) return ev;
    switch (ev.type) {
        case InputEventType::PointerDown:
            ev.type = InputEventType::MouseButtonDown;
            ev.mouseButton = MouseButton::Left;
            break;
        case InputEventType::PointerUp:
            ev.type = InputEventType::MouseButtonUp;
            ev.mouseButton = MouseButton::Left;
            break;
        case InputEventType::PointerMove:
            ev.type = InputEventType::MouseMove;
            break;
        // A cancel for the mouse passes through unchanged, since PressChange and Apply have their
        // own branch for it.
        default:
            break;
    }
    return ev;
}

// The releases that a focus loss or an unplugged pad stand for.
std::vector<InputEvent> Expansion(const InputEvent& ev) {
    // The list is built from the state as it is now, because applying a release changes the
    // collections read here. Nothing is modified, which lets MustWait use the same list as a dry
    // run.
    auto& s = S();
    std::vector<InputEvent> out;
    auto release = [&](InputEvent e) {
        // canceled keeps these forced releases from counting as a back action; simulated carries
        // over the origin of the event that caused them.
        e.canceled = true;
        e.simulated = ev.simulated;
        out.push_back(std::move(e));
    };
    if (ev.type == InputEventType::FocusLost) {
        for (int k = 1; k < KEY_COUNT; ++k) {
            if (s.keyHeld[k]) release({.type = InputEventType::KeyUp, .key = static_cast<Key>(k)});
        }
        for (int b = 0; b < MOUSE_BUTTON_COUNT; ++b) {
            if (!s.mouseHeld[b]) continue;
            // The left button and the mouse pointer are one control, so a single PointerCancel
            // releases both. The pointer loop below skips the mouse for the same reason.
            if (static_cast<MouseButton>(b) == MouseButton::Left) {
                release({.type = InputEventType::PointerCancel, .id = MOUSE_POINTER_ID});
            } else {
                // Using the current position means the release does not also cause a mouse move.
                release({.type = InputEventType::MouseButtonUp, .mouseButton = static_cast<MouseButton>(b),
                         .position = s.mouse});
            }
        }
        for (const auto& p : s.pointers) {
            if (p.isActive() && !p.isMouse()) release({.type = InputEventType::PointerCancel, .id = p.id});
        }
        for (const auto& [pad, state] : s.pads) {
            for (int b = 0; b < GAMEPAD_BUTTON_COUNT; ++b) {
                if (state.held[b])
                    release({.type = InputEventType::GamepadButtonUp, .id = pad,
                             .gamepadButton = static_cast<GamepadButton>(b)});
            }
        }
    } else if (ev.type == InputEventType::GamepadRemoved) {
        auto it = s.pads.find(ev.id);
        if (it == s.pads.end()) return out;
        for (int b = 0; b < GAMEPAD_BUTTON_COUNT; ++b) {
            if (it->second.held[b])
                release({.type = InputEventType::GamepadButtonUp, .id = ev.id,
                         .gamepadButton = static_cast<GamepadButton>(b)});
        }
        for (int a = 0; a < GAMEPAD_AXIS_COUNT; ++a) {
            // An axis has no release, so an event with value 0 brings each one that is not at rest
            // back to 0.
            if (it->second.axes[a] != 0)
                release({.type = InputEventType::GamepadAxis, .id = ev.id, .axis = static_cast<GamepadAxis>(a),
                         .value = 0});
        }
    }
    return out;
}

// The control whose pressed state this event would change, if it changes one.
std::optional<ControlId> PressChange(const InputEvent& ev) {
    // Compares the event with the held state, so it must run before that state is updated:
    // afterwards the same event looks like no change. This also filters repeats, such as a second
    // KeyDown for a key already held.
    auto& s = S();
    switch (ev.type) {
        case InputEventType::KeyDown:
        case InputEventType::KeyUp: {
            if (!ValidKey(ev.key)) return std::nullopt;
            bool down = ev.type == InputEventType::KeyDown;
            if (s.keyHeld[KeyIndex(ev.key)] == down) return std::nullopt;
            return ControlId{ControlKind::Key, KeyIndex(ev.key)};
        }
        case InputEventType::MouseButtonDown:
        case InputEventType::MouseButtonUp: {
            if (!ValidMouse(ev.mouseButton)) return std::nullopt;
            bool down = ev.type == InputEventType::MouseButtonDown;
            if (s.mouseHeld[MouseIndex(ev.mouseButton)] == down) return std::nullopt;
            return ControlId{ControlKind::MouseButton, MouseIndex(ev.mouseButton)};
        }
        case InputEventType::PointerCancel:
            // Reported as the left button, so a press and a cancel of the mouse pointer in one
            // frame are seen as the same control.
            if (ev.id == MOUSE_POINTER_ID) {
                if (!s.mouseHeld[MouseIndex(MouseButton::Left)]) return std::nullopt;
                return ControlId{ControlKind::MouseButton, MouseIndex(MouseButton::Left)};
            }
            [[fallthrough]];
        case InputEventType::PointerUp:
            if (!FindActivePointer(ev.id)) return std::nullopt;
            return ControlId{ControlKind::Pointer, ev.id};
        case InputEventType::PointerDown:
            if (FindActivePointer(ev.id)) return std::nullopt;
            return ControlId{ControlKind::Pointer, ev.id};
        case InputEventType::GamepadButtonDown:
        case InputEventType::GamepadButtonUp: {
            if (!ValidButton(ev.gamepadButton)) return std::nullopt;
            bool down = ev.type == InputEventType::GamepadButtonDown;
            if (PadHeld(ev.id, ev.gamepadButton) == down) return std::nullopt;
            return ControlId{ControlKind::GamepadButton, PadControlCode(ev.id, ev.gamepadButton)};
        }
        // Moves, wheel, text and axis events may happen many times a frame, so they do not make
        // the queue wait.
        default:
            return std::nullopt;
    }
}

bool ChangedThisFrame(const InputEvent& ev) {
    auto control = PressChange(ev);
    return control && S().changedThisFrame.count(*control);
}

// True when applying ev now would press or release something a second time this frame.
bool MustWait(const InputEvent& raw) {
    // Normalising first lets a PointerUp for the mouse clash with a left-button press applied
    // earlier this frame.
    InputEvent ev = Normalised(raw);
    if (ev.type == InputEventType::FocusLost || ev.type == InputEventType::GamepadRemoved) {
        // One clash holds back the whole event. If Escape went down this frame, a focus loss
        // behind it waits for the next frame, so the press is visible for a full frame before its
        // release.
        for (const auto& e : Expansion(ev)) {
            if (ChangedThisFrame(e)) return true;
        }
        return false;
    }
    return ChangedThisFrame(ev);
}

// Call this before changing the held state, or PressChange finds nothing to record.
void MarkChanged(const InputEvent& ev) {
    if (auto control = PressChange(ev)) S().changedThisFrame.insert(*control);
}

void Apply(const InputEvent& raw);

// Also used by button events that arrive at a new position. The move is reported as its own
// MouseMove, so a press at a new spot gives applied listeners a move followed by the press.
void MoveMouse(const InputEvent& source, Vec2 position) {
    auto& s = S();
    if (position == s.mouse) return;
    InputEvent ev{.type = InputEventType::MouseMove, .position = position, .simulated = source.simulated};
    Vec2 delta = position - s.mouse;
    s.mouse = position;
    Pointer* p = FindActivePointer(MOUSE_POINTER_ID);
    if (p) {
        p->position = position;
        // A pointer pressed this frame stays Began with zero delta, so a move cannot hide the
        // press. In later frames the steps add up: moves of 3 and 4 along x leave a delta of 7.
        if (p->phase != PointerPhase::Began) {
            p->phase = PointerPhase::Moved;
            p->delta += delta;
        }
    }
    s.applied.Invoke(ev);
    if (p) {
        // Listeners get a copy holding just this step, while the stored pointer keeps the frame's
        // total.
        Pointer moved = *p;
        moved.delta = delta;
        s.pointerMoved.Invoke(moved);
    }
}

// A press or release follows a fixed order: drop it if it changes nothing, mark the control,
// update the state, tell applied, then raise the specific event. Marking must come before the
// update because it reads the old state. A listener that posts input only adds to the queue, so it
// does not re-enter this function.
void Apply(const InputEvent& raw) {
    auto& s = S();
    const InputEvent ev = Normalised(raw);
    switch (ev.type) {
        case InputEventType::KeyDown: {
            if (!PressChange(ev)) return;
            MarkChanged(ev);
            int k = KeyIndex(ev.key);
            s.keyHeld[k] = true;
            s.keyDown[k] = true;
            if (IsBackKey(ev.key)) s.backPressed = true;
            s.applied.Invoke(ev);
            s.onKeyDown.Invoke(ev.key);
            return;
        }
        case InputEventType::KeyUp: {
            if (!PressChange(ev)) return;
            MarkChanged(ev);
            int k = KeyIndex(ev.key);
            s.keyHeld[k] = false;
            s.keyUp[k] = true;
            // A canceled release clears the key but does not count as back, so losing focus while
            // Escape is held does not trigger a back action.
            bool back = IsBackKey(ev.key) && !ev.canceled;
            if (back) s.backReleased = true;
            s.applied.Invoke(ev);
            s.onKeyUp.Invoke(ev.key);
            if (back) s.backKey.Invoke();
            return;
        }
        case InputEventType::Text: {
            if (ev.text.empty()) return;
            s.text += ev.text;
            s.applied.Invoke(ev);
            s.textEntered.Invoke(ev.text);
            return;
        }
        case InputEventType::MouseMove:
            MoveMouse(ev, ev.position);
            return;
        case InputEventType::MouseButtonDown: {
            if (!PressChange(ev)) return;
            // The move comes before the press, so the new pointer starts at the press position and
            // the way there is not counted as its movement.
            MoveMouse(ev, ev.position);
            MarkChanged(ev);
            int b = MouseIndex(ev.mouseButton);
            s.mouseHeld[b] = true;
            s.mouseDown[b] = true;
            bool left = ev.mouseButton == MouseButton::Left;
            // Only the left button makes a pointer. An old mouse entry is dropped first to keep
            // one entry per id.
            if (left) {
                s.pointers.erase(std::remove_if(s.pointers.begin(), s.pointers.end(),
                                                [](const Pointer& p) { return p.isMouse(); }),
                                 s.pointers.end());
                s.pointers.push_back({.id = MOUSE_POINTER_ID, .position = s.mouse, .startPosition = s.mouse,
                                      .phase = PointerPhase::Began});
            }
            s.applied.Invoke(ev);
            if (left) s.pointerDown.Invoke(*FindPointer(MOUSE_POINTER_ID));
            return;
        }
        case InputEventType::MouseButtonUp: {
            if (!PressChange(ev)) return;
            // Moving first, while the pointer is still active, lets the last stretch reach
            // pointerMoved. With the mouse at x 10 and a release at x 25, listeners hear a move of
            // 15 and then the release.
            MoveMouse(ev, ev.position);
            MarkChanged(ev);
            int b = MouseIndex(ev.mouseButton);
            s.mouseHeld[b] = false;
            s.mouseUp[b] = true;
            // Other buttons have no pointer, so p is null for them and pointerUp is not raised.
            Pointer* p = ev.mouseButton == MouseButton::Left ? FindActivePointer(MOUSE_POINTER_ID) : nullptr;
            if (p) p->phase = ev.canceled ? PointerPhase::Canceled : PointerPhase::Ended;
            s.applied.Invoke(ev);
            if (p) s.pointerUp.Invoke(*p);
            return;
        }
        case InputEventType::MouseWheel: {
            // For the wheel, position carries the scroll amount, not a place; amounts add up over
            // the frame.
            if (ev.position == Vec2{}) return;
            s.wheel += ev.position;
            s.applied.Invoke(ev);
            return;
        }
        case InputEventType::PointerDown: {
            if (!PressChange(ev)) return;
            MarkChanged(ev);
            s.pointers.erase(std::remove_if(s.pointers.begin(), s.pointers.end(),
                                            [&](const Pointer& p) { return p.id == ev.id; }),
                             s.pointers.end());
            s.pointers.push_back({.id = ev.id, .position = ev.position, .startPosition = ev.position,
                                  .phase = PointerPhase::Began});
            s.applied.Invoke(ev);
            s.pointerDown.Invoke(*FindPointer(ev.id));
            return;
        }
        case InputEventType::PointerMove: {
            Pointer* p = FindActivePointer(ev.id);
            // A finger that is not down has no position to measure from, so its moves are dropped.
            // The mouse differs: it moves without a button held.
            if (!p || p->position == ev.position) return;
            Vec2 delta = ev.position - p->position;
            p->position = ev.position;
            if (p->phase != PointerPhase::Began) {
                p->phase = PointerPhase::Moved;
                p->delta += delta;
            }
            s.applied.Invoke(ev);
            Pointer moved = *FindPointer(ev.id);
            moved.delta = delta;
            s.pointerMoved.Invoke(moved);
            return;
        }
        case InputEventType::PointerUp: {
            if (!PressChange(ev)) return;
            MarkChanged(ev);
            // Not null, because PressChange has just found an active pointer with this id.
            Pointer* p = FindActivePointer(ev.id);
            // Unlike the mouse, a finger's final stretch raises no pointerMoved; it goes into the
            // delta and position handed to pointerUp.
            if (p->phase != PointerPhase::Began) p->delta += ev.position - p->position;
            p->position = ev.position;
            p->phase = PointerPhase::Ended;
            s.applied.Invoke(ev);
            s.pointerUp.Invoke(*FindPointer(ev.id));
            return;
        }
        case InputEventType::PointerCancel: {
            if (ev.id == MOUSE_POINTER_ID) {
                if (!s.mouseHeld[MouseIndex(MouseButton::Left)]) return;
                // Used to mark the left button as changed; applied listeners get the cancel
                // itself. The mouse is released where it stands, without a move.
                InputEvent up{.type = InputEventType::MouseButtonUp, .mouseButton = MouseButton::Left,
                              .position = s.mouse, .canceled = true, .simulated = ev.simulated};
                MarkChanged(up);
                s.mouseHeld[MouseIndex(MouseButton::Left)] = false;
                s.mouseUp[MouseIndex(MouseButton::Left)] = true;
                Pointer* p = FindActivePointer(MOUSE_POINTER_ID);
                if (p) p->phase = PointerPhase::Canceled;
                s.applied.Invoke(ev);
                if (p) s.pointerUp.Invoke(*p);
                return;
            }
            if (!PressChange(ev)) return;
            MarkChanged(ev);
            Pointer* p = FindActivePointer(ev.id);
            p->phase = PointerPhase::Canceled;
            s.applied.Invoke(ev);
            s.pointerUp.Invoke(*FindPointer(ev.id));
            return;
        }
        case InputEventType::GamepadButtonDown: {
            if (!PressChange(ev)) return;
            MarkChanged(ev);
            // operator[] creates the pad on its first press, so no connect event is needed.
            auto& pad = s.pads[ev.id];
            pad.held[ButtonIndex(ev.gamepadButton)] = true;
            pad.down[ButtonIndex(ev.gamepadButton)] = true;
            if (IsBackButton(ev.gamepadButton)) s.backPressed = true;
            s.applied.Invoke(ev);
            s.padDown.Invoke(ev.gamepadButton);
            return;
        }
        case InputEventType::GamepadButtonUp: {
            if (!PressChange(ev)) return;
            MarkChanged(ev);
            auto& pad = s.pads[ev.id];
            pad.held[ButtonIndex(ev.gamepadButton)] = false;
            pad.up[ButtonIndex(ev.gamepadButton)] = true;
            bool back = IsBackButton(ev.gamepadButton) && !ev.canceled;
            if (back) s.backReleased = true;
            s.applied.Invoke(ev);
            s.padUp.Invoke(ev.gamepadButton);
            if (back) s.backKey.Invoke();
            return;
        }
        case InputEventType::GamepadAxis: {
            // NaN would pass through clamp and, as it never equals the stored value, would count
            // as a change each time.
            if (!ValidAxis(ev.axis) || std::isnan(ev.value)) return;
            // Sticks run from -1 to 1 and triggers from 0 to 1: -0.2 is kept for LeftX but becomes
            // 0 for TriggerLeft.
            bool trigger = ev.axis == GamepadAxis::TriggerLeft || ev.axis == GamepadAxis::TriggerRight;
            float value = std::clamp(ev.value, trigger ? 0.0f : -1.0f, 1.0f);
            auto& pad = s.pads[ev.id];
            float& slot = pad.axes[static_cast<int>(ev.axis)];
            // Compared after clamping, so a stick reported at 1.2 and then at 1.1 changes only
            // once.
            if (slot == value) return;
            slot = value;
            InputEvent clamped = ev;
            clamped.value = value;
            s.applied.Invoke(clamped);
            return;
        }
        case InputEventType::GamepadRemoved:
            // The pad's entry stays in the map with nothing held and its axes at 0, so a pad that
            // returns under the same id starts from rest.
            for (const auto& e : Expansion(ev)) Apply(e);
            return;
        case InputEventType::FocusLost:
            for (const auto& e : Expansion(ev)) Apply(e);
            // Raised last, so listeners find keys, buttons and pointers already released.
            s.focusLost.Invoke();
            return;
    }
}

// Leaves held states, axes and the mouse position alone. It must run before anything is applied,
// or this frame's presses would be wiped.
void BeginFrame() {
    auto& s = S();
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    s.mouseDown.fill(false);
    s.mouseUp.fill(false);
    s.wheel = {};
    s.text.clear();
    s.backPressed = s.backReleased = false;
    s.changedThisFrame.clear();
    // Pointers that ended last frame have had their frame of visibility and can go; the rest turn
    // Stationary until a move arrives.
    s.pointers.erase(std::remove_if(s.pointers.begin(), s.pointers.end(),
                                    [](const Pointer& p) { return !p.isActive(); }),
                     s.pointers.end());
    for (auto& p : s.pointers) {
        p.phase = PointerPhase::Stationary;
        p.delta = {};
    }
    for (auto& [id, pad] : s.pads) {
        pad.down.fill(false);
        pad.up.fill(false);
    }
}

// A press and release posted together span two frames: the first applies the press and stops at
// the release, and the second applies the release once BeginFrame has cleared changedThisFrame.
void ApplyPending() {
    auto& s = S();
    // Listeners may post more input while this runs; it joins the end of the queue.
    while (!s.pending.empty()) {
        // Stops instead of skipping, so the events behind a waiting one keep their order even when
        // they concern other controls.
        if (MustWait(s.pending.front())) break;
        InputEvent ev = std::move(s.pending.front());
        s.pending.pop_front();
        Apply(ev);
    }
}

// A pad id not in the map gives false. For ANY_GAMEPAD, one pad that satisfies pred is enough.
template <class Pred>
bool AnyPad(int pad, Pred pred) {
    auto& s = S();
    if (pad != Input::ANY_GAMEPAD) {
        auto it = s.pads.find(pad);
        return it != s.pads.end() && pred(it->second);
    }
    for (const auto& [id, state] : s.pads) {
        if (pred(state)) return true;
    }
    return false;
}

// Maps the range from the dead zone to 1 onto 0 to 1, so output grows from the edge without a
// jump. With a zone of 0.2, 0.6 gives 0.4 / 0.8 = 0.5. The cap at 1 matters for diagonals, whose
// length can exceed 1.
float Rescale(float magnitude, float deadZone) {
    if (magnitude <= deadZone) return 0;
    return std::min(1.0f, (magnitude - deadZone) / (1.0f - deadZone));
}

// Radial dead zone for a stick: the direction is kept, the length starts from 0 at the zone's edge.
Vec2 StickValue(const PadState& pad, GamepadAxis xAxis, GamepadAxis yAxis) {
    Vec2 raw{pad.axes[static_cast<int>(xAxis)], pad.axes[static_cast<int>(yAxis)]};
    float length = raw.Length();
    float scaled = Rescale(length, S().deadZone);
    // Also avoids dividing by a zero length. With a zone of 0.2, raw (0.36, 0.48) has length 0.6,
    // scaled is 0.5 and the result is (0.3, 0.4).
    if (scaled == 0) return {};
    return raw * (scaled / length);
}

// A stick axis is judged by the whole stick: with a zone of 0.2, (0.1, 0.9) still gives a non-zero
// x because the length is outside the zone. Triggers are rescaled alone.
float AxisValue(const PadState& pad, GamepadAxis axis) {
    switch (axis) {
        case GamepadAxis::LeftX: return StickValue(pad, GamepadAxis::LeftX, GamepadAxis::LeftY).x;
        case GamepadAxis::LeftY: return StickValue(pad, GamepadAxis::LeftX, GamepadAxis::LeftY).y;
        case GamepadAxis::RightX: return StickValue(pad, GamepadAxis::RightX, GamepadAxis::RightY).x;
        case GamepadAxis::RightY: return StickValue(pad, GamepadAxis::RightX, GamepadAxis::RightY).y;
        default: return Rescale(pad.axes[static_cast<int>(axis)], S().deadZone);
    }
}

// Simulated input takes the same queue as posted input and obeys the same one-change-per-frame
// rule; the flag tells them apart.
void Enqueue(InputEvent ev, bool simulated = true) {
    ev.simulated = simulated;
    S().pending.push_back(std::move(ev));
}

}  // namespace

// ---- Installation ----

void Input::Install(bool windowed) {
    // May be called again to switch modes: the pump opens or closes only when windowed changes,
    // and the phase handler is added once, so input is not processed twice a frame.
    auto& s = S();
    if (windowed && !s.windowed) EventPump::Open();
    if (!windowed && s.windowed) EventPump::Close();
    s.windowed = windowed;
    if (s.installed) return;
    s.installed = true;
    s.handlerId = Application::AddPhaseHandler(FramePhase::Input, [] { RunInputPhase(); });
}

void Input::Uninstall() {
    // Held state, queued events and listeners are kept, so a later Install carries on with them.
    auto& s = S();
    if (!s.installed) return;
    Application::RemovePhaseHandler(s.handlerId);
    if (s.windowed) EventPump::Close();
    s.installed = s.windowed = false;
    s.handlerId = 0;
}

bool Input::IsInstalled() { return S().installed; }
bool Input::IsWindowed() { return S().windowed; }

void Input::ResetForTests() {
    // The installation itself is left alone, so an installed phase handler keeps running after the
    // reset.
    auto& s = S();
    s.keyHeld.fill(false);
    s.mouseHeld.fill(false);
    s.mouse = {};
    s.pointers.clear();
    s.pads.clear();
    s.pending.clear();
    s.deadZone = DEFAULT_GAMEPAD_DEAD_ZONE;
    EventPump::ResetForTests();
    BeginFrame();
    s.pointerDown.RemoveAllListeners();
    s.pointerUp.RemoveAllListeners();
    s.pointerMoved.RemoveAllListeners();
    s.onKeyDown.RemoveAllListeners();
    s.onKeyUp.RemoveAllListeners();
    s.padDown.RemoveAllListeners();
    s.padUp.RemoveAllListeners();
    s.textEntered.RemoveAllListeners();
    s.backKey.RemoveAllListeners();
    s.windowResized.RemoveAllListeners();
    s.focusLost.RemoveAllListeners();
    s.beforeApply.RemoveAllListeners();
    s.applied.RemoveAllListeners();
}

// The order matters: old flags go first, then window events are queued, then beforeApply listeners
// may post for this frame, and last the queue is applied. Input posted from beforeApply is thus
// seen in the same frame unless the queue has to wait.
void Input::RunInputPhase() {
    BeginFrame();
    if (S().windowed) EventPump::Poll();
    S().beforeApply.Invoke(Time::frameCount());
    ApplyPending();
}

// ---- Queries ----

bool Input::GetKey(Key key) { return ValidKey(key) && S().keyHeld[KeyIndex(key)]; }
bool Input::GetKeyDown(Key key) { return ValidKey(key) && S().keyDown[KeyIndex(key)]; }
bool Input::GetKeyUp(Key key) { return ValidKey(key) && S().keyUp[KeyIndex(key)]; }
bool Input::anyKey() { return std::find(S().keyHeld.begin(), S().keyHeld.end(), true) != S().keyHeld.end(); }
bool Input::anyKeyDown() { return std::find(S().keyDown.begin(), S().keyDown.end(), true) != S().keyDown.end(); }
// Refers to live storage that the next BeginFrame clears; copy it to keep the text.
const std::string& Input::inputString() { return S().text; }

Vec2 Input::mousePosition() { return S().mouse; }
bool Input::GetMouseButton(MouseButton b) { return ValidMouse(b) && S().mouseHeld[MouseIndex(b)]; }
bool Input::GetMouseButtonDown(MouseButton b) { return ValidMouse(b) && S().mouseDown[MouseIndex(b)]; }
bool Input::GetMouseButtonUp(MouseButton b) { return ValidMouse(b) && S().mouseUp[MouseIndex(b)]; }
Vec2 Input::mouseScrollDelta() { return S().wheel; }

// Includes the mouse while its left button is held, and pointers that ended this frame; check the
// phase before treating an entry as down.
const std::vector<Pointer>& Input::touches() { return S().pointers; }
int Input::touchCount() { return static_cast<int>(S().pointers.size()); }
// Null when the id is not listed. Do not keep the address across frames, since the list changes
// under it.
const Pointer* Input::GetPointer(int id) { return FindPointer(id); }

bool Input::GetGamepadButton(GamepadButton b, int pad) {
    return ValidButton(b) && AnyPad(pad, [&](const PadState& p) { return p.held[ButtonIndex(b)]; });
}
bool Input::GetGamepadButtonDown(GamepadButton b, int pad) {
    return ValidButton(b) && AnyPad(pad, [&](const PadState& p) { return p.down[ButtonIndex(b)]; });
}
bool Input::GetGamepadButtonUp(GamepadButton b, int pad) {
    return ValidButton(b) && AnyPad(pad, [&](const PadState& p) { return p.up[ButtonIndex(b)]; });
}

float Input::GetGamepadAxis(GamepadAxis axis, int pad) {
    if (!ValidAxis(axis)) return 0;
    auto& s = S();
    if (pad != ANY_GAMEPAD) {
        auto it = s.pads.find(pad);
        return it == s.pads.end() ? 0 : AxisValue(it->second, axis);
    }
    // Takes the strongest push, sign included: 0.3 on one pad and -0.7 on another give -0.7. On a
    // tie the lower pad id wins, as the map is ordered and the comparison strict.
    float best = 0;
    for (const auto& [id, state] : s.pads) {
        float v = AxisValue(state, axis);
        if (std::fabs(v) > std::fabs(best)) best = v;
    }
    return best;
}

Vec2 Input::leftStick(int pad) {
    auto& s = S();
    if (pad != ANY_GAMEPAD) {
        auto it = s.pads.find(pad);
        return it == s.pads.end() ? Vec2{} : StickValue(it->second, GamepadAxis::LeftX, GamepadAxis::LeftY);
    }
    // Picks one pad's whole stick by length, not x and y apart, so the result is a direction some
    // pad really points in.
    Vec2 best;
    for (const auto& [id, state] : s.pads) {
        Vec2 v = StickValue(state, GamepadAxis::LeftX, GamepadAxis::LeftY);
        if (v.SqrLength() > best.SqrLength()) best = v;
    }
    return best;
}

// The upper limit keeps the divisor in Rescale at about 0.05 or more.
void Input::SetGamepadDeadZone(float deadZone) { S().deadZone = std::clamp(deadZone, 0.0f, 0.95f); }
float Input::gamepadDeadZone() { return S().deadZone; }

bool Input::backKeyPressed() { return S().backPressed; }
bool Input::backKeyReleased() { return S().backReleased; }

// ---- Events ----

Event<const Pointer&>& Input::pointerDown() { return S().pointerDown; }
Event<const Pointer&>& Input::pointerUp() { return S().pointerUp; }
Event<const Pointer&>& Input::pointerMoved() { return S().pointerMoved; }
Event<Key>& Input::keyDown() { return S().onKeyDown; }
Event<Key>& Input::keyUp() { return S().onKeyUp; }
Event<GamepadButton>& Input::gamepadButtonDown() { return S().padDown; }
Event<GamepadButton>& Input::gamepadButtonUp() { return S().padUp; }
Event<const std::string&>& Input::textEntered() { return S().textEntered; }
Event<>& Input::backKey() { return S().backKey; }
Event<int, int>& Input::windowResized() { return S().windowResized; }
Event<>& Input::focusLost() { return S().focusLost; }
void Input::SimulateFocusLost() { Post({.type = InputEventType::FocusLost, .simulated = true}); }
Event<int64_t>& Input::beforeApply() { return S().beforeApply; }
Event<const InputEvent&>& Input::applied() { return S().applied; }

// ---- Posting ----

void Input::Post(const InputEvent& event) { S().pending.push_back(event); }
size_t Input::PendingCount() { return S().pending.size(); }

void Input::SimulateKeyDown(Key key) { Enqueue({.type = InputEventType::KeyDown, .key = key}); }
void Input::SimulateKeyUp(Key key) { Enqueue({.type = InputEventType::KeyUp, .key = key}); }
// The release normally lands a frame after the press. If the key is already held, the press is
// dropped and the release can apply in the same frame.
void Input::SimulateKeyPress(Key key) {
    SimulateKeyDown(key);
    SimulateKeyUp(key);
}
void Input::SimulateText(const std::string& text) { Enqueue({.type = InputEventType::Text, .text = text}); }
// With MOUSE_POINTER_ID this becomes a left-button press when it is applied.
void Input::SimulatePointerDown(int id, Vec2 position) {
    Enqueue({.type = InputEventType::PointerDown, .id = id, .position = position});
}
void Input::SimulatePointerMove(int id, Vec2 position) {
    Enqueue({.type = InputEventType::PointerMove, .id = id, .position = position});
}
void Input::SimulatePointerUp(int id, Vec2 position) {
    Enqueue({.type = InputEventType::PointerUp, .id = id, .position = position});
}
void Input::SimulatePointerCancel(int id) { Enqueue({.type = InputEventType::PointerCancel, .id = id}); }
void Input::SimulateMouseMove(Vec2 position) { Enqueue({.type = InputEventType::MouseMove, .position = position}); }
void Input::SimulateMouseButtonDown(MouseButton button, Vec2 position) {
    Enqueue({.type = InputEventType::MouseButtonDown, .mouseButton = button, .position = position});
}
void Input::SimulateMouseButtonUp(MouseButton button, Vec2 position) {
    Enqueue({.type = InputEventType::MouseButtonUp, .mouseButton = button, .position = position});
}
void Input::SimulateMouseWheel(Vec2 delta) { Enqueue({.type = InputEventType::MouseWheel, .position = delta}); }
void Input::SimulateGamepadButtonDown(GamepadButton button, int pad) {
    Enqueue({.type = InputEventType::GamepadButtonDown, .id = pad, .gamepadButton = button});
}
void Input::SimulateGamepadButtonUp(GamepadButton button, int pad) {
    Enqueue({.type = InputEventType::GamepadButtonUp, .id = pad, .gamepadButton = button});
}
// The value is clamped when applied, not here, and the dead zone still affects what GetGamepadAxis
// returns.
void Input::SimulateGamepadAxis(GamepadAxis axis, float value, int pad) {
    Enqueue({.type = InputEventType::GamepadAxis, .id = pad, .axis = axis, .value = value});
}

}  // namespace Engine
