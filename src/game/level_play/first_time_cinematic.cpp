#include "game/level_play/first_time_cinematic.h"

#include <spdlog/spdlog.h>

#include "engine/core/game_object.h"
#include "game/level_play/cinematic_view.h"
#include "game/level_play/game_play_controller.h"

namespace GamePlay {

void FirstTimeCinematic::Show(Engine::GameObject* source) {
    CinematicView* view = CinematicView::Instance();
    if (_shown || !view || !target) {
        if (!_shown && (!view || !target)) {
            spdlog::warn("FirstTimeCinematic on '{}': {}; the switch acts without it", gameObject().name,
                         view ? "no target" : "no CinematicView in the level");
        }
        _shown = true;
        then.Invoke(source);
        return;
    }
    _shown = true;
    Engine::Ref<FirstTimeCinematic> self = SelfRef<FirstTimeCinematic>();
    Engine::Ref<Engine::GameObject> from = source ? source->SelfRef() : Engine::Ref<Engine::GameObject>();
    // The balls stand still while the camera is away; the level goes on once it is back.
    view->StartCinematic(
        target.Get(),
        [] {
            if (auto* controller = GamePlayController::Instance()) controller->PauseForCinematic(true);
        },
        [self, from] {
            // Started now, the movement runs in real time while the level is paused, in front of the camera.
            if (FirstTimeCinematic* shown = self.Get()) shown->then.Invoke(from.Get());
            if (auto* cinematic = CinematicView::Instance()) cinematic->JumpNext();
        },
        [] {
            if (auto* controller = GamePlayController::Instance()) controller->PauseForCinematic(false);
        });
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::FirstTimeCinematic, "FirstTimeCinematic") {
    using GamePlay::FirstTimeCinematic;
    r.Field("target", &FirstTimeCinematic::target)
        .Field("then", &FirstTimeCinematic::then)
        .Method("Show", &FirstTimeCinematic::Show);
}
