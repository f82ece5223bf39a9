/*
 * Passes a hazard's contact on to the ball: the short DamageTarget fills in addForce as
 * configured, the long one finds the ball's controller and damages it.
 */
#include "game/level_objects/damage_object.h"

#include "engine/core/game_object.h"
#include "game/characters/character_controller.h"

namespace GamePlay {

void DamageObject::DamageTarget(Engine::GameObject* target) { DamageTarget(target, addForce); }

void DamageObject::DamageTarget(Engine::GameObject* target, Engine::Vec2 knockBack) {
    if (!target) return;
    auto* ball = target->GetComponent<Characters::CharacterController>();
    if (!ball) return;
    // The checkpoint can be null here, since water may be registered without one.
    ball->Damage(checkPoint.Get(), knockBack, DAMAGE);
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::DamageObject, "DamageObject") { GamePlay::DamageObject::RegisterFields(r); }
