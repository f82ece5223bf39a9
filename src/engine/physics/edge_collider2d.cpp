/*
 * Starts as a level line one unit long, centred on the origin, and builds its shapes as one
 * polyline.
 */
#include "engine/physics/edge_collider2d.h"

#include "engine/physics/shape_builder.h"

namespace Engine {

EdgeCollider2D::EdgeCollider2D() : PointListCollider2D({{-0.5f, 0.0f}, {0.5f, 0.0f}}) {}

void EdgeCollider2D::CreateShapes(const Affine2D& toFrame, ShapeList& out) const {
    ShapeBuilder::AddPolyline(MappedPoints(toFrame), out);
}

}  // namespace Engine
