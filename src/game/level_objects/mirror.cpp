/*
 * Reflects a direction about the object's up axis.
 */
#include "game/level_objects/mirror.h"

#include "engine/core/game_object.h"

namespace GamePlay {

Engine::Vec2 Mirror::Reflex(Engine::Vec2 inputDirection) const {
    const Engine::Vec2 n = transform().up();
    const float along = inputDirection.x * n.x + inputDirection.y * n.y;
    // With n = (0, 1), the input (1, -1) has along = -1 and becomes (1, 1); n = (0, -1) gives the
    // same.
    return inputDirection - n * (2 * along);
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::Mirror, "Mirror") {}
