#pragma once
// Saw: a spinning saw blade that hurts any ball its trigger relay lets through.
#include "game/level_objects/damage_object.h"

namespace GamePlay {

class Saw : public DamageObject {
public:
    void TriggerEnter(const std::string& triggerTag, Engine::GameObject* triggerObject);
};

}  // namespace GamePlay
