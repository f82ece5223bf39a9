// Content hooks of the physics module: the physics components as scene files name them, layer names in
// object "layer" fields, and the scene "gravity" setting.
#include <nlohmann/json.hpp>

#include "engine/content/component_registry.h"
#include "engine/content/scene_loader.h"
#include "engine/physics/area_effector2d.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/buoyancy_effector2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"

namespace Engine {

// {"friction": 0.4, "bounciness": 0}
template <>
struct FieldCodec<PhysicsMaterial2D> {
    // Both keys are optional, and one that is absent leaves its value in out as it was. An unknown
    // key is an error, so a misspelt name is not silently dropped.
    static void Read(const nlohmann::json& v, PhysicsMaterial2D& out, const ReadContext& ctx) {
        if (!v.is_object()) ctx.Fail("expected {\"friction\": f, \"bounciness\": b}, got " + v.dump());
        for (auto& [key, value] : v.items()) {
            // Each key gets its own copy of the context with a longer field path, so an error in
            // the friction of a field called material is reported against material.friction.
            ReadContext item = ctx;
            item.field = ctx.field + "." + key;
            if (key == "friction") {
                FieldCodec<float>::Read(value, out.friction, item);
            } else if (key == "bounciness") {
                FieldCodec<float>::Read(value, out.bounciness, item);
            } else {
                item.Fail("unknown key '" + key + "'");
            }
        }
    }
};

// {"min": degrees, "max": degrees}
template <>
struct FieldCodec<JointAngleLimits2D> {
    // Unlike the material and the motor, this needs both keys: a range with one end missing has no
    // meaning here. Errors inside either number carry the field name of the whole object.
    static void Read(const nlohmann::json& v, JointAngleLimits2D& out, const ReadContext& ctx) {
        if (!v.is_object() || !v.contains("min") || !v.contains("max")) {
            ctx.Fail("expected {\"min\": degrees, \"max\": degrees}, got " + v.dump());
        }
        FieldCodec<float>::Read(v["min"], out.min, ctx);
        FieldCodec<float>::Read(v["max"], out.max, ctx);
    }
};

// {"motorSpeed": degrees per second, "maxMotorTorque": n}
template <>
struct FieldCodec<JointMotor2D> {
    // A motor may give one key and leave out the other, whose value in out then stays as it came
    // in.
    static void Read(const nlohmann::json& v, JointMotor2D& out, const ReadContext& ctx) {
        if (!v.is_object()) ctx.Fail("expected {\"motorSpeed\": s, \"maxMotorTorque\": t}, got " + v.dump());
        if (v.contains("motorSpeed")) FieldCodec<float>::Read(v["motorSpeed"], out.motorSpeed, ctx);
        if (v.contains("maxMotorTorque")) FieldCodec<float>::Read(v["maxMotorTorque"], out.maxMotorTorque, ctx);
    }
};

// A call to this from elsewhere makes a linker take this object file out of a static library, and
// with it the static initializers below that register the hooks.
bool PhysicsContentRegistered() { return true; }

namespace {

// Adapts a one-argument member setter to the callable form the type builder takes. Both T and V
// are deduced from the member pointer. For an inherited setter, T is the class that declares it,
// not the one written before the colons.
template <class T, class V>
std::function<void(T&, const V&)> Set(void (T::*setter)(V)) {
    // The member pointer is captured by value, so the returned function stays usable after Set has
    // returned.
    return [setter](T& c, const V& v) { (c.*setter)(v); };
}

// The keys shared by the four collider types, called at the start of each one's registration. T
// needs no common base here; it only has to offer these setters.
template <class T>
void ColliderFields(TypeBuilder<T>& r) {
    // Since r depends on T, the word template is required before Setter, or the following angle
    // bracket would be parsed as less-than.
    r.template Setter<bool>("isTrigger", [](T& c, const bool& v) { c.SetIsTrigger(v); })
        .template Setter<bool>("usedByEffector", [](T& c, const bool& v) { c.SetUsedByEffector(v); })
        .template Setter<Vec2>("offset", [](T& c, const Vec2& v) { c.SetOffset(v); })
        .template Setter<float>("friction", [](T& c, const float& v) { c.SetFriction(v); })
        .template Setter<float>("bounciness", [](T& c, const float& v) { c.SetBounciness(v); })
        .template Setter<PhysicsMaterial2D>("material",
                                            [](T& c, const PhysicsMaterial2D& m) { c.SetSharedMaterial(m); });
}

// The member pointers belong to Effector2D, so T has to derive from it.
template <class T>
void EffectorFields(TypeBuilder<T>& r) {
    r.Field("useColliderMask", &Effector2D::useColliderMask).Field("colliderMask", &Effector2D::colliderMask);
}

// The variable exists for its initializer, which installs the hooks during static initialization.
// Nothing here may depend on another source file's statics being ready, as their order across
// files is not fixed.
const bool layerHooks = [] {
    // Names are paired with plain numbers, so a change to the values of RigidbodyType2D has to be
    // carried over here by hand.
    EnumNames<RigidbodyType2D>::Set({{"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2}});
    // The lookup runs when a scene names a layer, not at registration, so the layer file is not
    // read during startup. An unknown name comes back as -1 for the loader to handle.
    SceneLoader::SetLayerResolver([](const std::string& name) { return Physics2D::NameToLayer(name); });
    SceneLoader::SetSettingHandler("gravity", [](const nlohmann::json& v, const ReadContext& ctx) {
        if (!v.is_array()) ctx.Fail("expected [x, y], got " + v.dump());
        Vec2 gravity;
        FieldCodec<Vec2>::Read(v, gravity, ctx);
        // Gravity goes to the world that is current when the setting is handled, not to a global
        // default for later worlds.
        Physics2D::SetGravity(gravity);
    });
    return true;
}();

}  // namespace

// The strings are the keys scene files use. Renaming one breaks existing content, while a C++
// setter can be renamed freely as long as it is updated here.
TWINROLL_COMPONENT(Rigidbody2D, "Rigidbody2D") {
    r.Setter<RigidbodyType2D>("bodyType", Set(&Rigidbody2D::SetBodyType))
        .Setter<float>("mass", Set(&Rigidbody2D::SetMass))
        .Setter<float>("drag", Set(&Rigidbody2D::SetDrag))
        .Setter<float>("angularDrag", Set(&Rigidbody2D::SetAngularDrag))
        .Setter<float>("gravityScale", Set(&Rigidbody2D::SetGravityScale))
        .Setter<bool>("freezeRotation", Set(&Rigidbody2D::SetFreezeRotation))
        .Setter<bool>("simulated", Set(&Rigidbody2D::SetSimulated))
        .Setter<Vec2>("velocity", Set(&Rigidbody2D::SetVelocity))
        .Setter<float>("angularVelocity", Set(&Rigidbody2D::SetAngularVelocity));
}

// Shared collider keys are registered first, then the shape's own; the other colliders follow the
// same pattern.
TWINROLL_COMPONENT(CircleCollider2D, "CircleCollider2D") {
    ColliderFields(r);
    r.Setter<float>("radius", Set(&CircleCollider2D::SetRadius));
}

TWINROLL_COMPONENT(BoxCollider2D, "BoxCollider2D") {
    ColliderFields(r);
    r.Setter<Vec2>("size", Set(&BoxCollider2D::SetSize)).Setter<float>("edgeRadius", Set(&BoxCollider2D::SetEdgeRadius));
}

TWINROLL_COMPONENT(PolygonCollider2D, "PolygonCollider2D") {
    ColliderFields(r);
    // The list is read in full before SetPoints is called, so the collider gets the whole outline
    // at once and not point by point.
    r.Setter<std::vector<Vec2>>("points", [](PolygonCollider2D& c, const std::vector<Vec2>& v) { c.SetPoints(v); });
}

TWINROLL_COMPONENT(EdgeCollider2D, "EdgeCollider2D") {
    ColliderFields(r);
    r.Setter<std::vector<Vec2>>("points", [](EdgeCollider2D& c, const std::vector<Vec2>& v) { c.SetPoints(v); });
}

// Mixes two ways of binding: Field names a data member, while Setter goes through a method. The
// limits and motor values are read by the codecs above.
TWINROLL_COMPONENT(HingeJoint2D, "HingeJoint2D") {
    r.Field("connectedBody", &HingeJoint2D::connectedBody)
        .Field("anchor", &HingeJoint2D::anchor)
        .Field("connectedAnchor", &HingeJoint2D::connectedAnchor)
        .Field("autoConfigureConnectedAnchor", &HingeJoint2D::autoConfigureConnectedAnchor)
        .Field("enableCollision", &HingeJoint2D::enableCollision)
        .Setter<bool>("useLimits", Set(&HingeJoint2D::SetUseLimits))
        .Setter<JointAngleLimits2D>("limits", Set(&HingeJoint2D::SetLimits))
        .Setter<bool>("useMotor", Set(&HingeJoint2D::SetUseMotor))
        .Setter<JointMotor2D>("motor", Set(&HingeJoint2D::SetMotor));
}

// Every key is bound to a public data member, so nothing in the component is called when one is
// read.
TWINROLL_COMPONENT(BuoyancyEffector2D, "BuoyancyEffector2D") {
    EffectorFields(r);
    r.Field("surfaceLevel", &BuoyancyEffector2D::surfaceLevel)
        .Field("density", &BuoyancyEffector2D::density)
        .Field("linearDrag", &BuoyancyEffector2D::linearDrag)
        .Field("angularDrag", &BuoyancyEffector2D::angularDrag)
        .Field("flowAngle", &BuoyancyEffector2D::flowAngle)
        .Field("flowMagnitude", &BuoyancyEffector2D::flowMagnitude)
        .Field("flowVariation", &BuoyancyEffector2D::flowVariation);
}

// The drag and angularDrag here are the effector's own members, separate from the Rigidbody2D keys
// of the same names.
TWINROLL_COMPONENT(AreaEffector2D, "AreaEffector2D") {
    EffectorFields(r);
    r.Field("forceAngle", &AreaEffector2D::forceAngle)
        .Field("forceMagnitude", &AreaEffector2D::forceMagnitude)
        .Field("forceVariation", &AreaEffector2D::forceVariation)
        .Field("drag", &AreaEffector2D::drag)
        .Field("angularDrag", &AreaEffector2D::angularDrag)
        .Field("useGlobalAngle", &AreaEffector2D::useGlobalAngle);
}

}  // namespace Engine
