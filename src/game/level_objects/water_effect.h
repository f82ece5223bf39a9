#pragma once
// WaterEffect: keeps a body of water's collision box and buoyancy surface matched to the drawn size of its
// sprite, so resizing the water (by hand or by an animation) carries both along.
#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace Engine {
class BoxCollider2D;
class BuoyancyEffector2D;
class SpriteRenderer;
}  // namespace Engine

namespace GamePlay {

class WaterEffect : public Engine::Component {
public:
    // Configured; each falls back to the first of its kind on this object.
    Engine::Ref<Engine::SpriteRenderer> renderer;
    Engine::Ref<Engine::BoxCollider2D> collider2D;
    Engine::Ref<Engine::BuoyancyEffector2D> effect;
    // How much smaller the collider is than the sprite (width, height).
    Engine::Vec2 deltaCollider;
    // How far below the collider's top edge the buoyancy surface lies.
    float deltaSurface = 2;

    void Awake() override;
    void Update() override;
    // Applies the sprite's current size now.
    void Refresh();
};

}  // namespace GamePlay
