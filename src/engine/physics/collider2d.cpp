/*
 * Keeps a collider's Box2D fixtures in step with its object. Enabling it joins the current world
 * and attaches it to the nearest rigidbody up the hierarchy, or to a static body of its own, and
 * the fixtures are built in that body's frame. SyncFromTransform later follows layer, parent and
 * transform changes, and rebuilds only when the shape's place in that frame has changed. Shape
 * setters go through ShapeChanged, which does nothing outside a world.
 */
#include "engine/physics/collider2d.h"

#include <atomic>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"

namespace Engine {
namespace {

uint64_t NextColliderId() {
    static uint64_t next = 0;
    return ++next;
}

// The tolerance is absolute up to 1 and relative above it: at 200, a difference of 0.002 still
// counts as equal, so rounding noise does not cause rebuilds.
bool NearFrame(const Affine2D& m, const Affine2D& n) {
    auto near = [](float a, float b) { return std::fabs(a - b) <= 1e-5f * std::max(1.0f, std::fabs(a)); };
    return near(m.a, n.a) && near(m.b, n.b) && near(m.c, n.c) && near(m.d, n.d) && near(m.tx, n.tx) &&
           near(m.ty, n.ty);
}

void WakeTouching(b2Body* body) {
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) e->other->SetAwake(true);
}

// Until the first point sets `any`, lo and hi hold nothing usable, so that point replaces them
// instead of being merged.
void Extend(Vec2 p, float r, Vec2& lo, Vec2& hi, bool& any) {
    Vec2 a{p.x - r, p.y - r}, b{p.x + r, p.y + r};
    if (!any) {
        lo = a;
        hi = b;
        any = true;
        return;
    }
    lo = {std::min(lo.x, a.x), std::min(lo.y, a.y)};
    hi = {std::max(hi.x, b.x), std::max(hi.y, b.y)};
}

}  // namespace

Collider2D::Collider2D() : _id(NextColliderId()) {}

Collider2D::~Collider2D() {
    if (_world) LeaveWorld();
}

void Collider2D::OnEnable() { JoinWorld(); }
void Collider2D::OnDisable() { LeaveWorld(); }

// Measures the lengths of the transformed x and y axes, which rotation leaves alone: scale (2, 3)
// gives 3 at any angle.
float Collider2D::MaxScale(const Affine2D& m) {
    return std::max(std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d));
}

bool Collider2D::IsLive() const {
    if (IsDestroyed() || !enabled()) return false;
    for (const GameObject* o = &gameObject(); o; o = o->parent()) {
        if (!o->activeSelf() || o->IsDestroyed()) return false;
    }
    return true;
}

// Starts at the collider's own object, so the nearest body wins. It compares against _world, which
// must therefore be set first; null means the collider needs its own static body.
Rigidbody2D* Collider2D::FindBody() const {
    for (const GameObject* o = &gameObject(); o; o = o->parent()) {
        for (Rigidbody2D* rb : o->GetComponents<Rigidbody2D>()) {
            if (rb->_world == _world && rb->inWorld()) return rb;
        }
    }
    return nullptr;
}

void Collider2D::JoinWorld() {
    if (_world) return;
    _world = &PhysicsWorld::Current();
    _world->Add(this);
    _layer = gameObject().layer;
    _syncedVersion = transform().version();
    AttachTo(FindBody());
}

void Collider2D::LeaveWorld() {
    if (!_world) return;
    // Fixtures go first, while their body still exists: destroying a Box2D body frees its fixtures
    // and would leave _fixtures dangling. _world is cleared last because the steps between use it.
    DestroyFixtures();
    if (_attached) {
        _attached->DetachCollider(this);
        _attached->ApplyMass();
        _attached = nullptr;
    }
    if (_ownBody) {
        _world->box2d().DestroyBody(_ownBody);
        _ownBody = nullptr;
    }
    _world->Remove(this);
    _world = nullptr;
}

b2Body* Collider2D::targetBody() const { return _attached ? _attached->body() : _ownBody; }

