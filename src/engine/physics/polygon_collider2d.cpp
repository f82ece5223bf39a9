#include "engine/physics/polygon_collider2d.h"

#include "engine/physics/shape_builder.h"

namespace Engine {

// The default outline is a unit square, as a freshly added polygon collider shows.
PolygonCollider2D::PolygonCollider2D()
    : PointListCollider2D({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}) {}

void PolygonCollider2D::CreateShapes(const Affine2D& toFrame, ShapeList& out) const {
    ShapeBuilder::AddOutline(MappedPoints(toFrame), 0, out);
}

}  // namespace Engine
