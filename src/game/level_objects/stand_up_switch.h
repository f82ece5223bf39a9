#pragma once
// StandUpSwitch: a pressure plate. Every body that steps on it presses it down and, once the plate is down,
// turns the switch on (again, for a second body); it comes back up and turns off only when the last body
// has stepped off. Its animation runs in real time, unaffected by the game's time scale.
#include <string>

#include "game/level_objects/base_switch.h"
#include "game/level_objects/part_mover.h"

namespace Sound {
class SimpleAudio;
}

namespace GamePlay::Switches {

class StandUpSwitch : public BaseSwitch {
public:
    // Configured: the plate's local height when pressed (on) and when up (off).
    float onY = -0.1f;
    float offY = 0;
    // Configured: plays its own clip, the click.
    Engine::Ref<Sound::SimpleAudio> simpleAudio;

    // Neither looks at the tag: any body the relay lets through presses the plate.
    void TriggerEnter(const std::string& triggerTag, Engine::GameObject* triggerObject);
    void TriggerExit(const std::string& triggerTag, Engine::GameObject* triggerObject);

    int countTrigger() const { return _countTrigger; }

    void Start() override;

private:
    void Click();

    int _countTrigger = 0;
    PartMover _plate;
};

}  // namespace GamePlay::Switches
