/*
 * Forwards what the relay reports to DamageTarget, with its settings taken from the base class's
 * fields.
 */
#include "game/level_objects/spike.h"

namespace GamePlay {

void Spike::TriggerEnter(const std::string&, Engine::GameObject* triggerObject) { DamageTarget(triggerObject); }

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::Spike, "Spike") {
    GamePlay::DamageObject::RegisterFields(r);
    r.Method("TriggerEnter", &GamePlay::Spike::TriggerEnter);
}
