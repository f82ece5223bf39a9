#pragma once
// PointListCollider2D: the shared part of the colliders shaped by a list of points in object space (plus
// offset): the points themselves, and their mapping into the body's frame.
#include <vector>

#include "engine/physics/collider2d.h"

namespace Engine {

class PointListCollider2D : public Collider2D {
public:
    const std::vector<Vec2>& points() const { return _points; }
    void SetPoints(std::vector<Vec2> points);

protected:
    explicit PointListCollider2D(std::vector<Vec2> points) : _points(std::move(points)) {}
    // The points, offset and mapped into the frame the shapes are built in.
    std::vector<Vec2> MappedPoints(const Affine2D& toFrame) const;

private:
    std::vector<Vec2> _points;
};

}  // namespace Engine
