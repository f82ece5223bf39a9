#pragma once
// Transform: where an object is, relative to its parent. Positions are in world units (metres); the 2D
// rotation is the z Euler angle in degrees; x and y Euler angles are kept for the few effects that flip or
// tilt a sprite, but do not enter the 2D placement.
#include "engine/core/math.h"

namespace Engine {

class GameObject;

// Affine 2D placement: world = M * local.
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine2D Inverse() const;
    static Affine2D TRS(Vec2 t, float degrees, Vec2 s);
};

class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(owner) {}

    GameObject& gameObject() const { return _owner; }
    Transform* parent() const;

    Vec3 localPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 p) { _localPosition = p; Touch(); }
    Vec3 localEulerAngles() const { return _localEuler; }
    void SetLocalEulerAngles(Vec3 e) { _localEuler = e; Touch(); }
    float localRotation() const { return _localEuler.z; }
    void SetLocalRotation(float degrees) { _localEuler.z = degrees; Touch(); }
    Vec3 localScale() const { return _localScale; }
    void SetLocalScale(Vec3 s) { _localScale = s; Touch(); }

    Vec3 position() const;
    void SetPosition(Vec3 p);
    void SetPosition(Vec2 p) { SetPosition(Vec3(p, position().z)); }
    // World z rotation in degrees.
    float rotation() const;
    void SetRotation(float degrees);
    Vec3 eulerAngles() const;
    void SetEulerAngles(Vec3 e);
    Vec3 lossyScale() const;

    Vec2 TransformPoint(Vec2 local) const { return WorldMatrix().Apply(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return WorldMatrix().Inverse().Apply(world); }
    Vec2 TransformDirection(Vec2 local) const { return Vec2(local).Rotated(rotation()); }
    Vec2 right() const { return TransformDirection({1, 0}); }
    Vec2 up() const { return TransformDirection({0, 1}); }
    void Translate(Vec3 delta) { SetPosition(position() + delta); }

    Affine2D LocalMatrix() const;
    Affine2D WorldMatrix() const;

    // Bumped whenever this transform or an ancestor may have moved; the physics world compares it to know
    // when game code moved a body by hand.
    uint64_t version() const;

private:
    void Touch() { ++_version; }
    GameObject& _owner;
    Vec3 _localPosition{};
    Vec3 _localEuler{};
    Vec3 _localScale{1, 1, 1};
    uint64_t _version = 1;
};

}  // namespace Engine
