#include "game/characters/follower.h"

#include "engine/core/game_object.h"
#include "game/characters/character_movement.h"

namespace GamePlay::Characters {

void Follower::LateUpdate() {
    // The ball's movement is required in content and lives as long as the ball this follower is part of.
    switch (target->moveDirection) {
        case MoveDirection::Left: transform().SetLocalScale({-1, 1, 1}); break;
        case MoveDirection::Right: transform().SetLocalScale({1, 1, 1}); break;
        case MoveDirection::None: break;  // keep facing the last way
    }
    transform().SetRotation(0);
}

}  // namespace GamePlay::Characters

TWINROLL_COMPONENT(GamePlay::Characters::Follower, "Follower") {
    r.Field("target", &GamePlay::Characters::Follower::target, {.required = true});
}
