#pragma once
// Spike: a row of spikes that hurts any ball its trigger relay lets through.
#include "game/level_objects/damage_object.h"

namespace GamePlay {

class Spike : public DamageObject {
public:
    void TriggerEnter(const std::string& triggerTag, Engine::GameObject* triggerObject);
};

}  // namespace GamePlay
