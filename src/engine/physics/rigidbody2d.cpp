/*
 * Keeps a Box2D body and its object's transform in agreement around a world step. Settings stay in
 * fields and are copied to the body while there is one, so a new body can be built from them after
 * a change of world. Before the step SyncFromTransform carries transform changes into the body, by
 * teleport or by a temporary velocity; afterwards SyncToTransform puts the real velocity back and
 * writes the pose out. Both record the transform version they agreed on, which separates later
 * moves by code from the body's own. For kinematic bodies, frame-end samples supply the rate that
 * steps extrapolate.
 */
#include "engine/physics/rigidbody2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"

namespace Engine {
namespace {

// A kinematic body that code moves further than this in one step is teleported instead of swept: that is
// a jump (a reset, a respawn), not motion anything should ride along with.
constexpr float MAX_FOLLOW_DISTANCE = 5.0f;

b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
        default: return b2_dynamicBody;
    }
}

// The tolerance grows with the coordinates because float spacing does: about 0.0001 near the
// origin, 0.0011 where |x| + |y| is 1000.
bool Near(Vec2 a, Vec2 b) {
    float tolerance = 1e-4f + 1e-6f * std::max(std::fabs(a.x) + std::fabs(a.y), std::fabs(b.x) + std::fabs(b.y));
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

// Signed smallest difference a - b in degrees.
float AngleDelta(float a, float b) {
    // fmod leaves a value strictly between -360 and 360, so one correction is enough: 350 against
    // 10 gives 340, then -20.
    float d = std::fmod(a - b, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

bool NearAngle(float a, float b) { return std::fabs(AngleDelta(a, b)) <= 1e-3f; }

// Must run before the body is destroyed or disabled, because Box2D drops the contacts, and with
// them this list, at that point.
void WakeTouching(b2Body* body) {
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) e->other->SetAwake(true);
}

}  // namespace

// The world and the Box2D user data hold raw pointers to this object, so it must take itself out
// before it goes.
Rigidbody2D::~Rigidbody2D() {
    if (_world) LeaveWorld();
}

void Rigidbody2D::OnEnable() { JoinWorld(); }
void Rigidbody2D::OnDisable() { LeaveWorld(); }

void Rigidbody2D::JoinWorld() {
    // A scene change calls this directly as well as OnEnable, so joining twice must do nothing.
    if (_world) return;
    _world = &PhysicsWorld::Current();
    _world->Add(this);
    _leaving = false;
    CreateBody();
    // Colliders already in the world on this object or below now belong to this body.
    for (Collider2D* c : gameObject().GetComponentsInChildren<Collider2D>(false)) {
        // FindBody decides ownership: a collider further down that answers to another body stays
        // with that one.
        if (c->_world == _world && c->_attached != this && c->FindBody() == this) c->AttachTo(this);
    }
    // Comes after attaching, since the mass data is derived from the fixtures the body has by
    // then.
    ApplyMass();
}

void Rigidbody2D::LeaveWorld() {
    if (!_world) return;
    _leaving = true;
    // Colliders that stay go to the next body up, or become static; the rest wait for their own OnDisable.
    auto colliders = _colliders;
    // Walks a copy because DetachCollider erases from _colliders during the loop.
    for (Collider2D* c : colliders) {
        if (c->IsLive()) {
            c->AttachTo(c->FindBody());
        } else {
            // Fixtures belong to the body, so they are removed while it still exists; destroying
            // the body first would leave the collider with dangling pointers.
            c->DestroyFixtures();
            DetachCollider(c);
            c->_attached = nullptr;
        }
    }
    _colliders.clear();
    if (_body) {
        // Saved so that CreateBody can start the next body with the same motion, for example in
        // the world of a newly loaded scene.
        _velocity = FromB2(_body->GetLinearVelocity());
        _angularVelocity = _body->GetAngularVelocity() * RAD2DEG;
    }
    // DestroyBody reaches the Box2D world through _world, so the pointer is cleared only
    // afterwards.
    DestroyBody();
    _world->Remove(this);
    _world = nullptr;
    _leaving = false;
}

void Rigidbody2D::CreateBody() {
    Transform& t = transform();
    b2BodyDef def;
    def.type = ToB2(_bodyType);
    def.position = Engine::ToB2(t.position().xy());
    def.angle = t.rotation() * DEG2RAD;
    def.linearVelocity = Engine::ToB2(_velocity);
    def.angularVelocity = _angularVelocity * DEG2RAD;
    def.linearDamping = _drag;
    def.angularDamping = _angularDrag;
    def.gravityScale = _gravityScale;
    def.fixedRotation = _freezeRotation;
    def.enabled = _simulated;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    _body = _world->box2d().CreateBody(&def);
    // The body was just built from this pose; recording it keeps the next sync from taking it for
    // a move. Move requests made before the body existed are dropped below.
    RememberTransform();
    _restoreVelocity = _transformDriven = _hasMovePosition = _hasMoveRotation = false;
}

void Rigidbody2D::DestroyBody() {
    if (!_body) return;
    WakeTouching(_body);
    _world->box2d().DestroyBody(_body);
    _body = nullptr;
}

void Rigidbody2D::ApplyMass() {
    if (!_body) return;
    // Starts again from the fixtures' own mass, so repeated calls do not scale a result that was
    // already scaled.
    _body->ResetMassData();
    if (_bodyType != RigidbodyType2D::Dynamic) return;
    b2MassData data;
    _body->GetMassData(&data);
    // Box2D would turn a mass of zero or less into 1, so a tiny positive mass stands in for it.
    float mass = _mass > 0 ? _mass : 1e-4f;
    if (data.mass > 0 && std::isfinite(data.mass)) {
        // Shape areas place the centre and shape the inertia; the configured mass scales both.
        float ratio = mass / data.mass;
        // Box2D gives the inertia about the body origin, but only the part about the centre of
        // mass scales by shape. With mass 2, centre (1, 0) and inertia 2.5, the centre term is 2
        // and 0.5 remains; a configured mass of 4 doubles that to 1, and adding 4 * 1 back gives
        // 5. The clamp at zero keeps rounding from producing a negative inertia.
        float centerTerm = data.mass * b2Dot(data.center, data.center);
        float inertiaAboutCenter = std::max(0.0f, data.I - centerTerm) * ratio;
        data.I = inertiaAboutCenter + mass * b2Dot(data.center, data.center);
        data.mass = mass;
    } else {
        // No solid shape (only triggers or edges): a point mass at the origin that does not turn.
        data.mass = mass;
        data.center.SetZero();
        data.I = 0;
    }
    _body->SetMassData(&data);
}

void Rigidbody2D::AttachCollider(Collider2D* c) {
    if (std::find(_colliders.begin(), _colliders.end(), c) == _colliders.end()) _colliders.push_back(c);
}

void Rigidbody2D::DetachCollider(Collider2D* c) {
    auto it = std::find(_colliders.begin(), _colliders.end(), c);
    if (it != _colliders.end()) _colliders.erase(it);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == _bodyType) return;
    _bodyType = type;
    if (_body) {
        // SetType makes Box2D recompute the mass from the fixtures, so ApplyMass has to follow it.
        _body->SetType(ToB2(type));
        ApplyMass();
        _body->SetAwake(true);
    }
}

