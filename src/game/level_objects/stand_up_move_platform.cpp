#include "game/level_objects/stand_up_move_platform.h"

#include "engine/core/game_object.h"

namespace GamePlay {

void StandUpMovePlatform::CharacterEnter() {
    StopMove();
    PlaySoundMoving();
    // No completion: the travel loop plays on at the far end while the ball stays aboard.
    Move(false);
}

void StandUpMovePlatform::CharacterExit() {
    StopMove();
    Engine::Ref<StandUpMovePlatform> self = SelfRef<StandUpMovePlatform>();
    ReserveMove(false, [self] {
        if (StandUpMovePlatform* p = self.Get()) p->PlaySoundStop();
    });
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::StandUpMovePlatform, "StandUpMovePlatform") {
    GamePlay::BaseMovingPlatform::RegisterFields(r);
    r.Method("CharacterEnter", &GamePlay::StandUpMovePlatform::CharacterEnter)
        .Method("CharacterExit", &GamePlay::StandUpMovePlatform::CharacterExit);
}
