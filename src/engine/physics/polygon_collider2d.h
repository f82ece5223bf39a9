#pragma once
// PolygonCollider2D: a closed outline (object space, plus offset). Concave outlines and outlines with more
// than eight points are split into triangles.
#include <vector>

#include "engine/physics/collider2d.h"

namespace Engine {

class PolygonCollider2D : public Collider2D {
public:
    PolygonCollider2D();
    const std::vector<Vec2>& points() const { return _points; }
    void SetPoints(std::vector<Vec2> points);

protected:
    void CreateShapes(const Affine2D& toFrame, ShapeList& out) const override;

private:
    std::vector<Vec2> _points;
};

}  // namespace Engine
