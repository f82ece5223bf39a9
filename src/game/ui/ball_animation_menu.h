#pragma once
// BallAnimationMenu: one of the two balls of the menu. Its idle is three independent part loops (body on
// track 0, eyes on track 1, mouth on track 2): each part plays a randomly drawn animation defaultLoop times
// in a row, then draws again. PlayWin puts the win animations on the tracks instead.
#include <string>
#include <vector>

#include "game/ui/skeleton_graphic_controller.h"

namespace UIController {

class BallAnimationMenu : public SkeletonGraphicController {
public:
    int defaultLoop = 3;
    std::vector<std::string> winAnims;
    std::vector<std::string> bodies;
    std::vector<std::string> eyes;
    std::vector<std::string> mouths;
    std::string specialAnim;  // kept for the content; the menu ball does not play it
    std::string defaultAnim;  // kept for the content; the menu ball does not play it
    // The count each part's first animation starts at (a start near defaultLoop draws again sooner).
    int countLoopBody = 0;
    int countLoopEye = 0;
    int countLoopMouth = 0;

    void PlayRandomState();
    // Plays anims[index] once on trackIndex; after it, again while the count stays under defaultLoop,
    // otherwise a newly drawn one from count 0.
    void LoopPartAnim(const std::vector<std::string>& anims, int trackIndex, int index, int countLoop);
    // winAnims[i] looping on track i, replacing the idle parts there.
    void PlayWin();
    // Puts on the skin and rebuilds: callers start the idle again afterwards.
    void ApplySkin(const std::string& skin);

    std::string TypeName() const override { return "BallAnimationMenu"; }

private:
    static int RandomIndex(const std::vector<std::string>& anims);
};

}  // namespace UIController
