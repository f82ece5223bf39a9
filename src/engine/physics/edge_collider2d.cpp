#include "engine/physics/edge_collider2d.h"

#include "engine/physics/shape_builder.h"

namespace Engine {

EdgeCollider2D::EdgeCollider2D() : _points{{-0.5f, 0.0f}, {0.5f, 0.0f}} {}

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
    if (points == _points) return;
    _points = std::move(points);
    ShapeChanged();
}

void EdgeCollider2D::CreateShapes(const Affine2D& toFrame, ShapeList& out) const {
    std::vector<Vec2> mapped;
    mapped.reserve(_points.size());
    for (Vec2 p : _points) mapped.push_back(toFrame.Apply(p + offset()));
    ShapeBuilder::AddPolyline(mapped, out);
}

}  // namespace Engine
