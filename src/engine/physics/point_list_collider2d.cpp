/*
 * Keeps a point list and maps it with the offset added before the transform; a list equal to the
 * current one triggers no ShapeChanged.
 */
#include "engine/physics/point_list_collider2d.h"

namespace Engine {

void PointListCollider2D::SetPoints(std::vector<Vec2> points) {
    if (points == _points) return;
    _points = std::move(points);
    ShapeChanged();
}

std::vector<Vec2> PointListCollider2D::MappedPoints(const Affine2D& toFrame) const {
    std::vector<Vec2> mapped;
    mapped.reserve(_points.size());
    for (Vec2 p : _points) mapped.push_back(toFrame.Apply(p + offset()));
    return mapped;
}

}  // namespace Engine
