/*
 * Keeps each part of the ball moving without a per-frame update: the completion of one animation
 * starts the next on the same track. The list, index and count of a loop travel inside that
 * completion rather than in fields, so the three parts never wait for each other. Only defaultLoop
 * is read afresh at each completion.
 */
#include "game/ui/ball_animation_menu.h"

#include "engine/core/random.h"

namespace UIController {

int BallAnimationMenu::RandomIndex(const std::vector<std::string>& anims) {
    // The upper bound is exclusive, so three names give 0 to 2. The list must not be empty:
    // PlayRandomState tests for that, and LoopPartAnim returns before it could redraw from an
    // empty one.
    return Engine::Random::Range(0, static_cast<int>(anims.size()));
}

void BallAnimationMenu::ApplySkin(const std::string& skin) { InitSkin(skin); }

void BallAnimationMenu::PlayRandomState() {
    if (!bodies.empty()) LoopPartAnim(bodies, 0, RandomIndex(bodies), countLoopBody);
    if (!eyes.empty()) LoopPartAnim(eyes, 1, RandomIndex(eyes), countLoopEye);
    if (!mouths.empty()) LoopPartAnim(mouths, 2, RandomIndex(mouths), countLoopMouth);
}

void BallAnimationMenu::LoopPartAnim(const std::vector<std::string>& anims, int trackIndex, int index,
                                     int countLoop) {
    if (anims.empty() || index < 0 || index >= static_cast<int>(anims.size())) return;
    // The list is copied into the completion: the configured arrays may change while a part loops.
    Engine::Ref<BallAnimationMenu> self = SelfRef<BallAnimationMenu>();
    PlayAnim(anims[index], trackIndex, false, [self, anims, trackIndex, index, countLoop] {
        BallAnimationMenu* ball = self.Get();
        if (!ball) return;
        // With defaultLoop 3 and a start of 0 the animation plays at counts 0, 1 and 2, then a new
        // one is drawn. A start of 2 plays it once before the draw.
        const int count = countLoop + 1;
        if (count < ball->defaultLoop) {
            ball->LoopPartAnim(anims, trackIndex, index, count);
        } else {
            ball->LoopPartAnim(anims, trackIndex, RandomIndex(anims), 0);
        }
    });
}

void BallAnimationMenu::PlayWin() {
    // The position in the list is the track number. With two win animations, tracks 0 and 1 are
    // replaced and track 2 is not touched.
    for (size_t i = 0; i < winAnims.size(); ++i) PlayAnim(winAnims[i], static_cast<int>(i), true);
}

}  // namespace UIController

TWINROLL_COMPONENT(UIController::BallAnimationMenu, "BallAnimationMenu") {
    using UIController::BallAnimationMenu;
    BallAnimationMenu::RegisterFields(r);
    r.Field("defaultLoop", &BallAnimationMenu::defaultLoop)
        .Field("winAnims", &BallAnimationMenu::winAnims)
        .Field("bodies", &BallAnimationMenu::bodies)
        .Field("eyes", &BallAnimationMenu::eyes)
        .Field("mouths", &BallAnimationMenu::mouths)
        .Field("specialAnim", &BallAnimationMenu::specialAnim)
        .Field("defaultAnim", &BallAnimationMenu::defaultAnim)
        .Field("countLoopBody", &BallAnimationMenu::countLoopBody)
        .Field("countLoopEye", &BallAnimationMenu::countLoopEye)
        .Field("countLoopMouth", &BallAnimationMenu::countLoopMouth)
        .Method("PlayRandomState", &BallAnimationMenu::PlayRandomState)
        .Method("PlayWin", &BallAnimationMenu::PlayWin)
        .Method("ApplySkin", &BallAnimationMenu::ApplySkin);
}
