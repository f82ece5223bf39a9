#pragma once
// SpriteRenderer: draws a named procedural sprite at the object, tinted by colour, optionally mirrored. Simple
// mode draws it at its own size; Sliced keeps the sprite's border at its natural size and stretches the rest
// to `size` (panels, bars, water bodies); Tiled repeats it at its natural size over `size` from the top-left
// corner, so ground with grass on top keeps its grass whatever its height.
#include <string>

#include "engine/render/drawable.h"

namespace Engine {

class Sprite;

enum class SpriteDrawMode { Simple = 0, Sliced = 1, Tiled = 2 };

class SpriteRenderer : public Drawable {
public:
    std::string sprite;
    Color color = Color::White();
    bool flipX = false, flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vec2 size{1, 1};  // local units; used by Sliced and Tiled

    SpriteRenderer() = default;
    explicit SpriteRenderer(std::string spriteName) : sprite(std::move(spriteName)) {}

    // The sprite, or nullptr when the name is unknown.
    const Sprite* GetSprite() const;
    // Width and height as drawn (local units): `size` when sliced or tiled, the sprite's own size otherwise.
    Vec2 DrawnSize() const;
    // The drawn rectangle around the object's origin (local, y up), placed by the sprite's pivot.
    Rect LocalRect() const;

    void Draw(Renderer& renderer, const Camera& camera) override;
    bool WorldBounds(Rect& out) const override;

private:
    mutable const Sprite* _cached = nullptr;
    mutable std::string _cachedName;
};

}  // namespace Engine
