/*
 * Supplies a circle to the collider; a changed radius rebuilds the fixtures, and a negative one is
 * stored as its absolute value.
 */
#include "engine/physics/circle_collider2d.h"

#include <cmath>

#include "engine/physics/shape_builder.h"

namespace Engine {

void CircleCollider2D::SetRadius(float radius) {
    radius = std::fabs(radius);
    if (radius == _radius) return;
    _radius = radius;
    ShapeChanged();
}

void CircleCollider2D::CreateShapes(const Affine2D& toFrame, ShapeList& out) const {
    ShapeBuilder::AddCircle(toFrame.Apply(offset()), _radius * MaxScale(toFrame), out);
}

}  // namespace Engine
