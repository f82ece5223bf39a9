/*
 * Works out world placement by walking the parent chain on each call; no world value is cached.
 * The world setters go the other way: they undo the parent's placement and store the result
 * through the local setters, which bump the version counter. Version sums those counters along the
 * chain, so a change in an ancestor shows in its descendants.
 */
#include "engine/core/transform.h"

#include <cmath>

#include "engine/core/game_object.h"

namespace Engine {

Affine2D Affine2D::Inverse() const {
    float det = a * d - b * c;
    // A collapsed matrix, such as one with a scale of 0 on an axis, has no inverse; the identity
    // is returned instead of dividing by zero.
    if (std::fabs(det) < 1e-12f) return {};
    float inv = 1.0f / det;
    Affine2D r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
    // The inverse must send (tx, ty) back to the origin, so its translation is the negated offset
    // run through the inverted linear part.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

Affine2D Affine2D::TRS(Vec2 t, float degrees, Vec2 s) {
    float r = degrees * DEG2RAD, cs = std::cos(r), sn = std::sin(r);
    // Scale applies first, then rotation, then translation: with 90 degrees and scale (2, 1),
    // local (1, 0) lands at t + (0, 2).
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

Transform* Transform::parent() const {
    GameObject* p = _owner.parent();
    return p ? &p->transform() : nullptr;
}

Affine2D Transform::LocalMatrix() const {
    return Affine2D::TRS(_localPosition.xy(), _localEuler.z, {_localScale.x, _localScale.y});
}

Affine2D Transform::WorldMatrix() const {
    Affine2D m = LocalMatrix();
    // Each ancestor multiplies from the left, so the outermost one applies last.
    for (Transform* p = parent(); p; p = p->parent()) m = p->LocalMatrix() * m;
    return m;
}

Vec3 Transform::position() const {
    float z = _localPosition.z;
    for (Transform* p = parent(); p; p = p->parent()) z += p->_localPosition.z;
    // The object's own rotation and scale do not move its origin, so only the parent's matrix is
    // applied.
    Vec2 xy = parent() ? parent()->WorldMatrix().Apply(_localPosition.xy()) : _localPosition.xy();
    return {xy, z};
}

void Transform::SetPosition(Vec3 p) {
    Transform* par = parent();
    if (!par) {
        SetLocalPosition(p);
        return;
    }
    Vec2 local = par->WorldMatrix().Inverse().Apply(p.xy());
    SetLocalPosition({local, p.z - par->position().z});
}

float Transform::rotation() const {
    float r = _localEuler.z;
    for (Transform* p = parent(); p; p = p->parent()) {
        // A mirrored parent (negative scale on one axis) turns its children the other way.
        bool mirrored = (p->_localScale.x < 0) != (p->_localScale.y < 0);
        // A child at 30 under a mirrored parent at 10 ends at -30 + 10 = -20.
        r = (mirrored ? -r : r) + p->_localEuler.z;
    }
    return r;
}

void Transform::SetRotation(float degrees) {
    Transform* par = parent();
    if (!par) {
        SetLocalRotation(degrees);
        return;
    }
    bool mirrored = false;
    // Two mirrored ancestors cancel out, so only the parity counts. For a world rotation of -20
    // under a mirrored parent at 10, -20 - 10 = -30 is negated to a local 30.
    for (Transform* p = par; p; p = p->parent()) mirrored ^= (p->_localScale.x < 0) != (p->_localScale.y < 0);
    float local = degrees - par->rotation();
    SetLocalRotation(mirrored ? -local : local);
}

Vec3 Transform::eulerAngles() const {
    Vec3 e = _localEuler;
    for (Transform* p = parent(); p; p = p->parent()) e = e + p->_localEuler;
    e.z = rotation();
    return e;
}

void Transform::SetEulerAngles(Vec3 e) {
    Vec3 parentEuler{};
    for (Transform* p = parent(); p; p = p->parent()) parentEuler = parentEuler + p->_localEuler;
    // x and y are written directly; the SetRotation() call below bumps the version for all three
    // angles.
    _localEuler.x = e.x - parentEuler.x;
    _localEuler.y = e.y - parentEuler.y;
    SetRotation(e.z);
}

Vec3 Transform::lossyScale() const {
    Vec3 s = _localScale;
    for (Transform* p = parent(); p; p = p->parent()) {
        s = {s.x * p->_localScale.x, s.y * p->_localScale.y, s.z * p->_localScale.z};
    }
    return s;
}

uint64_t Transform::version() const {
    uint64_t v = _version;
    for (Transform* p = parent(); p; p = p->parent()) v += p->_version;
    // The parent's address is added so that a change of parent can show even when the counters do
    // not move.
    return v + reinterpret_cast<uintptr_t>(parent());
}

}  // namespace Engine
