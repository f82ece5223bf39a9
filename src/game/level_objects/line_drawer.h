#pragma once
// LineDrawer: draws a line through a set of points that may move (a track's posts, a rope's ends), handing
// their world positions to the line renderer every frame.
#include <vector>

#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/line_renderer.h"

namespace GamePlay {

class LineDrawer : public Engine::Component {
public:
    Engine::Ref<Engine::LineRenderer> lineRenderer;
    std::vector<Engine::Ref<Engine::GameObject>> points;

    void Awake() override;
    // After the tweens, so the line is drawn where the points are this frame.
    void LateUpdate() override;
    std::string TypeName() const override { return "LineDrawer"; }

private:
    void Hand();
    std::vector<Engine::Vec3> _pos;
};

}  // namespace GamePlay