void Rigidbody2D::SetMass(float mass) {
    _mass = mass;
    ApplyMass();
}

void Rigidbody2D::SetDrag(float drag) {
    _drag = drag;
    if (_body) _body->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    _angularDrag = drag;
    if (_body) _body->SetAngularDamping(drag);
}

void Rigidbody2D::SetGravityScale(float scale) {
    _gravityScale = scale;
    if (_body) {
        _body->SetGravityScale(scale);
        // A sleeping body is not integrated and would hang in place under its new gravity scale.
        _body->SetAwake(true);
    }
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    _freezeRotation = freeze;
    if (_body) {
        _body->SetFixedRotation(freeze);  // resets the mass data: put ours back
        ApplyMass();
    }
}

void Rigidbody2D::SetSimulated(bool simulated) {
    if (simulated == _simulated) return;
    _simulated = simulated;
    if (_body) {
        // Disabling removes the contacts, so the neighbours are woken first; otherwise a sleeping
        // stack would stay up without its support.
        if (!simulated) WakeTouching(_body);
        _body->SetEnabled(simulated);
    }
}

// While a body exists it holds the true velocity; the field only carries the value between bodies.
Vec2 Rigidbody2D::velocity() const {
    if (!_body) return _velocity;
    return FromB2(_body->GetLinearVelocity());
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    _velocity = v;
    if (_body) _body->SetLinearVelocity(Engine::ToB2(v));
}

