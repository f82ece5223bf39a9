/*
 * Turns a hit into a lever animation and a delayed toggle. TriggerEnter picks the target angle
 * from the current state and starts the rotation; when that completes, the callback calls SwitchOn
 * or SwitchOff. Start and TriggerEnter both use switchObj unchecked, so it must be set.
 */
#include "game/level_objects/joy_stick_switch.h"

#include "engine/core/game_object.h"
#include "game/audio/simple_audio.h"

namespace GamePlay::Switches {

void JoyStickSwitch::Start() {
    switchObj->transform().SetLocalEulerAngles({0, 0, _isOn ? onAngle : offAngle});
}

void JoyStickSwitch::TriggerEnter(const std::string&, Engine::GameObject* triggerObject) {
    // _trigger is set by the first hit and not cleared here, but it blocks further hits only when
    // oneTime is set.
    if (oneTime && _trigger) return;
    _trigger = true;
    float target = _isOn ? offAngle : onAngle;
    if (Sound::SimpleAudio* audio = simpleAudio.Get()) audio->Play(false);
    Engine::GameObject* lever = switchObj.Get();
    if (oneTime && triggerObject) {
        const float leverX = lever->transform().position().x;
        // Hit from the left: the lever falls over to the right, whatever its configured angles.
        if (triggerObject->transform().position().x < leverX) target = -target;
    }

    // The callback runs after the rotation, when the switch or the body may be gone, so it holds
    // Refs and looks them up on landing.
    Engine::Ref<JoyStickSwitch> self = SelfRef<JoyStickSwitch>();
    Engine::Ref<Engine::GameObject> body = triggerObject ? triggerObject->SelfRef() : Engine::Ref<Engine::GameObject>();
    auto thrown = [self, body, hadBody = triggerObject != nullptr] {
        JoyStickSwitch* s = self.Get();
        if (!s) return;
        Engine::GameObject* by = hadBody ? body.Get() : nullptr;
        // The state at the moment the lever lands decides, so two quick hits toggle twice.
        s->IsOn() ? s->SwitchOff(by) : s->SwitchOn(by);
    };
    _lever.RotateLocalZ(*lever, target, actionDuration).SetEase(Engine::Ease::Linear).SetUpdate(true).OnComplete(thrown);
}

}  // namespace GamePlay::Switches

TWINROLL_COMPONENT(GamePlay::Switches::JoyStickSwitch, "JoyStickSwitch") {
    using GamePlay::Switches::JoyStickSwitch;
    // The shared switch fields come from the base class; below are the lever's own.
    GamePlay::Switches::BaseSwitch::RegisterFields(r);
    r.Field("offAngle", &JoyStickSwitch::offAngle)
        .Field("onAngle", &JoyStickSwitch::onAngle)
        .Field("oneTime", &JoyStickSwitch::oneTime)
        .Field("simpleAudio", &JoyStickSwitch::simpleAudio)
        .Method("TriggerEnter", &JoyStickSwitch::TriggerEnter);
}
