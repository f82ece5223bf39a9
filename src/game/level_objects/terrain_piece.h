#pragma once
// TerrainPiece: a block of level ground (floor, floating block, wall) of any size. It lays out its solid box
// and its drawing — a tiled top row (grass), a tiled body (soil or bricks) and a dark edge — from one size,
// so a level only sets the size of each piece.
#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace Engine {
class BoxCollider2D;
class ShapeRenderer;
class SpriteRenderer;
}  // namespace Engine

namespace GamePlay {

class TerrainPiece : public Engine::Component {
public:
    // Width and height in world units, centred on the object.
    Engine::Vec2 size{4, 1};
    // Height of the top row; 0 for a piece without one.
    float topHeight = 1;
    // Configured parts; the box falls back to this object's, the others may be left out.
    Engine::Ref<Engine::BoxCollider2D> collider;
    Engine::Ref<Engine::SpriteRenderer> top;
    Engine::Ref<Engine::SpriteRenderer> body;
    Engine::Ref<Engine::ShapeRenderer> edge;

    void Awake() override;
    void Update() override;
    // Applies size now.
    void Layout();

private:
    Engine::Vec2 _laidOut{-1, -1};
    float _laidOutTop = -1;
};

}  // namespace GamePlay