float Rigidbody2D::angularVelocity() const {
    if (!_body) return _angularVelocity;
    return _body->GetAngularVelocity() * RAD2DEG;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    _angularVelocity = degreesPerSecond;
    if (_body) _body->SetAngularVelocity(degreesPerSecond * DEG2RAD);
}

// Reports the body's pose, so a transform moved by code shows up here only after the next sync.
Vec2 Rigidbody2D::position() const {
    if (!_body) return transform().position().xy();
    return FromB2(_body->GetPosition());
}

float Rigidbody2D::rotation() const {
    if (!_body) return transform().rotation();
    return _body->GetAngle() * RAD2DEG;
}

Vec2 Rigidbody2D::worldCenterOfMass() const {
    if (!_body) return position();
    return FromB2(_body->GetWorldCenter());
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    // Without a body, or on a kinematic or static one, the force is dropped, not kept for later.
    if (!_body || _bodyType != RigidbodyType2D::Dynamic) return;
    if (mode == ForceMode2D::Impulse) {
        _body->ApplyLinearImpulseToCenter(Engine::ToB2(force), true);
    } else {
        // Box2D gathers forces until the next step and then clears them, so a lasting push must be
        // applied again for every step. An impulse changes the velocity at once.
        _body->ApplyForceToCenter(Engine::ToB2(force), true);
    }
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 at, ForceMode2D mode) {
    if (!_body || _bodyType != RigidbodyType2D::Dynamic) return;
    if (mode == ForceMode2D::Impulse) {
        _body->ApplyLinearImpulse(Engine::ToB2(force), Engine::ToB2(at), true);
    } else {
        _body->ApplyForce(Engine::ToB2(force), Engine::ToB2(at), true);
    }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!_body || _bodyType != RigidbodyType2D::Dynamic) return;
    if (mode == ForceMode2D::Impulse) {
        _body->ApplyAngularImpulse(torque, true);
    } else {
        _body->ApplyTorque(torque, true);
    }
}

// Only records the request, so the last call before a step wins. SyncFromTransform carries it out
// in the next real step; a teleport-only sync leaves it pending.
void Rigidbody2D::MovePosition(Vec2 p) {
    _hasMovePosition = true;
    _movePosition = p;
}

void Rigidbody2D::MoveRotation(float degrees) {
    _hasMoveRotation = true;
    _moveRotation = degrees;
}

bool Rigidbody2D::IsAwake() const { return _body && _body->IsAwake(); }
void Rigidbody2D::WakeUp() {
    if (_body) _body->SetAwake(true);
}
void Rigidbody2D::Sleep() {
    if (_body) _body->SetAwake(false);
}

bool Rigidbody2D::IsTouching(const Collider2D& other) const {
    for (Collider2D* c : _colliders) {
        if (c->IsTouching(other)) return true;
    }
    return false;
}

bool Rigidbody2D::IsTouchingLayers(LayerMask mask) const {
    for (Collider2D* c : _colliders) {
        if (c->IsTouchingLayers(mask)) return true;
    }
    return false;
}

void Rigidbody2D::RememberTransform() {
    Transform& t = transform();
    // The parent and local pose are kept beside the version so that a dynamic body's own move can
    // be told from one inherited from a parent.
    _syncedVersion = t.version();
    _syncedParent = gameObject().parent();
    _syncedLocalPosition = t.localPosition().xy();
    _syncedLocalRotation = t.localRotation();
}

