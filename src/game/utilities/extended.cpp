/*
 * Filters and destroys an object's direct children.
 */
#include "game/utilities/extended.h"

#include "engine/core/game_object.h"

namespace Vantor::Utilities {

void Extended::RemoveAllChild(Engine::GameObject* root, const std::function<bool(Engine::GameObject&)>& condition) {
    if (!root || root->childCount() == 0) return;
    // Counting down keeps the remaining indices valid if a child leaves the list; three children
    // give 2, 1, 0.
    for (size_t i = root->childCount(); i-- > 0;) {
        Engine::GameObject* child = root->GetChild(i);
        if (!condition || condition(*child)) Engine::Destroy(child);
    }
}

}  // namespace Vantor::Utilities
