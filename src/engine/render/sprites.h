#pragma once
// Sprites: named procedural images. Each named sprite is a draw function over the renderer's
// primitives, laid out at 64 units per world unit (y down) and rasterised once, at 4× that, on first use; the
// texture's shrunk copies then serve every zoom. Modules add their own with Register.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace Engine {

struct SpriteInfo {
    Vec2 size{1, 1};        // natural size in world units
    Insets border;          // nine-slice border in world units at the natural size (left, top, right, bottom)
    Vec2 pivot{0.5f, 0.5f}; // fraction of the size, from the bottom left
};

// Draws the sprite into a canvas of canvas.x × canvas.y layout units (origin top left, y down).
using SpriteDrawFn = std::function<void(Renderer& r, Vec2 canvas)>;

class Sprite {
public:
    Sprite(std::string name, SpriteInfo info, SpriteDrawFn draw);
    const std::string& name() const { return _name; }
    const SpriteInfo& info() const { return _info; }
    // The image, rasterised on first use.
    const Texture& texture() const;
    bool rasterized() const { return bool(_texture); }
    // The nine-slice border as fractions of the image.
    Insets uvBorder() const;

private:
    friend class Sprites;
    std::string _name;
    SpriteInfo _info;
    SpriteDrawFn _draw;
    mutable Texture _texture;
};

class Sprites {
public:
    static constexpr float LAYOUT_UNITS = 64.0f;  // layout units per world unit
    static constexpr int SUPERSAMPLE = 4;
    static constexpr int MAX_SIDE = 2048;         // larger sprites are rasterised at a lower factor

    // A 1×1 world-unit sprite.
    static void Register(const std::string& name, SpriteDrawFn draw);
    static void Register(const std::string& name, SpriteInfo info, SpriteDrawFn draw);
    // nullptr for an unknown name (logged once per name).
    static const Sprite* Get(const std::string& name);
    static bool Has(const std::string& name);
    static std::vector<std::string> Names();
    // Drops every rasterised image (they are redrawn when next used).
    static void ClearCache();

    // Rasterises a draw function into a texture of the given pixel size (canvas in layout units).
    static Texture Rasterize(Vec2 canvas, int pixelWidth, int pixelHeight, const SpriteDrawFn& draw);
};

// The engine's built-in shapes (sprite_library.cpp: circle, square, rounded_rect); called once, before the
// first lookup.
void RegisterBuiltinSprites();

}  // namespace Engine
