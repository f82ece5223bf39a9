#include "game/level_play/first_time_cinematic.h"

#include <spdlog/spdlog.h>

#include "engine/core/game_object.h"
#include "game/level_play/cinematic_view.h"
#include "game/level_play/game_play_controller.h"

namespace GamePlay {

void FirstTimeCinematic::Show() {
    if (_shown) return;
    CinematicView* view = CinematicView::Instance();
    if (!view || !target) {
        spdlog::warn("FirstTimeCinematic on '{}': {} nothing is shown", gameObject().name,
                     view ? "no target," : "no CinematicView in the level,");
        return;
    }
    _shown = true;
    // The ball stands still while the camera is away; the level goes on once it is back.
    view->StartCinematic(
        target.Get(),
        [] {
            if (auto* controller = GamePlayController::Instance()) controller->PauseForCinematic(true);
        },
        [] {
            if (auto* cinematic = CinematicView::Instance()) cinematic->JumpNext();
        },
        [] {
            if (auto* controller = GamePlayController::Instance()) controller->PauseForCinematic(false);
        });
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::FirstTimeCinematic, "FirstTimeCinematic") {
    using GamePlay::FirstTimeCinematic;
    r.Field("target", &FirstTimeCinematic::target).Method("Show", &FirstTimeCinematic::Show);
}
