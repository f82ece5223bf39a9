/*
 * Swings a UI hand up and down with an endless tween that lives from enable to disable, and puts
 * the hand back at its starting height afterwards.
 */
#include "game/ui/hint_hand.h"

#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"

namespace UIController {

void HintHand::OnEnable() {
    auto* rect = gameObject().GetComponent<Engine::RectTransform>();
    if (!rect) return;
    // Read again on each enable; at rest height 100 and the default distance of 28, the hand
    // swings between 100 and 72.
    _restY = rect->anchoredPosition.y;
    // The hand is drawn pointing down at the button under it: it bobs down and back up.
    _bob = Engine::Tween::To([rect] { return rect->anchoredPosition.y; },
                             [rect](float y) { rect->anchoredPosition.y = y; }, _restY - distance, duration)
               .SetEase(Engine::Ease::InOutSine)
               .SetLoops(-1, Engine::LoopType::Yoyo)
               .SetUpdate(true)
               .SetTarget(this, gameObject().Lifetime());
}

void HintHand::OnDisable() {
    // Killed first, so the tween cannot overwrite the height restored next.
    _bob.Kill();
    if (auto* rect = gameObject().GetComponent<Engine::RectTransform>()) rect->anchoredPosition.y = _restY;
}

}  // namespace UIController

TWINROLL_COMPONENT(UIController::HintHand, "HintHand") {
    r.Field("distance", &UIController::HintHand::distance).Field("duration", &UIController::HintHand::duration);
}
