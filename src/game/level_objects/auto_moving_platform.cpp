/*
 * Runs the platform back and forth by having two methods start each other: the forward trip's
 * completion calls AutoReserveMove, and the return trip's completion calls AutoMove.
 */
#include "game/level_objects/auto_moving_platform.h"

#include "engine/core/game_object.h"

namespace GamePlay {

void AutoMovingPlatform::Start() {
    CurrentPoint = 0;
    AutoMove();
}

void AutoMovingPlatform::AutoMove() {
    // Without a track there is nothing to shuttle along (and calling on would never end).
    if (!hasTrack()) return;
    // AutoMove runs again after every round trip, so the flag keeps the looping sound from being
    // started anew each time.
    if (!_isPlaySound) {
        _isPlaySound = true;
        PlaySoundMoving();
    }
    // The callback holds a reference and checks it, since the platform may be gone when the trip
    // ends.
    Engine::Ref<AutoMovingPlatform> self = SelfRef<AutoMovingPlatform>();
    Move(false, [self] {
        if (AutoMovingPlatform* p = self.Get()) p->AutoReserveMove();
    });
}

void AutoMovingPlatform::AutoReserveMove() {
    if (!hasTrack()) return;
    Engine::Ref<AutoMovingPlatform> self = SelfRef<AutoMovingPlatform>();
    ReserveMove(false, [self] {
        if (AutoMovingPlatform* p = self.Get()) p->AutoMove();
    });
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::AutoMovingPlatform, "AutoMovingPlatform") {
    GamePlay::BaseMovingPlatform::RegisterFields(r);
    r.Method("AutoMove", &GamePlay::AutoMovingPlatform::AutoMove)
        .Method("AutoReserveMove", &GamePlay::AutoMovingPlatform::AutoReserveMove);
}
