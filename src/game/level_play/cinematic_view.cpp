/*
 * Drives the camera's cinematic player through a single target. StartCinematic sets up the target
 * and listeners and plays; the camera then holds until JumpNext, after a delay, sends it on. A
 * generation counter ties each delayed step to the cinematic it was asked for.
 */
#include "game/level_play/cinematic_view.h"

#include <spdlog/spdlog.h>

#include "engine/async/awaitables.h"
#include "engine/camera/camera_cinematics.h"
#include "engine/camera/camera_rig_2d.h"
#include "engine/core/game_object.h"
#include "game/level_play/game_play_controller.h"

namespace GamePlay {

Engine::CameraCinematics* CinematicView::Player() {
    // The player is looked up on first need and kept, so a configured one takes precedence over
    // the one beside the rig.
    if (!cinematics) {
        if (Engine::CameraRig2D* rig = GamePlayController::FindCameraRig()) {
            if (auto* player = rig->gameObject().GetComponent<Engine::CameraCinematics>()) {
                cinematics = player->SelfRef<Engine::CameraCinematics>();
            }
        }
    }
    return cinematics.Get();
}

void CinematicView::StartCinematic(Engine::GameObject* target, std::function<void()> start,
                                   std::function<void()> reached, std::function<void()> complete) {
    // Counting up before the checks means that even a request that shows nothing cancels a pending
    // JumpNext. On either early return none of the callbacks run.
    ++_generation;
    Engine::CameraCinematics* player = Player();
    if (!player) {
        spdlog::warn("CinematicView: no cinematic player for the level camera; nothing is shown");
        return;
    }
    if (!target) {
        spdlog::warn("CinematicView: a cinematic without a target is not shown");
        return;
    }
    player->ClearCinematicTargets();
    player->AddCinematicTarget(target, moveTime, Engine::CinematicTarget::HOLD_UNTIL_NEXT, 1, Engine::Ease::Linear);

    // The player outlives a single cinematic, so listeners left from the last one would run again
    // for this one.
    player->onCinematicStarted.RemoveAllListeners();
    player->onCinematicTargetReached.RemoveAllListeners();
    player->onCinematicFinished.RemoveAllListeners();
    if (start) player->onCinematicStarted.AddListener(std::move(start));
    if (reached) player->onCinematicTargetReached.AddListener([reached = std::move(reached)](int) { reached(); });
    if (complete) player->onCinematicFinished.AddListener(std::move(complete));

    player->returnTime = moveBackTime;
    player->Play();
}

// The generation is copied at the call: if JumpNext runs under 3 and a new cinematic makes it 4
// during the wait, the task ends without moving the camera.
void CinematicView::JumpNext() { WaitThenGoOn(_generation).BindTo(*this); }

Engine::Task CinematicView::WaitThenGoOn(unsigned generation) {
    co_await Engine::Delay(waitTime, Engine::TimeMode::Real);
    if (generation != _generation) co_return;  // that cinematic was replaced meanwhile
    if (Engine::CameraCinematics* player = Player()) player->GoToNextTarget();
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::CinematicView, "CinematicView") {
    using GamePlay::CinematicView;
    r.Field("cinematics", &CinematicView::cinematics)
        .Field("moveTime", &CinematicView::moveTime, {.min = 0})
        .Field("waitTime", &CinematicView::waitTime, {.min = 0})
        .Field("moveBackTime", &CinematicView::moveBackTime, {.min = 0})
        .Method("JumpNext", &CinematicView::JumpNext);
}
