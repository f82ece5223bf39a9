#pragma once
// PhysicsWorld: the Box2D world behind the active scene and the bookkeeping that ties it to the scene's
// objects. Before each step it pushes transforms moved by game code into their bodies (teleporting them,
// or for kinematic bodies giving them the velocity that gets them there in one step); after the step it
// writes body poses back to the transforms and delivers the contact reports. Engine-internal: game code
// talks to Physics2D and the components.
#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/registration_list.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_types.h"

namespace Engine {

class Scene;
class Rigidbody2D;
class Collider2D;
class HingeJoint2D;
class Effector2D;

class PhysicsWorld {
public:
    // The world of the active scene, created on first use. When the active scene changed since the last
    // call, the old world is dropped and whatever physics objects survived the change (persistent objects)
    // move into the new one.
    static PhysicsWorld& Current();
    // The active scene's world if one exists; never creates one.
    static PhysicsWorld* Existing();
    // Drops every world now (tests).
    static void DropAll();

    explicit PhysicsWorld(Scene* scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    b2World& box2d() { return *_world; }
    Scene* scene() const { return _scene; }
    // A static body at the origin, the far end of joints anchored to the world.
    b2Body* groundBody();
    Vec2 gravity() const;
    void SetGravity(Vec2 gravity);

    void Add(Rigidbody2D* body);
    void Remove(Rigidbody2D* body);
    void Add(Collider2D* collider);
    void Remove(Collider2D* collider);
    void Add(HingeJoint2D* joint);
    void Remove(HingeJoint2D* joint);
    void Add(Effector2D* effector);
    void Remove(Effector2D* effector);
    bool empty() const;

    // Re-runs the layer filter on every existing contact (after the collision matrix changed).
    void RefilterAll();
    // One fixed step: transforms in, effectors, Box2D step, poses out, contact reports.
    void Step(float dt);
    // Transforms in, with kinematic bodies teleported rather than driven.
    void SyncTransforms();

    ContactTracker& contacts() { return _contacts; }

    // Queries (see Physics2D).
    std::vector<RaycastHit2D> Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask, bool closestOnly);
    // Sweeps a convex query shape given by world-space vertices (one vertex plus a radius for a circle).
    std::vector<RaycastHit2D> ShapeCast(const std::vector<Vec2>& vertices, float radius, Vec2 direction,
                                        float distance, LayerMask mask, bool closestOnly);
    std::vector<Collider2D*> OverlapShape(const std::vector<Vec2>& vertices, float radius, LayerMask mask,
                                          bool firstOnly);
    std::vector<Collider2D*> OverlapPoint(Vec2 point, LayerMask mask, bool firstOnly);

    static Collider2D* ColliderOf(const b2Fixture* fixture);
    // Wakes the sleeping dynamic bodies whose shapes are near the body's shapes. Box2D only updates a
    // contact when one of its bodies is awake, so a static shape teleported onto (or switched on over) a
    // sleeping body would otherwise go unnoticed until something else woke it.
    static void WakeBodiesNear(b2Body* body);

private:
    class Callbacks;
    void SyncBeforeStep(float dt, double stepEnd, bool teleportOnly);
    void OnFrameEnd();
    static PhysicsWorld* SwitchToActiveScene();
    static void InstallFrameHooks();

    Scene* _scene;
    std::unique_ptr<Callbacks> _callbacks;
    std::unique_ptr<b2World> _world;
    b2Body* _ground = nullptr;
    RegistrationList<Rigidbody2D> _bodies;
    RegistrationList<Collider2D> _colliders;
    RegistrationList<HingeJoint2D> _joints;
    RegistrationList<Effector2D> _effectors;
    ContactTracker _contacts;
    bool _stepping = false;
    // Game time at the end of the last step. Steps run at their own rate inside frames, so this is what
    // kinematic bodies driven by per-frame code extrapolate to.
    double _clock = 0;
    bool _clockValid = false;
};

// Box2D <-> engine conversions.
inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

}  // namespace Engine
