/*
 * Answers how faded, interactable and open to raycasts an object is by walking from it up through
 * its parents. Nothing is cached, so a changed group or parent counts from the next query on.
 */
#include "engine/ui/canvas_group.h"

#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"

namespace Engine {

namespace {
CanvasGroup* EnabledGroup(const GameObject& o) {
    // Only the first enabled group on an object counts; further ones are ignored.
    for (auto* g : o.GetComponents<CanvasGroup>()) {
        if (g->enabled()) return g;
    }
    return nullptr;
}
}  // namespace

std::string CanvasGroup::TypeName() const { return "CanvasGroup"; }

float CanvasGroup::AlphaAt(const GameObject& object) {
    float a = 1;
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (CanvasGroup* g = EnabledGroup(*o)) {
            // Alphas multiply: 0.5 inside 0.5 gives 0.25. The group's own alpha is applied before
            // the break, so ignoreParentGroups shuts out only the groups above it.
            a *= g->alpha;
            if (g->ignoreParentGroups) break;
        }
    }
    return a;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (CanvasGroup* g = EnabledGroup(*o)) {
            // One group that says no settles it, and a group that ignores its parents still has
            // its own say first.
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) break;
        }
    }
    return true;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (CanvasGroup* g = EnabledGroup(*o)) {
            if (!g->blocksRaycasts) return false;
            if (g->ignoreParentGroups) break;
        }
    }
    return true;
}

TWINROLL_COMPONENT(CanvasGroup, "CanvasGroup") {
    r.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups)
        .Method("SetAlpha", &CanvasGroup::SetAlpha)
        .Method("SetInteractable", &CanvasGroup::SetInteractable);
}

}  // namespace Engine
