/*
 * Turns the events of several switches into single moves: _isOn drops requests that change
 * nothing, and Go then runs the move either directly or inside the level cinematic. In both cases
 * the moving sound starts with the move and the completion callback stops it. In the cinematic
 * that callback also tells the view to continue, so the camera waits for the platform.
 */
#include "game/level_objects/trigger_platform.h"

#include <spdlog/spdlog.h>

#include "engine/core/game_object.h"
#include "game/level_objects/base_switch.h"
#include "game/level_play/cinematic_view.h"
#include "game/level_play/game_play_controller.h"

namespace GamePlay {

void TriggerPlatform::SwitchOn(Engine::GameObject*) {
    // A second switch turning on while the platform is out must not restart its move.
    if (_isOn) return;
    _isOn = true;
    // Ends a return still in progress before the platform is sent out.
    StopMove();
    Go(true);
}

void TriggerPlatform::SwitchOff(Engine::GameObject*) {
    if (!_isOn) return;
    // With two plates pressed, releasing one finds the other on and returns with _isOn still true;
    // releasing the second passes and brings the platform back. A listed switch must therefore
    // already report off when it sends its own SwitchOff.
    for (const auto& s : switches) {
        if (Switches::BaseSwitch* other = s.Get(); other && other->IsOn()) return;
    }
    _isOn = false;
    StopMove();
    Go(false);
}

void TriggerPlatform::Go(bool out) {
    Engine::Ref<TriggerPlatform> self = SelfRef<TriggerPlatform>();
    CinematicView* view = CinematicView::Instance();
    Engine::GameObject* body = platform.Get();
    // A missing platform also leads to the plain move, because the view is given the platform as
    // its subject.
    if (useCinematic && (!view || !body)) {
        spdlog::warn("TriggerPlatform on '{}': no CinematicView in the level; it moves without the cinematic",
                     gameObject().name);
        useCinematic = false;
    }
    if (!useCinematic) {
        PlaySoundMoving();
        auto arrived = [self] {
            if (TriggerPlatform* p = self.Get()) p->PlaySoundStop();
        };
        if (out) {
            Move(true, arrived);
        } else {
            ReserveMove(true, arrived);
        }
        return;
    }
    // Cleared before the cinematic starts, so a switch event that arrives during it makes a plain
    // move.
    useCinematic = false;
    // The balls stand still while the camera is away; the platform moves in real time in front of it, and
    // play goes on once the camera is back.
    view->StartCinematic(
        body,
        [] {
            // The controller is looked up when the callback runs, since it may have gone since the
            // cinematic was requested.
            if (auto* controller = GamePlayController::Instance()) controller->PauseForCinematic(true);
        },
        [self, out] {
            TriggerPlatform* p = self.Get();
            if (!p) return;
            p->PlaySoundMoving();
            auto arrived = [self] {
                if (TriggerPlatform* platform = self.Get()) platform->PlaySoundStop();
                // Outside the platform check, so the cinematic still continues if the component
                // has gone by the time the move completes.
                if (auto* cinematic = CinematicView::Instance()) cinematic->JumpNext();
            };
            if (out) {
                p->Move(true, arrived);
            } else {
                p->ReserveMove(true, arrived);
            }
        },
        [] {
            if (auto* controller = GamePlayController::Instance()) controller->PauseForCinematic(false);
        });
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::TriggerPlatform, "TriggerPlatform") {
    using GamePlay::TriggerPlatform;
    GamePlay::BaseMovingPlatform::RegisterFields(r);
    r.Field("switches", &TriggerPlatform::switches)
        .Field("useCinematic", &TriggerPlatform::useCinematic)
        .Method("SwitchOn", &TriggerPlatform::SwitchOn)
        .Method("SwitchOff", &TriggerPlatform::SwitchOff);
}
