#pragma once
// EdgeCollider2D: an open polyline (object space, plus offset) that collides on both sides; for thin
// ground lines and slopes.
#include <vector>

#include "engine/physics/collider2d.h"

namespace Engine {

class EdgeCollider2D : public Collider2D {
public:
    EdgeCollider2D();
    const std::vector<Vec2>& points() const { return _points; }
    void SetPoints(std::vector<Vec2> points);

protected:
    void CreateShapes(const Affine2D& toFrame, ShapeList& out) const override;

private:
    std::vector<Vec2> _points;
};

}  // namespace Engine
