/*
 * Turns each frame's touches and mouse into enter, exit, down, up, click, drag and scroll calls on
 * UI elements. Process runs in the input phase and guards Route, which for each pointer locates
 * the top-most hit and then updates hover, press, drag, scroll and release in that order. What a
 * pointer holds between frames lives in its PointerEventData, kept by id in the shared State.
 * Handlers may switch input off or ask for a release while routing runs, so ReleaseAll is then
 * postponed until Route has returned.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "engine/app/application.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/graphics.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_tree.h"
#include "engine/ui/execute_events.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

using ExecuteEvents::Execute;
using ExecuteEvents::ExecuteHierarchy;
using ExecuteEvents::GetEventHandler;
using ExecuteEvents::Side;

namespace {

constexpr float DOUBLE_CLICK_SECONDS = 0.3f;
constexpr float REFERENCE_HEIGHT = 1080.0f;

struct State {
    bool installed = false;
    bool enabled = true;
    float dragThreshold = 10;  // pixels of a 1080-pixel-high screen
    // A std::map keeps references to its entries valid while others are added or erased, which
    // Route relies on when it holds a reference during handler calls.
    std::map<int, PointerEventData> pointers;
    bool processing = false;      // inside Process: handlers are running
    // Set by ReleaseAll when called from a handler; Route stops at its next check and Process then
    // does the release.
    bool releaseRequested = false;
    std::function<bool()> holdWhile;  // something drawn over every canvas has the pointers
};

State& S() {
    static State s;
    return s;
}

Ref<GameObject> RefOf(GameObject* o) { return o ? o->SelfRef() : Ref<GameObject>(); }

// An object counts as its own ancestor; a null object has none, so the result is false.
bool IsAncestorOrSelf(GameObject* ancestor, GameObject* o) {
    for (; o; o = o->parent()) {
        if (o == ancestor) return true;
    }
    return false;
}

// Returns the nearest object that holds both, possibly one of the two: for an icon inside a button
// and the button itself it is the button. Null when either is null or they share no root.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (GameObject* t = b; t; t = t->parent()) {
        if (IsAncestorOrSelf(t, a)) return t;
    }
    return nullptr;
}

}  // namespace

// ---- Pointer data ----

std::vector<GameObject*> PointerEventData::hovered() const {
    std::vector<GameObject*> out;
    for (auto& h : _hovered) {
        // Objects that no longer exist are left out, so callers get no null entries.
        if (GameObject* o = h.object.Get()) out.push_back(o);
    }
    return out;
}

bool PointerEventData::LocalPosition(const RectTransform& rect, Vec2& local) const {
    return const_cast<RectTransform&>(rect).ScreenPointToLocal(position, local);
}

// ---- Routing ----

struct EventRouting {

static void Exit(PointerEventData& d, const PointerEventData::Hover& h) {
    // Exit goes only to objects whose enter handler ran, so the two calls stay paired.
    if (h.entered) Execute<IPointerExitHandler>(h.object.Get(), d, &IPointerExitHandler::OnPointerExit, Side::Release);
}

// Moves the hover from the old element to the target, calling only objects whose state changes.
// Going from button A to button B in one panel exits A's branch, leaves the panel alone and enters
// B's. With a null target everything exits; if the old element is gone, everything exits and the
// target's whole chain is entered afresh.
static void HandleEnterExit(PointerEventData& d, GameObject* target) {
    GameObject* old = d._pointerEnter.Get();
    if (!target || !old) {
        // Copied and cleared before the calls, so an exit handler already sees an empty hover list
        // and cannot disturb the loop.
        auto hovered = d._hovered;
        d._hovered.clear();
        for (auto& h : hovered) Exit(d, h);
        if (!target) {
            d._pointerEnter.Reset();
            return;
        }
    }
    if (old == target) return;
    GameObject* common = CommonRoot(old, target);
    if (old) {
        for (GameObject* t = old; t && t != common; t = t->parent()) {
            auto& hv = d._hovered;
            // Looked up anew at each step, because an exit handler may have changed the list; the
            // entry is removed before its own handler runs.
            auto it = std::find_if(hv.begin(), hv.end(), [t](const auto& h) { return h.object.Get() == t; });
            if (it == hv.end()) continue;
            auto h = *it;
            hv.erase(it);
            Exit(d, h);
        }
        auto& hv = d._hovered;
        // Clears entries whose object has vanished, which the climb through the parents could not
        // match.
        hv.erase(std::remove_if(hv.begin(), hv.end(), [](const auto& h) { return h.object.IsEmpty(); }), hv.end());
    }
    d._pointerEnter = RefOf(target);
    // Enters from the innermost object outwards, stopping below the common ancestor, which is
    // still hovered from before.
    for (GameObject* t = target; t && t != common; t = t->parent()) {
        bool entered = Execute<IPointerEnterHandler>(t, d, &IPointerEnterHandler::OnPointerEnter, Side::Press);
        // Recorded even when no handler took the call, since hovered() lists the whole chain; the
        // flag remembers whether an exit is owed.
        d._hovered.push_back({RefOf(t), entered});
    }
}

static void Press(PointerEventData& d, GameObject* current) {
    d.pressed = true;
    d.eligibleForClick = true;
    d.delta = {};
    d.dragging = false;
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pressTime = float(Time::unscaledTime());
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    d.Reset();

    GameObject* pressed = ExecuteHierarchy<IPointerDownHandler>(current, d, &IPointerDownHandler::OnPointerDown);
    // An element with a click handler but no down handler still becomes the pressed object,
    // otherwise Release could never click it.
    if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(current);
    float now = float(Time::unscaledTime());
    // Compares with the previous press, not the first of the series: presses on one object at 0,
    // 0.2 and 0.4 seconds count 1, 2 and 3. Unscaled time keeps this independent of the game's
    // speed.
    if (pressed && pressed == d._lastPress.Get() && now - d.clickTime < DOUBLE_CLICK_SECONDS) {
        ++d.clickCount;
    } else {
        d.clickCount = 1;
    }
    d.clickTime = now;
    d._pointerPress = RefOf(pressed);
    d._rawPointerPress = RefOf(current);

    // Searched separately from the press, so a button inside a list can hold the press while the
    // list is the candidate for dragging.
    GameObject* drag = GetEventHandler<IDragHandler>(current);
    d._pointerDrag = RefOf(drag);
    if (drag) {
        Execute<IInitializePotentialDragHandler>(drag, d, &IInitializePotentialDragHandler::OnInitializePotentialDrag,
                                                 Side::Press);
    }
}

static void Drag(PointerEventData& d) {
    GameObject* drag = d._pointerDrag.Get();
    if (!drag || !d.IsPointerMoving()) return;
    if (!d.dragging) {
        float t = EventSystem::PixelDragThreshold();
        // Compares squares to avoid a root. With a threshold of 10, a move of (6, 7) gives 85 and
        // waits, while (6, 8) gives 100 and starts. The handler called at the press may clear
        // useDragThreshold to start on the first movement.
        if (d.useDragThreshold && (d.position - d.pressPosition).SqrLength() < t * t) return;
        Execute<IBeginDragHandler>(drag, d, &IBeginDragHandler::OnBeginDrag, Side::Press);
        d.dragging = true;
    }
    // A press that became a drag of something else (a list scrolled from one of its buttons) no longer clicks.
    GameObject* press = d._pointerPress.Get();
    // When the pressed object is also the dragged one it keeps its press, and may still click if
    // released over itself.
    if (press && press != drag) {
        Execute<IPointerUpHandler>(press, d, &IPointerUpHandler::OnPointerUp, Side::Release);
        d.eligibleForClick = false;
        d._pointerPress.Reset();
        d._rawPointerPress.Reset();
    }
    Execute<IDragHandler>(drag, d, &IDragHandler::OnDrag, Side::Press);
}

// Calls up, then click, then end of drag, and only afterwards clears the state, so the handlers
// still see dragging and the held objects. A click needs the handler under the pointer now to be
// the one pressed: sliding off a button before letting go cancels it.
static void Release(PointerEventData& d, GameObject* current, bool canceled) {
    GameObject* press = d._pointerPress.Get();
    Execute<IPointerUpHandler>(press, d, &IPointerUpHandler::OnPointerUp, Side::Release);
    GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(current);
    if (!canceled && press && press == clickHandler && d.eligibleForClick) {
        Execute<IPointerClickHandler>(press, d, &IPointerClickHandler::OnPointerClick, Side::Press);
    }
    GameObject* drag = d._pointerDrag.Get();
    if (drag && d.dragging) Execute<IEndDragHandler>(drag, d, &IEndDragHandler::OnEndDrag, Side::Release);
    d.eligibleForClick = false;
    d.dragging = false;
    d.pressed = false;
    // Remembered for counting double clicks. If a drag took the press away this becomes empty, and
    // the next press counts as 1.
    d._lastPress = RefOf(press);
    d._pointerPress.Reset();
    d._rawPointerPress.Reset();
    d._pointerDrag.Reset();
}

// Everything the pointer holds or hovers lets go, without a click.
static void Forget(PointerEventData& d) {
    if (d.pressed) Release(d, nullptr, true);
    HandleEnterExit(d, nullptr);
}

static void Locate(PointerEventData& d, Vec2 screen, bool known) {
    // A pointer seen for the first time gets no movement, otherwise its delta would be the
    // distance from a meaningless old position.
    d.delta = known ? screen - d.position : Vec2{};
    d.position = screen;
    auto hits = EventSystem::RaycastAll(screen);
    d.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    d.pointerCurrentRaycast.screenPosition = screen;
}

static void Scroll(PointerEventData& d) {
    Vec2 wheel = Input::mouseScrollDelta();
    // Stored before the early return, so a resting wheel resets the amount to zero instead of
    // leaving the last one.
    d.scrollDelta = wheel;
    if (wheel.SqrLength() <= 0) return;
    ExecuteHierarchy<IScrollHandler>(d.pointerCurrentRaycast.gameObject.Get(), d, &IScrollHandler::OnScroll);
}

};

void EventSystem::Install() {
    auto& s = S();
    // A second installation would add another phase handler and route input twice per frame.
    if (s.installed) return;
    s.installed = true;
    // Routing reads this frame's input, so input must be applied first: phase handlers run in the order they
    // were added. Installing input headless here is what the game does anyway; a window switches it later.
    if (!Input::IsInstalled()) Input::Install(false);
    Application::AddPhaseHandler(FramePhase::Input, [] { Process(); });
}

bool EventSystem::IsInstalled() { return S().installed; }

void EventSystem::SetEnabled(bool enabled) {
    // Releases first, so that held elements get their up and exit calls. From inside a handler the
    // release is only requested, and Process carries it out after routing.
    if (!enabled) ReleaseAll();
    S().enabled = enabled;
}

bool EventSystem::enabled() { return S().enabled; }

// An empty function lifts the hold, as Process tests for one before calling it.
void EventSystem::HoldWhile(std::function<bool()> condition) { S().holdWhile = std::move(condition); }

void EventSystem::SetDragThreshold(float referencePixels) { S().dragThreshold = std::max(0.0f, referencePixels); }
float EventSystem::dragThreshold() { return S().dragThreshold; }

float EventSystem::PixelDragThreshold() {
    float h = float(Graphics::ScreenSize().height);
    // Scales with screen height but not below half: the default 10 becomes 20 pixels at 2160, 5 at
    // 540 and still 5 at 360.
    return S().dragThreshold * std::max(0.5f, h / REFERENCE_HEIGHT);
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screen) {
    std::vector<RaycastResult> out;
    auto canvases = Canvas::ActiveCanvases();
    for (size_t i = 0; i < canvases.size(); ++i) {
        if (CanvasTree::IsShown(*canvases[i])) CanvasTree::Raycast(*canvases[i], screen, int(i), out);
    }
    // Reverses drawing order so the front hit is the top-most: higher canvas rank first, then
    // greater depth. Depth 2 on rank 1 therefore comes before depth 9 on rank 0.
    std::stable_sort(out.begin(), out.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.canvasRank != b.canvasRank) return a.canvasRank > b.canvasRank;
        return a.depth > b.depth;
    });
    return out;
}

GameObject* EventSystem::Pick(Vec2 screen) {
    auto hits = RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front().gameObject.Get();
}

bool EventSystem::IsPointerOverUI(int pointerId) {
    auto it = S().pointers.find(pointerId);
    // Answers from the last routing pass without a new raycast, so canvases changed since then are
    // not reflected.
    return it != S().pointers.end() && it->second.pointerCurrentRaycast.IsValid();
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) {
    auto it = S().pointers.find(pointerId);
    // Points into the stored map, so it must not be kept after the pointer is released or lifted.
    return it == S().pointers.end() ? nullptr : &it->second;
}

void EventSystem::ReleaseAll() {
    auto& s = S();
    if (s.processing) {
        // Asked by a handler (a button that switches input off): the pointer being routed is still in use.
        s.releaseRequested = true;
        return;
    }
    // Ids are gathered first and looked up again one by one, since the handlers run by Forget may
    // call ReleaseAll themselves and empty the map.
    auto ids = std::vector<int>();
    for (auto& [id, d] : s.pointers) ids.push_back(id);
    for (int id : ids) {
        auto it = s.pointers.find(id);
        if (it != s.pointers.end()) EventRouting::Forget(it->second);
    }
    s.pointers.clear();
}

void EventSystem::Process() {
    auto& s = S();
    // The processing check keeps a handler that ends up here from starting a second pass inside
    // the first.
    if (!s.enabled || s.processing) return;
    if (s.holdWhile && s.holdWhile()) {
        // What is held is let go (a held arrow stops), and nothing under the cover is pressed meanwhile.
        if (!s.pointers.empty()) ReleaseAll();
        return;
    }
    // Stored pointers keep routing alive even with no active canvas, so that what they held still
    // gets its exit and up calls.
    if (s.pointers.empty() && !Canvas::AnyActive()) return;
    s.processing = true;
    s.releaseRequested = false;
    Route();
    // Must be cleared before ReleaseAll below, which would otherwise just postpone itself again.
    s.processing = false;
    if (s.releaseRequested || !s.enabled) {
        s.releaseRequested = false;
        ReleaseAll();
    }
}

void EventSystem::Route() {
    auto& s = S();
    // Brings the layout up to date before the hit tests, so they use this frame's rectangles.
    Canvas::ForceUpdateCanvases();

    // A window always has a mouse that hovers. Headless runs only have the mouse scripts move; one resting at
    // the origin (where input starts and resets) is taken as absent.
    Vec2 mouse = Input::mousePosition();
    const bool mouseKnown = Input::IsWindowed() || !(mouse == Vec2{});

    std::set<int> seen;
    // Copied: handlers may hide canvases or change input state, never the list we walk.
    std::vector<Pointer> touches = Input::touches();
    for (const Pointer& p : touches) {
        if (!s.enabled || s.releaseRequested) return;
        seen.insert(p.id);
        // Has to be read before the indexing below, which creates the entry.
        bool isNew = s.pointers.find(p.id) == s.pointers.end();
        PointerEventData& d = s.pointers[p.id];
        d.pointerId = p.id;
        EventRouting::Locate(d, Graphics::WindowToScreen(p.position), !isNew);
        GameObject* current = d.pointerCurrentRaycast.gameObject.Get();
        const bool ending = p.phase == PointerPhase::Ended || p.phase == PointerPhase::Canceled;
        // A pointer already pressed cannot begin again; the flag also means that a touch first
        // seen as it ends gets neither press nor click.
        const bool began = p.phase == PointerPhase::Began && !d.pressed;

        // Hover comes before the press, so an element receives enter before down.
        EventRouting::HandleEnterExit(d, current);
        if (began) EventRouting::Press(d, current);
        if (d.pressed) EventRouting::Drag(d);
        if (p.isMouse()) EventRouting::Scroll(d);
        if (ending) {
            if (d.pressed) EventRouting::Release(d, current, p.phase == PointerPhase::Canceled);
            // A lifted finger leaves whatever it was over; the mouse stays and hovers on.
            if (!p.isMouse() || !mouseKnown) {
                EventRouting::HandleEnterExit(d, nullptr);
                s.pointers.erase(p.id);
            }
        }
    }

    if (!s.enabled || s.releaseRequested) return;
    // Covers the mouse when it is not in the touch list, and it then only hovers and scrolls. When
    // its position is unknown it is not marked as seen, and the cleanup below drops it.
    if (!seen.count(MOUSE_POINTER_ID) && mouseKnown) {
        seen.insert(MOUSE_POINTER_ID);
        bool isNew = s.pointers.find(MOUSE_POINTER_ID) == s.pointers.end();
        PointerEventData& d = s.pointers[MOUSE_POINTER_ID];
        d.pointerId = MOUSE_POINTER_ID;
        if (d.pressed) EventRouting::Release(d, nullptr, true);  // the button came up without us seeing it
        EventRouting::Locate(d, Graphics::WindowToScreen(mouse), !isNew);
        EventRouting::HandleEnterExit(d, d.pointerCurrentRaycast.gameObject.Get());
        EventRouting::Scroll(d);
    }

    // Pointers that vanished (input was reset, the window lost them): let go of everything they held.
    std::vector<int> gone;
    // Collected first and erased afterwards, because erasing an entry inside the range loop would
    // invalidate its iterator.
    for (auto& [id, d] : s.pointers) {
        if (!seen.count(id)) gone.push_back(id);
    }
    for (int id : gone) {
        auto it = s.pointers.find(id);
        if (it == s.pointers.end()) continue;
        EventRouting::Forget(it->second);
        s.pointers.erase(id);
    }
}

}  // namespace Engine
