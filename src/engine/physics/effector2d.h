#pragma once
// Effector2D: the base of force areas. An effector acts on the dynamic bodies whose (non-trigger) colliders
// overlap the trigger colliders of its object that are marked usedByEffector, once every fixed step.
#include <vector>

#include "engine/core/component.h"
#include "engine/physics/layer_mask.h"

class b2Body;
class b2Fixture;

namespace Engine {

class PhysicsWorld;

class Effector2D : public Component {
public:
    ~Effector2D() override;

    // When set, only colliders on these layers are affected.
    bool useColliderMask = false;
    LayerMask colliderMask = LayerMask::Everything();

    void OnEnable() override;
    void OnDisable() override;

protected:
    struct Overlap {
        b2Body* body;
        std::vector<b2Fixture*> fixtures;  // the body's fixtures inside the area
    };
    // Applies this step's forces.
    virtual void Apply(const std::vector<Overlap>& overlaps) = 0;

private:
    friend class PhysicsWorld;
    void Step();
    void LeaveWorld();
    PhysicsWorld* _world = nullptr;
};

}  // namespace Engine
