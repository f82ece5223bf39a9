#pragma once
// BaseSwitch: a switch of the level — a pressure plate or a lever — that turns on and off and tells the
// objects the level binds to it (platforms, fans, guns, lights) through its switchOn / switchOff events.
#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace Engine {
class GameObject;
}

namespace GamePlay::Switches {

// The body that operated the switch.
using SwitchEvent = Engine::Event<Engine::GameObject*>;

class BaseSwitch : public Engine::Component {
public:
    // Configured (required): the moving part (plate or lever) that is animated.
    Engine::Ref<Engine::GameObject> switchObj;
    // Configured: seconds the switch's own animation takes.
    float actionDuration = 0.25f;
    SwitchEvent switchOn;
    SwitchEvent switchOff;

    bool IsOn() const { return _isOn; }
    // Set the state first, then fire the event, so a listener that asks this switch (or its siblings) sees
    // the new state.
    void SwitchOn(Engine::GameObject* target);
    void SwitchOff(Engine::GameObject* target);

    template <class T>
    static void RegisterFields(Engine::TypeBuilder<T>& r) {
        r.Field("switchObj", &BaseSwitch::switchObj, {.required = true})
            .Field("actionDuration", &BaseSwitch::actionDuration, {.min = 0})
            .Field("switchOn", &BaseSwitch::switchOn)
            .Field("switchOff", &BaseSwitch::switchOff)
            .Field("_isOn", &BaseSwitch::_isOn)
            .Method("SwitchOn", &BaseSwitch::SwitchOn)
            .Method("SwitchOff", &BaseSwitch::SwitchOff);
    }

protected:
    // Configured: the state the switch starts in.
    bool _isOn = false;
};

}  // namespace GamePlay::Switches
