#pragma once
// UIBehaviour: the base of every UI component (graphics, controls, and the game's own UI pieces). It finds
// the element's RectTransform and canvas, and answers whether the element can be used right now (active,
// enabled, and no enclosing CanvasGroup has switched interaction off). Pointer hooks come from the handler
// interfaces in event_handlers.h.
#include "engine/core/component.h"
#include "engine/ui/event_handlers.h"

namespace Engine {

class Canvas;
class RectTransform;

class UIBehaviour : public Component {
public:
    // The element's rectangle; added to the object when it has none yet.
    RectTransform& rectTransform() const;
    // The nearest canvas at or above the element (the one that draws it), or nullptr.
    Canvas* canvas() const;
    // Active, enabled, and every CanvasGroup above allows interaction.
    bool IsInteractableInHierarchy() const;

    void Awake() override;
};

}  // namespace Engine
