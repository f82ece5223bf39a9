#pragma once
// CircleCollider2D: a circle of `radius` around `offset` (object space); scaled by the larger axis scale.
#include "engine/physics/collider2d.h"

namespace Engine {

class CircleCollider2D : public Collider2D {
public:
    float radius() const { return _radius; }
    void SetRadius(float radius);

protected:
    void CreateShapes(const Affine2D& toFrame, ShapeList& out) const override;

private:
    float _radius = 0.5f;
};

}  // namespace Engine
