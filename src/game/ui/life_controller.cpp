/*
 * Turns changes of the stored lives into a label animation followed by a running count. Addlife
 * only writes to the player record; the record's lifeChanged event brings the change back to
 * OnLifeChanged, so a change made elsewhere is animated the same way. The label sequence starts
 * CountLives when it completes, and without a label the count starts at once. Listener and tween
 * callbacks hold a Ref to the controller and check it before use, because they can run after it
 * has gone.
 */
#include "game/ui/life_controller.h"

#include <cmath>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "game/player_data/user_data_controller.h"

namespace UIController {

using Engine::Ease;
using UserDataModel::UserDataController;

std::string LifeController::LabelText(int64_t value) {
    return value >= 1 ? "+" + std::to_string(value) : std::to_string(value);
}

void LifeController::UpdateLife() { UpdateLifeText(); }

void LifeController::UpdateLifeText() {
    if (Engine::Text* t = totalLifeText.Get()) t->SetText(std::to_string(UserDataController::GetTotalLife()));
}

void LifeController::OnEnable() {
    // An id of 0 means not subscribed. Without this check a repeated enable would add a second
    // listener and play every change twice.
    if (!_listener) {
        Engine::Ref<LifeController> self = SelfRef<LifeController>();
        _listener = UserDataController::lifeChanged().AddListener([self](const UserDataModel::AmountChange& change) {
            if (LifeController* c = self.Get()) c->OnLifeChanged(change);
        });
    }
    // Changes made while the counter was disabled were not heard, so the text is read afresh from
    // the record.
    UpdateLifeText();
}

void LifeController::OnDisable() {
    UserDataController::lifeChanged().RemoveListener(_listener);
    _listener = 0;
}

void LifeController::Addlife(int64_t value) { UserDataController::UpdateLife(value); }

void LifeController::OnLifeChanged(const UserDataModel::AmountChange& change) {
    if (!IsRegisteredInstance()) return;  // a duplicate waiting for its removal
    // The label shows the requested amount while the count uses the stored totals: 3 lives plus 2
    // shows "+2" and then counts from 3 to 5.
    const int64_t before = change.before, after = change.after, value = change.requested;
    Engine::CanvasGroup* label = addLife.Get();
    if (!label) {
        CountLives(before, after);
        return;
    }
    Engine::RectTransform& rect = Engine::RectTransform::Of(label->gameObject());
    // A label still animating from an earlier change starts over for this one.
    Engine::Tweens::Kill(&rect.transform());
    Engine::Tweens::Kill(label);
    rect.transform().SetLocalPosition({0, LABEL_START_Y, 0});
    rect.transform().SetLocalScale({0, 0, 0});
    if (Engine::Text* t = addLifeText.Get()) t->SetText(LabelText(value));
    label->alpha = 1;
    label->gameObject().SetActive(true);

    Engine::Ref<LifeController> self = SelfRef<LifeController>();
    Engine::Ref<Engine::CanvasGroup> weakLabel = label->SelfRef<Engine::CanvasGroup>();
    // Appended steps follow one another and a joined step runs beside the last one: the pop ends
    // at 0.3 s, the hold at 0.8 s, and fade and rise end together at 1.3 s, when the count starts.
    Engine::Tween::Sequence()
        .Append(Engine::UITweens::ScaleTo(rect, {1, 1, 1}, LABEL_POP).SetEase(Ease::OutBack))
        .AppendInterval(LABEL_HOLD)
        .Append(Engine::UITweens::FadeTo(*label, 0, LABEL_FADE).SetEase(Ease::InQuad))
        .Join(Engine::UITweens::MoveLocalTo(rect, {0, LABEL_END_Y, 0}, LABEL_FADE).SetEase(Ease::InQuad))
        .SetTarget(&rect.transform(), rect.Lifetime())
        .OnComplete([self, weakLabel, before, after] {
            if (Engine::CanvasGroup* l = weakLabel.Get()) l->gameObject().SetActive(false);
            if (LifeController* c = self.Get()) c->CountLives(before, after);
        });
}

void LifeController::CountLives(int64_t before, int64_t after) {
    // The tween reads and writes this value long after the method has returned, so both lambdas
    // share ownership of it on the heap.
    auto shown = std::make_shared<float>(static_cast<float>(before));
    Engine::Ref<LifeController> self = SelfRef<LifeController>();
    Engine::Tween::To([shown] { return *shown; },
                      [shown, self](float v) {
                          *shown = v;
                          LifeController* c = self.Get();
                          if (Engine::Text* t = c ? c->totalLifeText.Get() : nullptr) {
                              t->SetText(std::to_string(std::llround(v)));
                          }
                      },
                      static_cast<float>(after), COUNT_DURATION)
        .SetEase(Ease::OutQuad)
        .SetTarget(this, Lifetime())
        .OnComplete([self] {
            // Finishes on the stored total instead of after, since the record may have changed
            // again during the count.
            if (LifeController* c = self.Get()) c->UpdateLifeText();
        });
}

}  // namespace UIController

TWINROLL_COMPONENT(UIController::LifeController, "LifeController") {
    using UIController::LifeController;
    r.Field("totalLifeText", &LifeController::totalLifeText)
        .Field("addLife", &LifeController::addLife)
        .Field("addLifeText", &LifeController::addLifeText)
        .Method("UpdateLife", &LifeController::UpdateLife)
        .Method("UpdateLifeText", &LifeController::UpdateLifeText)
        .Method("Addlife", &LifeController::Addlife);
}
