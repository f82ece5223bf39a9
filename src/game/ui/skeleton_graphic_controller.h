#pragma once
// SkeletonGraphicController: the base of the ball figures on UI screens. It plays an animation on a track of
// the figure's UI skeleton and reports when that entry completes, and dresses the figure in a skin.
#include <functional>
#include <string>

#include "engine/content/component_registry.h"
#include "engine/core/ref.h"
#include "engine/skeleton/skeleton_graphic.h"
#include "engine/ui/ui_behaviour.h"


namespace UIController {

class SkeletonGraphicController : public Engine::UIBehaviour {
public:
    using Action = std::function<void()>;

    // The figure; the SkeletonGraphic on this element when not configured.
    Engine::Ref<Engine::SkeletonGraphic> skeleton;

    // Sets animName on trackIndex; complete (may be empty) runs whenever that entry completes: once for an
    // animation played once, at the end of every loop for a looping one, never once it was replaced.
    void PlayAnim(const std::string& animName, int trackIndex, bool isLoop, Action complete = {});
    // Puts on skinName and rebuilds the figure (which drops the animations it was playing).
    void InitSkin(const std::string& skinName);

    std::string TypeName() const override { return "SkeletonGraphicController"; }

    template <class T>
    static void RegisterFields(Engine::TypeBuilder<T>& r) {
        r.Field("skeleton", &SkeletonGraphicController::skeleton)
            .Method("InitSkin", &SkeletonGraphicController::InitSkin);
    }

protected:
    // The figure, found on first use; null (with a warning once) when there is none.
    Engine::SkeletonGraphic* Skeleton();

private:
    bool _warnedMissing = false;
};

}  // namespace UIController
