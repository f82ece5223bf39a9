#pragma once
// Internal: delivery of pointer events to the handler interfaces of an element's components.
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_handlers.h"

namespace Engine::ExecuteEvents {

// Press-side events (enter, down, click, drags, scroll) only reach elements that may be used; release-side
// ones (exit, up, end of drag) reach every active component, so controls always learn that they were let go.
enum class Side { Press, Release };

inline bool MaySend(Component& c, GameObject& object, Side side) {
    if (c.IsDestroyed() || !c.isActiveAndEnabled()) return false;
    return side == Side::Release || CanvasGroup::InteractableAt(object);
}

// Calls fn on every eligible component of the object implementing I; true when one did.
template <class I>
bool Execute(GameObject* object, PointerEventData& data, void (I::*fn)(PointerEventData&), Side side) {
    if (!object || object->IsDestroyed()) return false;
    auto keep = object->SelfRef();
    std::vector<std::shared_ptr<Component>> components = object->components();
    bool handled = false;
    for (auto& c : components) {
        auto* handler = dynamic_cast<I*>(c.get());
        if (!handler || !MaySend(*c, *object, side)) continue;
        (handler->*fn)(data);
        handled = true;
    }
    return handled;
}

// Whether the object has an eligible component implementing I.
template <class I>
bool Handles(GameObject* object, Side side) {
    if (!object) return false;
    for (auto& c : object->components()) {
        if (dynamic_cast<I*>(c.get()) && MaySend(*c, *object, side)) return true;
    }
    return false;
}

// The object or its nearest ancestor that handles I.
template <class I>
GameObject* GetEventHandler(GameObject* object, Side side = Side::Press) {
    for (GameObject* o = object; o; o = o->parent()) {
        if (Handles<I>(o, side)) return o;
    }
    return nullptr;
}

// Calls fn on the object or its nearest ancestor that handles I; returns that object.
template <class I>
GameObject* ExecuteHierarchy(GameObject* object, PointerEventData& data, void (I::*fn)(PointerEventData&),
                             Side side = Side::Press) {
    GameObject* target = GetEventHandler<I>(object, side);
    if (target) Execute<I>(target, data, fn, side);
    return target;
}

}  // namespace Engine::ExecuteEvents
