#include "engine/physics/polygon_collider2d.h"

#include "engine/physics/shape_builder.h"

namespace Engine {

// The default outline is a unit square, as a freshly added polygon collider shows.
PolygonCollider2D::PolygonCollider2D() : _points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}} {}

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
    if (points == _points) return;
    _points = std::move(points);
    ShapeChanged();
}

void PolygonCollider2D::CreateShapes(const Affine2D& toFrame, ShapeList& out) const {
    std::vector<Vec2> mapped;
    mapped.reserve(_points.size());
    for (Vec2 p : _points) mapped.push_back(toFrame.Apply(p + offset()));
    ShapeBuilder::AddOutline(mapped, 0, out);
}

}  // namespace Engine
