#pragma once
// BoxCollider2D: a box of `size` centred on `offset` (object space), with corners rounded by `edgeRadius`
// (which grows the box by that much on every side).
#include "engine/physics/collider2d.h"

namespace Engine {

class BoxCollider2D : public Collider2D {
public:
    Vec2 size() const { return _size; }
    void SetSize(Vec2 size);
    float edgeRadius() const { return _edgeRadius; }
    void SetEdgeRadius(float radius);

protected:
    void CreateShapes(const Affine2D& toFrame, ShapeList& out) const override;

private:
    Vec2 _size{1, 1};
    float _edgeRadius = 0;
};

}  // namespace Engine
