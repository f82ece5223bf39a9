#pragma once
// AreaEffector2D: pushes every body in its area with a force in a set direction (relative to the object's
// rotation unless useGlobalAngle), plus drag while inside.
#include "engine/core/math.h"
#include "engine/physics/effector2d.h"

namespace Engine {

class AreaEffector2D : public Effector2D {
public:
    float forceAngle = 0;       // degrees
    float forceMagnitude = 0;
    float forceVariation = 0;   // random +- added to the magnitude each step
    float drag = 0;             // per second
    float angularDrag = 0;
    bool useGlobalAngle = false;

    Vec2 ForceDirection() const;

protected:
    void Apply(const std::vector<Overlap>& overlaps) override;
};

}  // namespace Engine