void Collider2D::AttachTo(Rigidbody2D* body) {
    // The old fixtures belong to the previous body, so they must go before targetBody() changes.
    DestroyFixtures();
    if (_attached && _attached != body) {
        _attached->DetachCollider(this);
        _attached->ApplyMass();
    }
    _attached = body;
    if (body) {
        if (_ownBody) {
            _world->box2d().DestroyBody(_ownBody);
            _ownBody = nullptr;
        }
        body->AttachCollider(this);
    } else if (!_ownBody) {
        // This body carries only position and angle; scale reaches the shapes through FrameMatrix.
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = ToB2(transform().position().xy());
        def.angle = transform().rotation() * DEG2RAD;
        _ownBody = _world->box2d().CreateBody(&def);
    }
    BuildFixtures();
    if (body) body->ApplyMass();
}

Affine2D Collider2D::FrameMatrix() const {
    const Transform& frame = _attached ? _attached->transform() : transform();
    // Box2D bodies have no scale, so the pose leaves it out and the result keeps it. For a body at
    // (5, 0) and a collider at (7, 0), both unrotated, the translation is (2, 0).
    Affine2D pose = Affine2D::TRS(frame.position().xy(), frame.rotation(), {1, 1});
    return pose.Inverse() * transform().WorldMatrix();
}

void Collider2D::BuildFixtures() {
    b2Body* body = targetBody();
    if (!body) return;
    // Kept so SyncFromTransform can tell whether the shapes are out of date.
    _builtFrame = FrameMatrix();
    ShapeList shapes;
    CreateShapes(_builtFrame, shapes);
    b2FixtureDef def;
    def.friction = _material.friction;
    def.restitution = _material.bounciness;
    def.isSensor = _isTrigger;
    // Triggers add no mass; solid shapes share it by area (the body rescales to its configured mass).
    def.density = _isTrigger ? 0.0f : 1.0f;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    auto add = [&](const b2Shape& shape) {
        def.shape = &shape;
        // CreateFixture clones the shape, so the local list may go out of scope afterwards.
        _fixtures.push_back(body->CreateFixture(&def));
    };
    for (auto& s : shapes.circles) add(s);
    for (auto& s : shapes.polygons) add(s);
    for (auto& s : shapes.edges) add(s);
    if (body->GetType() == b2_staticBody && !_fixtures.empty()) PhysicsWorld::WakeBodiesNear(body);
}

void Collider2D::DestroyFixtures() {
    if (_fixtures.empty()) return;
    b2Body* body = _fixtures.front()->GetBody();
    // Whatever rested on these shapes must notice they are gone.
    WakeTouching(body);
    for (b2Fixture* f : _fixtures) body->DestroyFixture(f);
    _fixtures.clear();
}

void Collider2D::ShapeChanged() {
    if (!_world) return;
    DestroyFixtures();
    BuildFixtures();
    // Mass is shared out by fixture area, so it must be applied again after a rebuild.
    if (_attached) _attached->ApplyMass();
}

void Collider2D::SyncFromTransform() {
    int layer = gameObject().layer;
    // Handled before the version check, whose early return would skip a layer change made without
    // a transform change.
    if (layer != _layer) {
        _layer = layer;
        for (b2Fixture* f : _fixtures) f->Refilter();
    }
    uint64_t version = transform().version();
    if (version == _syncedVersion && (_attached || _ownBody)) return;
    _syncedVersion = version;
    Rigidbody2D* wanted = FindBody();
    // The second test covers a collider left with neither a rigidbody nor a static body.
    if (wanted != _attached || (!wanted && !_ownBody)) {
        AttachTo(wanted);  // reparented onto or off a body
        return;
    }
    if (_ownBody) {
        Vec2 p = transform().position().xy();
        float angle = transform().rotation() * DEG2RAD;
        const b2Transform& xf = _ownBody->GetTransform();
        // Box2D reports angles within half a turn either way, so the wanted angle is wrapped to
        // match: 270 degrees becomes about -1.57 radians.
        if (std::fabs(xf.p.x - p.x) > 1e-5f || std::fabs(xf.p.y - p.y) > 1e-5f ||
            std::fabs(xf.q.GetAngle() - std::remainder(angle, 2 * PI)) > 1e-5f) {
            // Wakes what touched the old place before the move, then what is near the new one.
            WakeTouching(_ownBody);
            _ownBody->SetTransform(ToB2(p), angle);
            PhysicsWorld::WakeBodiesNear(_ownBody);
        }
    }
    // When body and collider move together this matrix stays the same, so only scale or relative
    // movement causes a rebuild.
    if (!NearFrame(FrameMatrix(), _builtFrame)) ShapeChanged();
}

