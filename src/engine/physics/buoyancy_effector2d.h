#pragma once
// BuoyancyEffector2D: makes its area a fluid. Below the surface (a horizontal line `surfaceLevel` above the
// object's origin, in its local space) a body is pushed up by the weight of the fluid it displaces, is slowed
// by drag in proportion to how much of it is under, and is carried by the flow. The submerged part is
// estimated from each shape's circle or bounding box below the surface.
#include "engine/physics/effector2d.h"

namespace Engine {

class BuoyancyEffector2D : public Effector2D {
public:
    float surfaceLevel = 0;
    float density = 2;        // mass per square metre of the fluid
    float linearDrag = 1;     // per second, at full submersion
    float angularDrag = 1;
    float flowAngle = 0;      // degrees, world space
    float flowMagnitude = 0;  // force at full submersion
    float flowVariation = 0;  // random +- added to the flow magnitude each step

    // World height of the surface.
    float SurfaceY() const;

protected:
    void Apply(const std::vector<Overlap>& overlaps) override;
};

}  // namespace Engine
