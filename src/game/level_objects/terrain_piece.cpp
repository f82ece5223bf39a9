/*
 * Derives the collider, both tiled sprites and the edge from size and topHeight. Layout runs once
 * in Awake and again when Update sees that either value has changed, so setting those fields at
 * run time is enough. A part assigned later needs an explicit Layout call.
 */
#include "game/level_objects/terrain_piece.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/sprite_renderer.h"

namespace GamePlay {

void TerrainPiece::Awake() {
    // Must come before Layout, so that the box found here is sized in the first pass.
    if (!collider) {
        if (auto* box = GetComponent<Engine::BoxCollider2D>()) collider = box->SelfRef<Engine::BoxCollider2D>();
    }
    Layout();
}

void TerrainPiece::Update() {
    if (size != _laidOut || topHeight != _laidOutTop) Layout();
}

void TerrainPiece::Layout() {
    // The values are stored as given, before clamping. If the clamped row were stored, a topHeight
    // above size.y would differ in every Update and force a layout each frame.
    _laidOut = size;
    _laidOutTop = topHeight;
    // With size.y 3 and topHeight 1 the row is 1 high and centred at y 1, and the body is 2 high
    // and centred at -0.5. With size.y 1 the row fills the piece and the body is switched off.
    // size.y must not be negative, since std::clamp needs ordered bounds.
    const float topRow = std::clamp(topHeight, 0.0f, size.y);
    const float bodyHeight = size.y - topRow;

    if (Engine::BoxCollider2D* box = collider.Get()) {
        if (box->size() != size) box->SetSize(size);
        if (box->offset() != Engine::Vec2{}) box->SetOffset({});
    }
    if (Engine::SpriteRenderer* t = top.Get()) {
        t->drawMode = Engine::SpriteDrawMode::Tiled;
        t->size = {size.x, topRow};
        t->SetEnabled(topRow > 0);
        t->transform().SetLocalPosition({0, size.y * 0.5f - topRow * 0.5f, 0});
    }
    if (Engine::SpriteRenderer* b = body.Get()) {
        b->drawMode = Engine::SpriteDrawMode::Tiled;
        b->size = {size.x, bodyHeight};
        b->SetEnabled(bodyHeight > 0);
        b->transform().SetLocalPosition({0, -size.y * 0.5f + bodyHeight * 0.5f, 0});
    }
    if (Engine::ShapeRenderer* e = edge.Get()) e->size = size;
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::TerrainPiece, "TerrainPiece") {
    using GamePlay::TerrainPiece;
    r.Field("size", &TerrainPiece::size)
        .Field("topHeight", &TerrainPiece::topHeight)
        .Field("collider", &TerrainPiece::collider)
        .Field("top", &TerrainPiece::top)
        .Field("body", &TerrainPiece::body)
        .Field("edge", &TerrainPiece::edge)
        .Method("Layout", &TerrainPiece::Layout);
}