void Collider2D::SetIsTrigger(bool trigger) {
    if (trigger == _isTrigger) return;
    _isTrigger = trigger;
    // Both the sensor flag and the density depend on this, and BuildFixtures sets them.
    ShapeChanged();
}

void Collider2D::SetOffset(Vec2 offset) {
    if (offset == _offset) return;
    _offset = offset;
    ShapeChanged();
}

void Collider2D::SetSharedMaterial(PhysicsMaterial2D material) {
    if (material == _material) return;
    _material = material;
    // Updates the fixtures in place, so contacts in progress survive.
    for (b2Fixture* f : _fixtures) {
        f->SetFriction(material.friction);
        f->SetRestitution(material.bounciness);
    }
    // Contacts mix the two materials when they start; refresh the ones in progress.
    if (!_fixtures.empty()) {
        for (b2ContactEdge* e = _fixtures.front()->GetBody()->GetContactList(); e; e = e->next) {
            e->contact->ResetFriction();
            e->contact->ResetRestitution();
        }
    }
}

void Collider2D::SetFriction(float friction) {
    PhysicsMaterial2D m = _material;
    m.friction = friction;
    SetSharedMaterial(m);
}

void Collider2D::SetBounciness(float bounciness) {
    PhysicsMaterial2D m = _material;
    m.bounciness = bounciness;
    SetSharedMaterial(m);
}

Bounds2D Collider2D::bounds() const {
    if (!isActiveAndEnabled()) return {};
    ShapeList shapes;
    // Uses fresh shapes in world space rather than the fixtures, so a transform change not yet
    // synced is included.
    CreateShapes(transform().WorldMatrix(), shapes);
    Vec2 lo, hi;
    bool any = false;
    for (auto& c : shapes.circles) Extend(FromB2(c.m_p), c.m_radius, lo, hi, any);
    for (auto& p : shapes.polygons) {
        // The default polygon skin is Box2D's, not part of the shape; a rounded box's radius is.
        float r = p.m_radius > b2_polygonRadius * 1.01f ? p.m_radius : 0.0f;
        for (int i = 0; i < p.m_count; ++i) Extend(FromB2(p.m_vertices[i]), r, lo, hi, any);
    }
    for (auto& e : shapes.edges) {
        Extend(FromB2(e.m_vertex1), 0, lo, hi, any);
        Extend(FromB2(e.m_vertex2), 0, lo, hi, any);
    }
    if (!any) return {transform().position().xy(), {}};
    return Bounds2D::FromMinMax(lo, hi);
}

bool Collider2D::IsTouching(const Collider2D& other) const {
    if (!_world || other._world != _world) return false;
    return _world->contacts().AreTouching(*this, other);
}

bool Collider2D::IsTouchingLayers(LayerMask mask) const {
    // The contact list belongs to the whole body, which may carry other colliders, so contacts
    // without this one are skipped below.
    if (_fixtures.empty()) return false;
    for (b2ContactEdge* e = _fixtures.front()->GetBody()->GetContactList(); e; e = e->next) {
        b2Contact* contact = e->contact;
        // A contact exists once bounding boxes overlap; this asks whether the shapes themselves
        // meet.
        if (!contact->IsTouching()) continue;
        Collider2D* a = PhysicsWorld::ColliderOf(contact->GetFixtureA());
        Collider2D* b = PhysicsWorld::ColliderOf(contact->GetFixtureB());
        const Collider2D* other = a == this ? b : b == this ? a : nullptr;
        if (other && mask.Contains(other->gameObject().layer)) return true;
    }
    return false;
}

// Tests the fixtures as last synced, so without any the answer is false; edge shapes contain no
// points.
bool Collider2D::OverlapPoint(Vec2 point) const {
    for (b2Fixture* f : _fixtures) {
        if (f->TestPoint(ToB2(point))) return true;
    }
    return false;
}

}  // namespace Engine
