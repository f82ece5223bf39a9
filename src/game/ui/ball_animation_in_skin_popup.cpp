/*
 * Chains a one-shot jump into a looping idle on the same track through the completion of the base
 * class's PlayAnim.
 */
#include "game/ui/ball_animation_in_skin_popup.h"

namespace UIController {

void BallAnimationInSkinPopup::Play() {
    Engine::Ref<BallAnimationInSkinPopup> self = SelfRef<BallAnimationInSkinPopup>();
    SkeletonGraphicController::PlayAnim(animJump, 0, false, [self] {
        // The ball may be gone when the jump ends, so it is looked up again; animIdle is read only
        // then, so a name changed during the jump is the one played.
        if (BallAnimationInSkinPopup* ball = self.Get()) ball->PlayAnim(ball->animIdle, 0);
    });
}

void BallAnimationInSkinPopup::PlayAnim(const std::string& anim, int trackIndex) {
    SkeletonGraphicController::PlayAnim(anim, trackIndex, true);
}

}  // namespace UIController

TWINROLL_COMPONENT(UIController::BallAnimationInSkinPopup, "BallAnimationInSkinPopup") {
    using UIController::BallAnimationInSkinPopup;
    BallAnimationInSkinPopup::RegisterFields(r);
    r.Field("animJump", &BallAnimationInSkinPopup::animJump)
        .Field("animIdle", &BallAnimationInSkinPopup::animIdle)
        .Method("Play", &BallAnimationInSkinPopup::Play);
}
