#pragma once
// SkeletonPainter: draws the ball figure — body in the skin's colours and pattern, outline, soft shadow and
// gloss, the face, the little arms and the effects — for one pose. It draws in the renderer's current space
// with the body's radius as the unit, the resting body centred on the origin and y pointing up; the
// world and UI hosts set that space up.
#include "engine/core/math.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/skeleton/skeleton_pose.h"

namespace Engine {

class Renderer;

// How the figure sits in the space it is drawn in. The body's shading, shadow and sparkles stay upright
// (light comes from above); pattern, face and arms turn with `rotation` and mirror with `mirrored`, which
// is how a rolling ball and a ball facing left look.
struct FigureFrame {
    float rotation = 0;  // degrees, counter-clockwise
    bool mirrored = false;
    bool shadow = true;
};

class SkeletonPainter {
public:
    static void Draw(Renderer& renderer, const SkeletonSkin& skin, const SkeletonPose& pose,
                     const FigureFrame& frame = {});
    // The box (body radii) every pose is drawn within: arms raised, hops, sparkles and shadow included.
    static Rect LocalBounds();
};

}  // namespace Engine
