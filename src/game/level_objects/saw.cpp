/*
 * Passes what the relay reports to DamageTarget, and exposes the base class's fields as its own.
 */
#include "game/level_objects/saw.h"

namespace GamePlay {

void Saw::TriggerEnter(const std::string&, Engine::GameObject* triggerObject) { DamageTarget(triggerObject); }

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::Saw, "Saw") {
    GamePlay::DamageObject::RegisterFields(r);
    r.Method("TriggerEnter", &GamePlay::Saw::TriggerEnter);
}
