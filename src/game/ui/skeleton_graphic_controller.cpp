/*
 * Drives a UI skeleton for its owner: every action first resolves the figure through Skeleton and
 * quietly does nothing when there is none. InitSkin rebuilds the figure, so call it before
 * PlayAnim when both are wanted.
 */
#include "game/ui/skeleton_graphic_controller.h"

#include <spdlog/spdlog.h>

#include "engine/core/game_object.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton_graphic.h"

namespace UIController {

Engine::SkeletonGraphic* SkeletonGraphicController::Skeleton() {
    if (Engine::SkeletonGraphic* s = skeleton.Get()) return s;
    if (auto* s = GetComponent<Engine::SkeletonGraphic>()) {
        // Remembers the component found, so later calls return at the first line.
        skeleton = s->SelfRef<Engine::SkeletonGraphic>();
        return s;
    }
    if (!_warnedMissing) {
        _warnedMissing = true;
        spdlog::warn("{} '{}': no SkeletonGraphic to animate", TypeName(), name());
    }
    return nullptr;
}

void SkeletonGraphicController::PlayAnim(const std::string& animName, int trackIndex, bool isLoop, Action complete) {
    Engine::SkeletonGraphic* s = Skeleton();
    if (!s) return;
    std::shared_ptr<Engine::TrackEntry> entry = s->AnimationState().SetAnimation(trackIndex, animName, isLoop);
    if (!entry || !complete) return;
    // The listener belongs to this one entry, not to the track, so a later animation on the same
    // track does not trigger it.
    entry->complete.AddListener([complete = std::move(complete)](Engine::TrackEntry&) { complete(); });
}

void SkeletonGraphicController::InitSkin(const std::string& skinName) {
    Engine::SkeletonGraphic* s = Skeleton();
    if (!s) return;
    // A rebuild dresses the figure in its initial skin, so that is where the new skin goes.
    s->initialSkinName = skinName;
    s->Rebuild();
}

}  // namespace UIController

TWINROLL_COMPONENT(UIController::SkeletonGraphicController, "SkeletonGraphicController") {
    UIController::SkeletonGraphicController::RegisterFields(r);
}