void Rigidbody2D::DriveTowards(Vec2 target, float targetAngle, float dt) {
    Vec2 current = FromB2(_body->GetPosition());
    float currentAngle = _body->GetAngle() * RAD2DEG;
    // A step can drive twice, first after the transform and then for MovePosition. Saving only the
    // first time keeps the driving velocity from being mistaken for the real one.
    if (!_restoreVelocity) {
        _savedVelocity = FromB2(_body->GetLinearVelocity());
        _savedAngularVelocity = _body->GetAngularVelocity();
        _restoreVelocity = true;
    }
    _transformDriven = true;
    // Covers the whole distance in one step, so dt must be above zero: 0.1 units at a dt of 0.02
    // gives 5 units per second.
    _body->SetLinearVelocity(Engine::ToB2((target - current) / dt));
    _body->SetAngularVelocity(AngleDelta(targetAngle, currentAngle) * DEG2RAD / dt);
}

void Rigidbody2D::SampleAtFrameEnd(double time) {
    if (!_body || _bodyType != RigidbodyType2D::Kinematic) return;
    Transform& t = transform();
    uint64_t version = t.version();
    // The version stays different until a sync records it, so a frame without a step samples
    // again; if the object stood still, the rate comes out as zero.
    if (version != _syncedVersion) {
        // Code moved it during this frame.
        Vec2 p = t.position().xy();
        float angle = t.rotation();
        // A rate needs an earlier sample and some elapsed time, which also keeps the division
        // below away from zero.
        _hasRate = _hasSample && time > _sampleTime + 1e-9;
        if (_hasRate) {
            float span = static_cast<float>(time - _sampleTime);
            _rate = (p - _samplePosition) / span;
            _angularRate = AngleDelta(angle, _sampleAngle) / span;
        }
        _samplePosition = p;
        _sampleAngle = angle;
        _sampleTime = time;
        // Lets SyncFromTransform see whether the transform was moved again after this sample.
        _sampleVersion = version;
        _hasSample = true;
    } else if (_hasSample) {
        // Not moved this frame: it has stopped where the last sample left it.
        _rate = {};
        _angularRate = 0;
        _hasRate = true;
        // Moves the time on while at rest, so the next movement is measured over its own frame and
        // not over the whole pause.
        _sampleTime = time;
    }
}

