#pragma once
// TriggerPlatform: a moving platform driven by switches: SwitchOn sends it out along its track, SwitchOff
// brings it back once none of its switches is still on. Its moves run in real time, so that the first one
// can play in the level cinematic (useCinematic) while the level is held still.
#include <vector>

#include "game/level_objects/base_moving_platform.h"

namespace GamePlay::Switches {
class BaseSwitch;
}

namespace GamePlay {

class TriggerPlatform : public BaseMovingPlatform {
public:
    // The switches asked before going back: while any of them is on, the platform stays out.
    std::vector<Engine::Ref<Switches::BaseSwitch>> switches;
    // Show the next move in the level cinematic; cleared once used.
    bool useCinematic = false;

    void SwitchOn(Engine::GameObject* target);
    void SwitchOff(Engine::GameObject* target);
    bool isOn() const { return _isOn; }

    std::string TypeName() const override { return "TriggerPlatform"; }

private:
    // Out (forward) or back along the track, in the cinematic when one is still due.
    void Go(bool out);

    bool _isOn = false;
};

}  // namespace GamePlay
