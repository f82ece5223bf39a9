/*
 * Fades a toggle's two pictures in opposite directions. Awake subscribes to the toggle, and each
 * change reaches Change, which gives both graphics their new alpha through FadeGraphic.
 */
#include "game/ui/toggle_helper.h"

#include "engine/content/component_registry.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_tweens.h"

namespace UIController {

namespace {
void FadeGraphic(Engine::Graphic* g, float alpha) {
    if (!g) return;
    // A quick second switch can come before the first fade ends; without this, two tweens would
    // pull the same alpha in opposite directions.
    Engine::Tweens::Kill(g);
    Engine::UITweens::FadeTo(*g, alpha, ToggleHelper::DURATION, Engine::TimeMode::Real);
}
}  // namespace

void ToggleHelper::Awake() {
    UIBehaviour::Awake();
    Engine::Toggle* t = toggle.Get();
    if (!t) return;
    Engine::Ref<ToggleHelper> self = SelfRef<ToggleHelper>();
    t->onValueChanged.AddListener([self](bool isOn) {
        if (ToggleHelper* h = self.Get()) h->Change(isOn);
    });
    // Adding the listener does not report the present state, so it is applied once here.
    Change(t->isOn());
}

void ToggleHelper::Change(bool isOn) {
    FadeGraphic(onGroup.Get(), isOn ? 1.0f : 0.0f);
    FadeGraphic(offGroup.Get(), isOn ? 0.0f : 1.0f);
}

}  // namespace UIController

TWINROLL_COMPONENT(UIController::ToggleHelper, "ToggleHelper") {
    using UIController::ToggleHelper;
    r.Field("onGroup", &ToggleHelper::onGroup)
        .Field("offGroup", &ToggleHelper::offGroup)
        .Field("toggle", &ToggleHelper::toggle)
        .Method("Change", &ToggleHelper::Change);
}
