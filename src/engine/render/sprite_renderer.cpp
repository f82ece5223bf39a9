/*
 * Draws a sprite looked up by name, with one local rectangle serving both drawing and bounds.
 * GetSprite resolves the name, DrawnSize picks the extent and LocalRect places it by the pivot;
 * Draw and WorldBounds then apply the object's world matrix to it.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/content/component_registry.h"
#include "engine/render/renderer.h"
#include "engine/render/sprites.h"

namespace Engine {

const Sprite* SpriteRenderer::GetSprite() const {
    // The library is asked again when the name changed or the last lookup failed, so a sprite
    // registered later is still picked up.
    if (_cachedName != sprite || (!_cached && !sprite.empty())) {
        _cachedName = sprite;
        _cached = sprite.empty() ? nullptr : Sprites::Get(sprite);
    }
    return _cached;
}

Vec2 SpriteRenderer::DrawnSize() const {
    if (drawMode != SpriteDrawMode::Simple) return size;
    const Sprite* s = GetSprite();
    return s ? s->info().size : Vec2{1, 1};
}

Rect SpriteRenderer::LocalRect() const {
    Vec2 s = DrawnSize();
    const Sprite* sp = GetSprite();
    Vec2 pivot = sp ? sp->info().pivot : Vec2{0.5f, 0.5f};
    // A size of 2 x 1 with pivot (0.5, 0) gives (-1, 0, 2, 1): centred sideways and standing on
    // the origin.
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void SpriteRenderer::Draw(Renderer& r, const Camera&) {
    const Sprite* s = GetSprite();
    // Leaves before PushTransform, so pushes and pops stay paired.
    if (!s || color.a <= 0) return;
    const Texture& tex = s->texture();
    Rect rect = LocalRect();
    r.PushTransform(transform().WorldMatrix());
    switch (drawMode) {
        case SpriteDrawMode::Simple: {
            TextureDrawOptions o;
            o.color = color;
            o.flipX = flipX;
            o.flipY = flipY;
            r.DrawTexture(tex, rect, o);
            break;
        }
        case SpriteDrawMode::Sliced:
            r.DrawNineSlice(tex, rect, s->uvBorder(), s->info().border, color, flipX, flipY);
            break;
        case SpriteDrawMode::Tiled:
            r.DrawTiled(tex, rect, s->info().size, color, {0, 0}, flipX, flipY);
            break;
    }
    r.PopTransform();
}

bool SpriteRenderer::WorldBounds(Rect& out) const {
    out = BoundsOf(transform().WorldMatrix(), LocalRect());
    return true;
}

TWINROLL_COMPONENT(SpriteRenderer, "SpriteRenderer") {
    // The numbers repeat the values of SpriteDrawMode and must change with them.
    EnumNames<SpriteDrawMode>::Set({{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}});
    Drawable::RegisterDrawableFields(r);
    r.Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("drawMode", &SpriteRenderer::drawMode)
        .Field("size", &SpriteRenderer::size);
}

}  // namespace Engine
