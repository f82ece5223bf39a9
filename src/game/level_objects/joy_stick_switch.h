#pragma once
// JoyStickSwitch: a lever. A body that hits it throws it over to the other side, and the switch toggles when
// the lever has landed. A one-time lever can be thrown only once and always falls away from the body that
// hit it. Its animation runs in real time, unaffected by the game's time scale.
#include <string>

#include "game/level_objects/base_switch.h"
#include "game/level_objects/part_mover.h"

namespace Sound {
class SimpleAudio;
}

namespace GamePlay::Switches {

class JoyStickSwitch : public BaseSwitch {
public:
    // Configured: the lever's local rotation (degrees about the view axis) when off and when on.
    float offAngle = 35;
    float onAngle = -35;
    // Configured: the lever can be thrown only once.
    bool oneTime = false;
    // Configured: plays its own clip, the click.
    Engine::Ref<Sound::SimpleAudio> simpleAudio;

    // Does not look at the tag: any body the relay lets through throws the lever.
    void TriggerEnter(const std::string& triggerTag, Engine::GameObject* triggerObject);

    bool isTriggered() const { return _trigger; }

    void Start() override;

private:
    bool _trigger = false;
    PartMover _lever;
};

}  // namespace GamePlay::Switches
