/*
 * Supplies a box outline to the collider, which rebuilds its fixtures when the size or edge radius
 * really changes.
 */
#include "engine/physics/box_collider2d.h"

#include <cmath>

#include "engine/physics/shape_builder.h"

namespace Engine {

void BoxCollider2D::SetSize(Vec2 size) {
    size = {std::fabs(size.x), std::fabs(size.y)};
    if (size == _size) return;
    _size = size;
    ShapeChanged();
}

void BoxCollider2D::SetEdgeRadius(float radius) {
    radius = std::fabs(radius);
    if (radius == _edgeRadius) return;
    _edgeRadius = radius;
    ShapeChanged();
}

void BoxCollider2D::CreateShapes(const Affine2D& toFrame, ShapeList& out) const {
    Vec2 h = _size * 0.5f, o = offset();
    // Each corner is transformed on its own, so rotation and uneven scale carry over.
    std::vector<Vec2> corners{toFrame.Apply({o.x - h.x, o.y - h.y}), toFrame.Apply({o.x + h.x, o.y - h.y}),
                              toFrame.Apply({o.x + h.x, o.y + h.y}), toFrame.Apply({o.x - h.x, o.y + h.y})};
    // The radius is a single number, so it takes the larger scale.
    ShapeBuilder::AddConvex(corners, _edgeRadius * MaxScale(toFrame), out);
}

}  // namespace Engine
