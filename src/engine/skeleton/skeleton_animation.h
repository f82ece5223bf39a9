#pragma once
// SkeletonAnimation: the ball figure in the world. It wears a skin of its skeleton data, plays animations
// through its AnimationState on the frame's scaled time, and draws the blended pose at its object, one body
// radius `radius` world units. Game code rebuilds it after choosing a skin (initialSkinName + Rebuild), which
// replaces the animation state — listeners of the old state are dropped, so callers subscribe again.
#include <memory>
#include <string>

#include "engine/render/drawable.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton_figure.h"
#include "engine/skeleton/skeleton_painter.h"

namespace Engine {

class SkeletonAnimation : public Drawable, public SkeletonFigure {
public:
    bool loop = true;        // for startingAnimation
    float radius = 0.5f;     // body radius in the object's units
    Vec2 offset{};           // body centre relative to the object
    bool shadow = true;

    void Update() override;
    void Draw(Renderer& renderer, const Camera& camera) override;
    bool WorldBounds(Rect& out) const override;

protected:
    bool StartingLoop() const override { return loop; }

private:
    // The object's placement split into an upright frame (position and size) and the figure's turn.
    Affine2D UprightMatrix(FigureFrame& frame) const;
};

}  // namespace Engine
