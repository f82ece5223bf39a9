/*
 * Keeps a count of the bodies on the plate and moves the plate between offY and onY. The count
 * changes at the moment of contact, but SwitchOn and SwitchOff wait for the plate's move to
 * complete. The completion callbacks hold Refs to the switch and the body, because either may be
 * destroyed while the plate is moving.
 */
#include "game/level_objects/stand_up_switch.h"

#include "engine/core/game_object.h"
#include "game/audio/simple_audio.h"

namespace GamePlay::Switches {

void StandUpSwitch::Start() {
    // A switch that begins on is placed at its pressed height directly, without animation or
    // click. Only y changes, and switchObj must be set.
    Engine::Vec3 p = switchObj->transform().localPosition();
    p.y = _isOn ? onY : offY;
    switchObj->transform().SetLocalPosition(p);
}

void StandUpSwitch::Click() {
    if (Sound::SimpleAudio* audio = simpleAudio.Get()) audio->Play(false);
}

void StandUpSwitch::TriggerEnter(const std::string&, Engine::GameObject* triggerObject) {
    // There is no early return for a plate already down, so a second body starts its own press and
    // gets its own SwitchOn.
    ++_countTrigger;
    Click();
    Engine::Ref<StandUpSwitch> self = SelfRef<StandUpSwitch>();
    Engine::Ref<Engine::GameObject> body = triggerObject ? triggerObject->SelfRef() : Engine::Ref<Engine::GameObject>();
    auto pressed = [self, body, hadBody = triggerObject != nullptr] {
        // A body destroyed meanwhile is reported as none.
        if (StandUpSwitch* s = self.Get()) s->SwitchOn(hadBody ? body.Get() : nullptr);
    };
    _plate.MoveLocalY(*switchObj, onY, actionDuration).SetEase(Engine::Ease::Linear).SetUpdate(true).OnComplete(pressed);
}

void StandUpSwitch::TriggerExit(const std::string&, Engine::GameObject* triggerObject) {
    --_countTrigger;
    // With two bodies aboard, the first exit takes the count from 2 to 1 and stops here; the
    // second reaches 0 and raises the plate. An exit without a matching entry would give -1, so
    // the count is reset to 0 and the next entry again counts as 1.
    if (_countTrigger > 0) return;
    _countTrigger = 0;
    Engine::Ref<StandUpSwitch> self = SelfRef<StandUpSwitch>();
    Engine::Ref<Engine::GameObject> body = triggerObject ? triggerObject->SelfRef() : Engine::Ref<Engine::GameObject>();
    // Unlike the press, which clicks on contact, the release clicks after the plate is up and
    // SwitchOff has run.
    auto released = [self, body, hadBody = triggerObject != nullptr] {
        StandUpSwitch* s = self.Get();
        if (!s) return;
        s->SwitchOff(hadBody ? body.Get() : nullptr);
        // The listeners may have removed the plate.
        if ((s = self.Get())) s->Click();
    };
    _plate.MoveLocalY(*switchObj, offY, actionDuration).SetEase(Engine::Ease::Linear).SetUpdate(true).OnComplete(released);
}

}  // namespace GamePlay::Switches

TWINROLL_COMPONENT(GamePlay::Switches::StandUpSwitch, "StandUpSwitch") {
    using GamePlay::Switches::StandUpSwitch;
    GamePlay::Switches::BaseSwitch::RegisterFields(r);
    r.Field("onY", &StandUpSwitch::onY)
        .Field("offY", &StandUpSwitch::offY)
        .Field("simpleAudio", &StandUpSwitch::simpleAudio)
        .Method("TriggerEnter", &StandUpSwitch::TriggerEnter)
        .Method("TriggerExit", &StandUpSwitch::TriggerExit);
}