void Rigidbody2D::SyncFromTransform(float dt, double stepEnd, bool teleportOnly) {
    if (!_body) return;
    Transform& t = transform();
    _transformDriven = false;
    bool kinematicFollow = !teleportOnly && _bodyType == RigidbodyType2D::Kinematic && _simulated && dt > 0;
    // A body following per-frame motion needs a new velocity in steps where the transform did not
    // change too, as the extrapolated target moves on with the step time.
    if (t.version() != _syncedVersion || (_following && kinematicFollow)) {
        Vec2 target = t.position().xy();
        float targetAngle = t.rotation();
        Vec2 current = FromB2(_body->GetPosition());
        float currentAngle = _body->GetAngle() * RAD2DEG;
        bool changed = t.version() != _syncedVersion;
        if (kinematicFollow) {
            bool fromFrame = _hasSample && t.version() == _sampleVersion;
            if (changed && !fromFrame) {
                // Moved by code between frames (FixedUpdate): get exactly there in this step.
                ForgetSamples();
            } else if (_hasRate) {
                // Places the target where the motion would be at the end of the step: a sample of
                // x = 3 at time 1.00 with a rate of 5 gives 3.1 for a step ending at 1.02. The
                // clamp limits how far an old sample can carry the body, here to 1.75 units ahead.
                float horizon = std::clamp(static_cast<float>(stepEnd - _sampleTime), -0.1f, 0.35f);
                target = _samplePosition + _rate * horizon;
                targetAngle = _sampleAngle + _angularRate * horizon;
            } else if (_hasSample) {
                target = _samplePosition;
                targetAngle = _sampleAngle;
            }
            if ((target - current).Length() > MAX_FOLLOW_DISTANCE) {
                // Wakes what touched the old place before the jump, and what lies at the new place
                // after it. The jump goes to the transform's real pose, not the extrapolated one.
                WakeTouching(_body);
                _body->SetTransform(Engine::ToB2(t.position().xy()), t.rotation() * DEG2RAD);
                PhysicsWorld::WakeBodiesNear(_body);
                ForgetSamples();
            } else if (!Near(target, current) || !NearAngle(targetAngle, currentAngle)) {
                DriveTowards(target, targetAngle, dt);
                // Keeps later steps correcting the body, so one that ran ahead by extrapolation is
                // brought back to the last sample once the object stops.
                _following = _hasSample;
            } else {
                _following = _hasSample && _hasRate && (_rate.SqrLength() > 0 || _angularRate != 0);
            }
        } else if (changed) {
            bool worldDiffers = !Near(target, current) || !NearAngle(targetAngle, currentAngle);
            bool moved = worldDiffers;
            if (_bodyType == RigidbodyType2D::Dynamic) {
                // Only a change of the body's own placement counts; a moving parent does not drag it.
                bool ownChanged = gameObject().parent() != _syncedParent ||
                                  !Near(t.localPosition().xy(), _syncedLocalPosition) ||
                                  !NearAngle(t.localRotation(), _syncedLocalRotation);
                moved = worldDiffers && ownChanged;
            }
            if (moved) {
                WakeTouching(_body);
                _body->SetTransform(Engine::ToB2(target), targetAngle * DEG2RAD);
                _body->SetAwake(true);
                PhysicsWorld::WakeBodiesNear(_body);
                ForgetSamples();
            }
        }
        // Recorded even when nothing was moved, so the same change is not examined again in the
        // next step.
        RememberTransform();
    }
    // Handled after the transform, so an explicit move request overrides the target chosen above.
    if ((_hasMovePosition || _hasMoveRotation) && !teleportOnly) {
        Vec2 current = FromB2(_body->GetPosition());
        float currentAngle = _body->GetAngle() * RAD2DEG;
        Vec2 target = _hasMovePosition ? _movePosition : current;
        float targetAngle = _hasMoveRotation ? _moveRotation : currentAngle;
        // Velocity cannot carry a static body, nor cover any distance in a step of no length, so
        // these are placed directly.
        if (_bodyType == RigidbodyType2D::Static || dt <= 0) {
            WakeTouching(_body);
            _body->SetTransform(Engine::ToB2(target), targetAngle * DEG2RAD);
            PhysicsWorld::WakeBodiesNear(_body);
        } else {
            DriveTowards(target, targetAngle, dt);
            _transformDriven = false;  // the transform follows the body this time
            // With only a position requested, the body goes on turning at its own speed instead of
            // being held at its angle.
            if (!_hasMoveRotation) _body->SetAngularVelocity(_savedAngularVelocity);
        }
        _hasMovePosition = _hasMoveRotation = false;
    }
}

void Rigidbody2D::SyncToTransform() {
    if (!_body) return;
    // Done ahead of the early returns below, since a driving velocity left in place would keep the
    // body moving in later steps.
    if (_restoreVelocity) {
        _body->SetLinearVelocity(Engine::ToB2(_savedVelocity));
        _body->SetAngularVelocity(_savedAngularVelocity);
        _restoreVelocity = false;
    }
    bool driven = _transformDriven;
    _transformDriven = false;
    if (!_simulated || _bodyType == RigidbodyType2D::Static) return;
    Transform& t = transform();
    Vec2 p = FromB2(_body->GetPosition());
    float angle = _body->GetAngle() * RAD2DEG;
    bool write;
    // The exact position test also catches a sleeping body whose parent was moved: its transform
    // is put back where the body is.
    if (_bodyType == RigidbodyType2D::Dynamic) {
        // A body that just fell asleep made its last small move in this very step.
        write = _body->IsAwake() || t.version() != _syncedVersion || t.position().xy() != p;
    } else {
        // A kinematic body that followed its transform is already there.
        write = !driven && (!Near(t.position().xy(), p) || !NearAngle(t.rotation(), angle));
    }
    if (!write) return;
    // The body knows only x and y, so the depth is kept from the transform.
    t.SetPosition(Vec3(p, t.position().z));
    // Box2D angles are not wrapped, so 370 and 10 degrees count as equal here and cause no write.
    if (!NearAngle(t.rotation(), angle)) t.SetRotation(angle);
    // Writing the pose changes the transform's version; recording it keeps the next sync from
    // treating the write as a move by code.
    RememberTransform();
}

}  // namespace Engine
