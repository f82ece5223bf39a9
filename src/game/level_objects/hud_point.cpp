/*
 * Converts between places on a UI canvas and points of the level, in both directions. Both
 * functions ask OnCanvas for the object's rectangle and take the main camera; with either of them
 * absent they read or write the plain world position instead.
 */
#include "game/level_objects/hud_point.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

namespace GamePlay::HudPoint {

namespace {

// The object's own rectangle when it is laid out on a canvas (and is not the canvas itself).
Engine::RectTransform* OnCanvas(Engine::GameObject& object) {
    auto* rect = object.GetComponent<Engine::RectTransform>();
    // Insisting on a parent here lets PlaceAtWorldPoint dereference it unchecked.
    if (!rect || !rect->parentRectTransform() || !rect->rootCanvas()) return nullptr;
    return rect;
}

}  // namespace

Engine::Vec3 WorldPositionOf(Engine::GameObject& object) {
    Engine::RectTransform* rect = OnCanvas(object);
    Engine::Camera* camera = Engine::Camera::main();
    if (!rect || !camera) return object.transform().position();
    const Engine::Vec2 world = camera->ScreenToWorld(rect->LocalToScreenPoint({0, 0}));
    return {world.x, world.y, 0};
}

void PlaceAtWorldPoint(Engine::GameObject& object, Engine::Vec3 world) {
    Engine::RectTransform* rect = OnCanvas(object);
    Engine::Camera* camera = Engine::Camera::main();
    Engine::Vec2 local;
    // Tested left to right: the parent is reached only with rectangle and camera present, and a
    // failed conversion also falls back to world placement.
    if (!rect || !camera || !rect->parentRectTransform()->ScreenPointToLocal(camera->WorldToScreen(world.xy()), local)) {
        const float z = object.transform().position().z;
        object.transform().SetPosition(Engine::Vec3{world.x, world.y, z});
        return;
    }
    object.transform().SetLocalPosition({local.x, local.y, object.transform().localPosition().z});
}

}  // namespace GamePlay::HudPoint
