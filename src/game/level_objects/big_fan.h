#pragma once
// BigFan: a floor fan whose air column lifts whatever floats in it (a buoyancy area on the column's collider).
// Switches turn it on and off; the column fades in and out over a second and pushes from the end of the
// fade-in until the end of the fade-out.
#include "engine/content/component_registry.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/level_objects/big_fan_base.h"

namespace Engine {
class BoxCollider2D;
class BuoyancyEffector2D;
}  // namespace Engine

namespace GamePlay {

// Its audio's clip loops while it is on.
class BigFan : public BigFanBase {
public:
    // How far the column's foot sits below the fan's origin (inside the housing).
    static constexpr float FOOT = 0.7f;

    float height = 6;                                 // of the air column
    Engine::Ref<Engine::SpriteRenderer> renderer;     // the air area's sprite, sized by Init
    Engine::Ref<Engine::BoxCollider2D> collider2D;    // the air area, enabled only while on
    Engine::Ref<Engine::BuoyancyEffector2D> buoyancyEffect;
    Engine::Vec2 deltaCollider;                       // how much smaller the collider is than the sprite
    float deltaSurface = 2;                           // how far below the column's top the lift stops

    void Open();
    void Close();
    // Lays the column out for `height`: sprite, collider, lift surface and flow direction. The level stores
    // only the height, so this runs when the fan is loaded.
    void Init();

    void Awake() override;
    void Start() override;
    std::string TypeName() const override { return "BigFan"; }

protected:
    Engine::Collider2D* AirArea() const override;
};

}  // namespace GamePlay
