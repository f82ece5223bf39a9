#pragma once
// PolygonCollider2D: a closed outline (object space, plus offset). Concave outlines and outlines with more
// than eight points are split into triangles.
#include "engine/physics/point_list_collider2d.h"

namespace Engine {

class PolygonCollider2D : public PointListCollider2D {
public:
    PolygonCollider2D();

protected:
    void CreateShapes(const Affine2D& toFrame, ShapeList& out) const override;
};

}  // namespace Engine
