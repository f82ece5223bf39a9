#pragma once
// EdgeCollider2D: an open polyline (object space, plus offset) that collides on both sides; for thin
// ground lines and slopes.
#include "engine/physics/point_list_collider2d.h"

namespace Engine {

class EdgeCollider2D : public PointListCollider2D {
public:
    EdgeCollider2D();

protected:
    void CreateShapes(const Affine2D& toFrame, ShapeList& out) const override;
};

}  // namespace Engine
