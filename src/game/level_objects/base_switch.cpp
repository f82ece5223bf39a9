/*
 * Records the on or off state, then invokes the matching event with the target; a repeated call
 * invokes it again.
 */
#include "game/level_objects/base_switch.h"

namespace GamePlay::Switches {

void BaseSwitch::SwitchOn(Engine::GameObject* target) {
    _isOn = true;
    switchOn.Invoke(target);
}

void BaseSwitch::SwitchOff(Engine::GameObject* target) {
    _isOn = false;
    switchOff.Invoke(target);
}

}  // namespace GamePlay::Switches

TWINROLL_COMPONENT(GamePlay::Switches::BaseSwitch, "BaseSwitch") { GamePlay::Switches::BaseSwitch::RegisterFields(r); }
