#pragma once
// Image: a procedural sprite (by name) or, with no sprite, a solid block of colour, in the element's rectangle.
//   Simple  — the sprite stretched to the rectangle (or fitted inside it with preserveAspect);
//   Sliced  — corners kept at the sprite's border size (× pixelsPerUnitMultiplier), edges and middle stretched:
//             panels and buttons of any size;
//   Tiled   — repeated at the sprite's natural size from the top-left corner;
//   Filled  — only part of it shown, `fillAmount` 0..1: a bar filling horizontally or vertically (a sprite with
//             a border is drawn sliced and cut at the fill edge, so a capsule bar keeps its round ends), or a
//             radial wedge for timers and badges (with no sprite, a pie of the inscribed circle).
// A sprite's natural size in canvas units is its world size × 64 × pixelsPerUnitMultiplier. `grayscale`
// draws the sprite in shades of grey (locked items), keeping its alpha. In content files the type is the field
// "imageType" ("type" names the component).
#include <string>

#include "engine/ui/graphic.h"

namespace Engine {

class Sprite;
class Texture;

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };

class Image : public Graphic {
public:
    // Where a fill starts. Horizontal: Left or Right. Vertical: Bottom or Top. Radial360: the edge the wedge
    // grows from.
    static constexpr int FILL_ORIGIN_LEFT = 0, FILL_ORIGIN_RIGHT = 1;
    static constexpr int FILL_ORIGIN_BOTTOM = 0, FILL_ORIGIN_TOP = 1;
    static constexpr int RADIAL_ORIGIN_BOTTOM = 0, RADIAL_ORIGIN_RIGHT = 1, RADIAL_ORIGIN_TOP = 2,
                         RADIAL_ORIGIN_LEFT = 3;
    // Canvas units per sprite layout unit at pixelsPerUnitMultiplier 1.
    static constexpr float SPRITE_UNITS = 64.0f;

    std::string sprite;  // empty: solid colour
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    float pixelsPerUnitMultiplier = 1;
    bool grayscale = false;

    Image() = default;
    explicit Image(std::string spriteName) : sprite(std::move(spriteName)) {}

    void SetSprite(const std::string& name) { sprite = name; }
    void SetFillAmount(float amount) { fillAmount = amount; }
    void SetGrayscale(bool value) { grayscale = value; }
    // nullptr without a sprite or for an unknown name.
    const Sprite* GetSprite() const;
    // The sprite's natural size in canvas units ((0, 0) without a sprite).
    Vec2 NativeSize() const;
    void SetNativeSize();
    // The part of `rect` the image covers before filling (smaller than rect with preserveAspect).
    Rect DrawRect(const Rect& rect) const;

    void Draw(UIDrawContext& context) override;
    std::string TypeName() const override;

    // A grey copy of a texture (cached by texture); public for tests.
    static const Texture& GrayscaleOf(const Texture& texture);
    static Color Grayscale(Color c);

private:
    void DrawRadial(UIDrawContext& context, const Rect& r, const Texture* texture, Color color) const;
    mutable const Sprite* _cached = nullptr;
    mutable std::string _cachedName;
};

}  // namespace Engine
