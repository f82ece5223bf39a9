#pragma once
// EventSystem: routes the mouse and every finger to the UI, each pointer on its own, so a finger held on
// Right keeps the ball rolling while another taps Jump. Each frame, right after input is read, every pointer
// is matched to the top-most raycast target under it — the highest canvas sorting order, then what that
// canvas draws last (a later sibling, a deeper child) — and its handlers are called:
//   enter / exit    as the pointer moves onto and off an element and its ancestors (a finger enters when it
//                   touches down and exits when it lifts; the mouse hovers);
//   down / up       at the press and at the release (up goes to the element that took the press);
//   click           press and release on the same element, unless the press became a drag of something else;
//   drag            begin once the pointer has moved past the drag threshold, drag on every movement, end at
//                   the release.
// Hidden or disabled elements and everything under a CanvasGroup that is not interactable get no presses,
// hovers, clicks or drags (releases and exits still arrive, so nothing stays held). A full-screen raycast
// target (a popup backdrop) takes the pointer from everything below it.
//
// It installs itself with the first canvas and runs in the Input phase of every frame.
#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/pointer_event_data.h"

namespace Engine {

class EventSystem {
public:
    // Adds the per-frame pass (once per run); canvases call this.
    static void Install();
    static bool IsInstalled();

    // With routing off, pointers reach no UI (held elements are released).
    static void SetEnabled(bool enabled);
    static bool enabled();
    // While the condition holds (a full-screen ad is up), pointers reach no UI and held elements are
    // released; an empty condition never holds.
    static void HoldWhile(std::function<bool()> condition);

    // Movement before a press becomes a drag, in pixels of a 1080-pixel-high screen (scaled to the screen).
    static void SetDragThreshold(float referencePixels);
    static float dragThreshold();
    static float PixelDragThreshold();

    // Every raycast target under a screen point (output pixels), top-most first.
    static std::vector<RaycastResult> RaycastAll(Vec2 screenPoint);
    // The top-most element under a screen point, or nullptr.
    static GameObject* Pick(Vec2 screenPoint);
    // Whether a pointer (the mouse by default) is over some UI element.
    static bool IsPointerOverUI(int pointerId = MOUSE_POINTER_ID);
    // The routing state of a pointer, nullptr when it is not being followed.
    static const PointerEventData* GetPointerData(int pointerId);

    // One routing pass (the installed phase handler calls it every frame).
    static void Process();
    // Releases every pointer (up, end of drag, exit) without clicks and forgets them. Called from a handler,
    // it happens once the current pass is over.
    static void ReleaseAll();

private:
    static void Route();
};

}  // namespace Engine
