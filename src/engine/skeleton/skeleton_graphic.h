#pragma once
// SkeletonGraphic: the ball figure on a UI canvas (menu balls, skin previews). Same skins, animations and
// rebuild rules as SkeletonAnimation; the UI element that hosts it calls Draw with its rectangle in screen
// pixels, and the figure stands on the rectangle's lower edge, filling most of its width.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton_figure.h"
#include "engine/skeleton/skeleton_painter.h"

namespace Engine {

class Renderer;

class SkeletonGraphic : public Component, public SkeletonFigure {
public:
    bool startingLoop = false;
    // Popups of a paused level run on real time; so can their figures.
    bool unscaledTime = false;
    Color color = Color::White();  // tint (fades with its canvas)
    bool shadow = true;

    void Update() override;

    // Draws the current pose into `rect`, given in the renderer's current space: output pixels with y down
    // (the default), or a canvas element's own y-up units when yUp is set (rect.y is then its lower edge).
    void Draw(Renderer& renderer, Rect rect, bool yUp = false);
    // The body radius and centre Draw uses for a rectangle (layout, hit tests, tests).
    static float BodyRadiusFor(Rect rect);
    static Vec2 BodyCentreFor(Rect rect, bool yUp = false);

protected:
    bool StartingLoop() const override { return startingLoop; }
};

}  // namespace Engine
