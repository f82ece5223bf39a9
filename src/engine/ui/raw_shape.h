#pragma once
// RawShape: a vector shape filling the element's rectangle — rectangle, rounded rectangle, ellipse or
// capsule — with an optional top-to-bottom gradient, outline and soft drop shadow. Drawn with the renderer's
// anti-aliased primitives, so it stays crisp at any size: badges, knobs, bars and backdrops without sprites.
#include "engine/ui/graphic.h"

namespace Engine {

enum class RawShapeType { Rectangle = 0, RoundedRectangle = 1, Ellipse = 2, Capsule = 3 };

class RawShape : public Graphic {
public:
    RawShapeType shape = RawShapeType::RoundedRectangle;
    float cornerRadius = 24;        // RoundedRectangle, canvas units
    bool gradient = false;
    Color gradientColor = Color::White();  // bottom colour when gradient is on (top is `color`)
    bool fill = true;               // off: outline only (rings, frames)
    float outlineWidth = 0;
    Color outlineColor{0.17f, 0.18f, 0.26f, 1};
    bool shadow = false;
    Vec2 shadowOffset{0, -8};       // x right, y up
    float shadowBlur = 14;
    Color shadowColor{0, 0, 0, 0.3f};

    RawShape() = default;
    explicit RawShape(RawShapeType type) : shape(type) {}

    bool IsRaycastLocationValid(Vec2 local, const Rect& rect) const override;
    void Draw(UIDrawContext& context) override;
    std::string TypeName() const override;
};

}  // namespace Engine
