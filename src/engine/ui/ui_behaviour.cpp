/*
 * Finds an element's rectangle and canvas through its game object and combines its own state with
 * its canvas groups' permission.
 */
#include "engine/ui/ui_behaviour.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

RectTransform& UIBehaviour::rectTransform() const { return RectTransform::Of(gameObject()); }

Canvas* UIBehaviour::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

bool UIBehaviour::IsInteractableInHierarchy() const {
    return isActiveAndEnabled() && CanvasGroup::InteractableAt(gameObject());
}

// Adds the rectangle up front if the object has none.
void UIBehaviour::Awake() { RectTransform::Of(gameObject()); }

}  // namespace Engine
