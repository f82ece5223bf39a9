#pragma once
// PointerEventData: what the UI knows about one pointer (the mouse or one finger) while it is routed to
// elements — where it is, what it pressed, what it hovers and drags. The event system keeps one per pointer
// and hands it to every handler it calls, so a handler can tell fingers apart by pointerId.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/input/pointer.h"

namespace Engine {

class Canvas;
class Graphic;
class RectTransform;

// One element found under a screen point. Results are ordered top-most first.
struct RaycastResult {
    Ref<GameObject> gameObject;  // the object carrying the hit graphic
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;          // the canvas that draws it
    int sortingOrder = 0;        // of that canvas
    int depth = 0;               // draw position inside the canvas: later draws on top
    int canvasRank = 0;          // position of the canvas in drawing order: later draws on top
    Vec2 screenPosition;         // output pixels, origin top left, y down

    bool IsValid() const { return bool(gameObject); }
};

class PointerEventData {
public:
    int pointerId = MOUSE_POINTER_ID;
    Vec2 position;       // output pixels, origin top left, y down
    Vec2 delta;          // movement since the previous frame
    Vec2 pressPosition;  // where the current press started
    Vec2 scrollDelta;    // mouse wheel this frame (x right, y away from the player)
    float pressTime = 0; // unscaled time of the press
    float clickTime = 0; // unscaled time of the last click
    int clickCount = 0;  // consecutive clicks on the same element (double taps)
    bool eligibleForClick = false;
    bool dragging = false;
    // A handler of OnInitializePotentialDrag may clear this so dragging starts with the first movement
    // (sticks and sliders follow the finger at once).
    bool useDragThreshold = true;
    bool pressed = false;  // the pointer is down

    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    bool isMouse() const { return pointerId == MOUSE_POINTER_ID; }
    bool IsPointerMoving() const { return delta.SqrLength() > 0; }

    // The element the pointer is over (the deepest one entered).
    GameObject* pointerEnter() const { return _pointerEnter.Get(); }
    // The element that took the press (its down handler, or the click handler when nothing took the down).
    GameObject* pointerPress() const { return _pointerPress.Get(); }
    // The element that was hit when the press began, whether it handles anything or not.
    GameObject* rawPointerPress() const { return _rawPointerPress.Get(); }
    GameObject* pointerDrag() const { return _pointerDrag.Get(); }
    GameObject* lastPress() const { return _lastPress.Get(); }
    // Every element the pointer is inside: pointerEnter and its ancestors up to where entering began.
    std::vector<GameObject*> hovered() const;

    // Marks the event as consumed; handlers further up may look at it.
    void Use() { _used = true; }
    bool used() const { return _used; }
    void Reset() { _used = false; }

    // The pointer in the local units of an element (y up), false when the element is collapsed to nothing.
    bool LocalPosition(const RectTransform& rect, Vec2& local) const;

private:
    friend class EventSystem;
    friend struct EventRouting;
    Ref<GameObject> _pointerEnter, _pointerPress, _rawPointerPress, _pointerDrag, _lastPress;
    struct Hover {
        Ref<GameObject> object;
        bool entered = false;  // its handlers heard the enter (and so will hear the exit)
    };
    std::vector<Hover> _hovered;
    bool _used = false;
};

}  // namespace Engine
