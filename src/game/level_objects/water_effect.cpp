/*
 * Each frame this sizes the box collider and the buoyancy surface from the sprite's drawn size.
 * Awake fills in missing references before its first Refresh; without a sprite Refresh changes
 * nothing, and a missing collider or effector is skipped on its own.
 */
#include "game/level_objects/water_effect.h"

#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/buoyancy_effector2d.h"
#include "engine/render/sprite_renderer.h"

namespace GamePlay {

using Engine::FillFromObject;

void WaterEffect::Awake() {
    FillFromObject(gameObject(), renderer);
    FillFromObject(gameObject(), collider2D);
    FillFromObject(gameObject(), effect);
    Refresh();
}

void WaterEffect::Update() { Refresh(); }

void WaterEffect::Refresh() {
    Engine::SpriteRenderer* sprite = renderer.Get();
    if (!sprite) return;
    Engine::Vec2 size = sprite->DrawnSize();
    if (Engine::BoxCollider2D* box = collider2D.Get()) {
        Engine::Vec2 boxSize{size.x - deltaCollider.x, size.y - deltaCollider.y};
        // Moving the centre by half the trim keeps the left and bottom edges on a centred sprite,
        // so the trim comes off the right and top.
        Engine::Vec2 offset{-0.5f * deltaCollider.x, -0.5f * deltaCollider.y};
        // Only touch the shape when it changes: a rebuilt shape restarts its contacts.
        if (box->size() != boxSize) box->SetSize(boxSize);
        if (box->offset() != offset) box->SetOffset(offset);
    }
    if (Engine::BuoyancyEffector2D* buoyancy = effect.Get()) {
        // With height 10, deltaCollider.y 1 and deltaSurface 2, the box spans -5 to 4 and the
        // surface lies at 2.
        buoyancy->surfaceLevel = 0.5f * size.y - deltaSurface - deltaCollider.y;
    }
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::WaterEffect, "WaterEffect") {
    using GamePlay::WaterEffect;
    r.Field("renderer", &WaterEffect::renderer)
        .Field("collider2D", &WaterEffect::collider2D)
        .Field("effect", &WaterEffect::effect)
        .Field("deltaCollider", &WaterEffect::deltaCollider)
        .Field("deltaSurface", &WaterEffect::deltaSurface)
        .Method("Refresh", &WaterEffect::Refresh);
}
