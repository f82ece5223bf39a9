/*
 * Lets keys, a d-pad or the left stick work the UI. Update runs in the Input phase: it lays out
 * the canvases, lists the controls a tap would reach, and re-checks the focused one before it
 * looks at input. One pass then does at most one thing: step a slider, move the focus, or activate
 * the focused control. The focus, the ring, the stick's last direction and the activation
 * condition sit in one shared NavigatorState, which Uninstall resets.
 */
#include "engine/ui/focus_navigator.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/raw_shape.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

namespace Engine {
namespace {

enum class Move { None, Left, Right, Up, Down };

struct NavigatorState {
    // 0 means not installed; Install and IsInstalled both test it.
    int handler = 0;
    Ref<Selectable> focused;
    Ref<GameObject> ring;
    Vec2 stickHeld{0, 0};  // the stick's last direction, so a lean counts once
    std::function<bool()> activeWhen;
};

NavigatorState& N() {
    static NavigatorState s;
    return s;
}

// A null object gives false, so a control whose centre hits nothing counts as unreachable.
bool IsAncestorOrSelf(const GameObject* ancestor, const GameObject* object) {
    for (; object; object = object->parent()) {
        if (object == ancestor) return true;
    }
    return false;
}

// A tap on its centre would reach it.
bool Reachable(Selectable& s) {
    // These cheap tests come first because Pick runs a raycast through the UI.
    if (!s.isActiveAndEnabled() || !s.IsInteractable()) return false;
    GameObject& object = s.gameObject();
    auto* rect = object.GetComponent<RectTransform>();
    if (!rect) return false;
    const Rect r = rect->ScreenRect();
    if (r.width <= 0 || r.height <= 0) return false;
    // The hit may be a child of the control, such as its label, so the search climbs from the hit
    // towards the root. A popup's backdrop has no such control above it, which keeps covered
    // controls out.
    return IsAncestorOrSelf(&object, EventSystem::Pick(rect->ScreenCenter()));
}

// The order, active scene before persistent scene, decides ties in MainControl and Neighbour.
// Rectangles must be laid out before this runs, and the raw pointers are meant for the current
// pass.
std::vector<Selectable*> ReachableControls() {
    std::vector<Selectable*> out;
    auto collect = [&](const std::vector<GameObject*>& roots) {
        for (GameObject* root : roots) {
            for (Selectable* s : root->GetComponentsInChildren<Selectable>()) {
                if (Reachable(*s)) out.push_back(s);
            }
        }
    };
    collect(SceneManager::ActiveScene().roots());
    collect(SceneManager::PersistentScene().roots());
    return out;
}

// The RectTransform is not checked here: pass controls that went through Reachable, which rejects
// those without one.
float Area(Selectable& s) {
    const Rect r = s.gameObject().GetComponent<RectTransform>()->ScreenRect();
    return r.width * r.height;
}

// Of equally large buttons the first listed wins. Without a button the first control of another
// kind is taken, and an empty list gives nullptr, which SetFocus turns into no focus.
Selectable* MainControl(const std::vector<Selectable*>& controls) {
    Selectable* best = nullptr;
    for (Selectable* s : controls) {
        if (!dynamic_cast<Button*>(s)) continue;
        if (!best || Area(*s) > Area(*best)) best = s;
    }
    if (!best && !controls.empty()) best = controls.front();
    return best;
}

// The nearest control that way: distance along the way plus twice the distance across it, so a control
// straight ahead beats a nearer one off to the side.
Selectable* Neighbour(Selectable& from, Move move, const std::vector<Selectable*>& controls) {
    const Vec2 origin = from.gameObject().GetComponent<RectTransform>()->ScreenCenter();
    const Vec2 way = move == Move::Left ? Vec2{-1, 0} : move == Move::Right ? Vec2{1, 0}
                   : move == Move::Up   ? Vec2{0, -1} : Vec2{0, 1};  // screen y points down
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* s : controls) {
        if (s == &from) continue;
        const Vec2 d = s->gameObject().GetComponent<RectTransform>()->ScreenCenter() - origin;
        // These are the dot product and the size of the cross product with a unit vector. Going
        // Right, a control offset by (100, 30) scores 100 + 2 * 30 = 160 and beats one at (80,
        // 50), which scores 180 although it is nearer in a straight line.
        const float along = d.x * way.x + d.y * way.y;
        const float across = std::abs(d.x * way.y - d.y * way.x);
        // The cut lies at twice the distance ahead: with 40 along, 80 across still counts and 90
        // does not.
        if (along <= 1 || across > 2 * along) continue;  // behind, or more aside than ahead
        const float score = along + 2 * across;
        if (score < bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

// Turns a lean into a single move. With x at 0.7 and y at 0.3 the direction is (1, 0) and gives
// Right; while it stays there, later calls give None. On a diagonal the horizontal part wins.
Move StickMove() {
    auto& n = N();
    const Vec2 stick = Input::leftStick();
    Vec2 dir{0, 0};
    if (std::abs(stick.x) >= FocusNavigator::STICK_THRESHOLD) dir.x = stick.x > 0 ? 1.0f : -1.0f;
    if (std::abs(stick.y) >= FocusNavigator::STICK_THRESHOLD) dir.y = stick.y > 0 ? 1.0f : -1.0f;
    const bool fresh = dir.x != n.stickHeld.x || dir.y != n.stickHeld.y;
    // Stored for a centred stick too. Coming back to the centre yields None, but it lets the next
    // lean in the same direction count again.
    n.stickHeld = dir;
    if (!fresh) return Move::None;
    if (dir.x < 0) return Move::Left;
    if (dir.x > 0) return Move::Right;
    if (dir.y > 0) return Move::Up;  // the stick's y points up
    if (dir.y < 0) return Move::Down;
    return Move::None;
}

// One move comes out per pass, the first match in this order; the stick is read when no key or
// d-pad direction went down.
Move PressedMove() {
    using GB = GamepadButton;
    if (Input::GetKeyDown(Key::Left) || Input::GetGamepadButtonDown(GB::DPadLeft)) return Move::Left;
    if (Input::GetKeyDown(Key::Right) || Input::GetGamepadButtonDown(GB::DPadRight)) return Move::Right;
    if (Input::GetKeyDown(Key::Up) || Input::GetGamepadButtonDown(GB::DPadUp)) return Move::Up;
    if (Input::GetKeyDown(Key::Down) || Input::GetGamepadButtonDown(GB::DPadDown)) return Move::Down;
    return StickMove();
}

bool ActivatePressed() {
    return Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::KeypadEnter) || Input::GetKeyDown(Key::Space) ||
           Input::GetGamepadButtonDown(GamepadButton::A);
}

// The ring is a child of the focused control drawn over it, a little larger than it.
void ShowRing(Selectable* s) {
    auto& n = N();
    GameObject* ring = n.ring.Get();
    if (!s) {
        if (ring) ring->SetActive(false);
        return;
    }
    // The ring hangs under a control and can be lost together with it, so it is made again when
    // needed.
    if (!ring || ring->IsPendingDestroy()) {
        ring = GameObject::Create(FocusNavigator::RING_NAME);
        auto* shape = ring->AddComponent<RawShape>(RawShapeType::RoundedRectangle);
        shape->fill = false;
        shape->outlineWidth = 7;
        shape->outlineColor = Color{1, 0.85f, 0.2f, 1};
        shape->cornerRadius = 28;
        // The ring reaches past its control, so as a raycast target it could take taps meant for
        // the elements beside it.
        shape->raycastTarget = false;
        n.ring = ring->SelfRef();
    }
    if (ring->parent() != &s->gameObject()) ring->SetParent(&s->gameObject(), false);
    auto& rect = RectTransform::Of(*ring);
    // With the anchors on the parent's corners, sizeDelta is added to the parent's size: a 100 by
    // 40 control gets a 116 by 56 ring, 8 units out on every side.
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.pivot = {0.5f, 0.5f};
    rect.anchoredPosition = {0, 0};
    rect.sizeDelta = {16, 16};
    ring->SetActive(true);
}

}  // namespace

void FocusNavigator::Install() {
    auto& n = N();
    if (n.handler) return;
    n.handler = Application::AddPhaseHandler(FramePhase::Input, [] { Update(); });
}

// The handler and the ring go before the reset, which drops the only references to them held here.
// The reset also clears the SetActiveWhen condition, so set it again after a new Install.
void FocusNavigator::Uninstall() {
    auto& n = N();
    if (n.handler) Application::RemovePhaseHandler(n.handler);
    if (GameObject* ring = n.ring.Get()) Destroy(ring);
    n = NavigatorState{};
}

bool FocusNavigator::IsInstalled() { return N().handler != 0; }

Selectable* FocusNavigator::Focused() { return N().focused.Get(); }

// Reachability is not checked here; the next Update does that and moves the focus if needed.
// Passing nullptr clears the focus and hides the ring.
void FocusNavigator::SetFocus(Selectable* selectable) {
    N().focused = selectable ? selectable->SelfRef<Selectable>() : Ref<Selectable>();
    ShowRing(selectable);
}

void FocusNavigator::SetActiveWhen(std::function<bool()> condition) { N().activeWhen = std::move(condition); }

void FocusNavigator::Update() {
    auto& n = N();
    if (!EventSystem::enabled() || (n.activeWhen && !n.activeWhen())) {
        // Because the focus is dropped, the first pass after the pause picks a new control and
        // ignores that frame's keys.
        if (n.focused) SetFocus(nullptr);
        return;
    }
    // Laid out now: this runs with the input, possibly before the frame's own layout pass.
    Canvas::ForceUpdateCanvases();
    const std::vector<Selectable*> controls = ReachableControls();
    Selectable* focused = Focused();
    if (!focused || !Reachable(*focused)) {
        // A key pressed in the frame a popup appears (a jump as the level is lost) was meant for what was
        // there before: the new focus acts from the next press on.
        SetFocus(MainControl(controls));
        return;
    }
    const Move move = PressedMove();
    // Left and Right belong to the slider while it has the focus, so Up and Down are the moves
    // that leave it. The clamp holds the ends: a step Right from 0.95 lands on 1.
    if (auto* slider = dynamic_cast<Slider*>(focused); slider && (move == Move::Left || move == Move::Right)) {
        const float step = SLIDER_STEP * (move == Move::Left ? -1.0f : 1.0f);
        slider->SetNormalizedValue(std::clamp(slider->normalizedValue() + step, 0.0f, 1.0f));
        return;
    }
    // With no neighbour that way the focus stays put, and the pass ends without activating
    // anything.
    if (move != Move::None) {
        if (Selectable* next = Neighbour(*focused, move, controls)) SetFocus(next);
        return;
    }
    if (!ActivatePressed()) return;
    if (auto* button = dynamic_cast<Button*>(focused)) {
        button->Press();
    } else if (auto* toggle = dynamic_cast<Toggle*>(focused)) {
        toggle->SetIsOn(!toggle->isOn());
    }
}

}  // namespace Engine
