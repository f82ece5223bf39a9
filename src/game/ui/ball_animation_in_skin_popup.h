#pragma once
// BallAnimationInSkinPopup: a preview ball of the skin popup: a jump when a skin is picked, then its idle.
#include <string>

#include "game/ui/skeleton_graphic_controller.h"

namespace UIController {

class BallAnimationInSkinPopup : public SkeletonGraphicController {
public:
    std::string animJump;
    std::string animIdle;

    // animJump once on track 0, then animIdle looping there.
    void Play();
    // anim looping on trackIndex.
    void PlayAnim(const std::string& anim, int trackIndex);
    using SkeletonGraphicController::PlayAnim;

    std::string TypeName() const override { return "BallAnimationInSkinPopup"; }
};

}  // namespace UIController
