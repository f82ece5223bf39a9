#pragma once
// CanvasGroup: fades and locks a whole branch of UI at once. Its alpha multiplies everything drawn below it
// (nested groups multiply, across nested canvases too); with interactable off nothing below it takes pointer
// presses, clicks, hovers or drags, and its controls show as disabled; with blocksRaycasts off the branch is
// invisible to pointers, which reach whatever lies underneath. ignoreParentGroups starts afresh at this group.
#include "engine/ui/ui_behaviour.h"

namespace Engine {

class CanvasGroup : public UIBehaviour {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void SetAlpha(float value) { alpha = value; }
    void SetInteractable(bool value) { interactable = value; }

    // What the enabled groups at and above an object add up to.
    static float AlphaAt(const GameObject& object);
    static bool InteractableAt(const GameObject& object);
    static bool BlocksRaycastsAt(const GameObject& object);

    std::string TypeName() const override;
};

}  // namespace Engine
