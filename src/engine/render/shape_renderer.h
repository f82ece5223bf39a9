#pragma once
// ShapeRenderer: a vector shape drawn at the object — circle (an ellipse when size differs per axis), box,
// rounded box, polygon or capsule — with a solid or gradient fill, an outline and a soft drop shadow. The
// shadow's offset is in world units and does not turn with the object, so a rolling ball's shadow stays put.
#include <vector>

#include "engine/render/drawable.h"

namespace Engine {

enum class ShapeType { Circle = 0, Box = 1, RoundedBox = 2, Polygon = 3, Capsule = 4 };
enum class ShapeGradient { None = 0, Vertical = 1, Horizontal = 2, Radial = 3 };

class ShapeRenderer : public Drawable {
public:
    ShapeType shape = ShapeType::Circle;
    Vec2 size{1, 1};             // circle: diameters; box: width and height; capsule: length (caps included) × thickness
    float cornerRadius = 0.15f;  // rounded box
    std::vector<Vec2> points;    // polygon, local units
    Vec2 offset{};               // shape centre relative to the object

    bool fill = true;
    Color color = Color::White();            // fill; the gradient's top, left or centre colour
    ShapeGradient gradient = ShapeGradient::None;
    Color gradientColor = Color::Black();    // the gradient's bottom, right or rim colour
    Vec2 gradientCenter{-0.2f, 0.25f};       // radial: highlight centre as a fraction of size, from the centre

    float outlineWidth = 0;
    Color outlineColor = Color::FromRGBA(0x1E1E28FF);

    bool shadow = false;
    Color shadowColor{0, 0, 0, 0.28f};
    Vec2 shadowOffset{0.05f, -0.08f};
    float shadowBlur = 0.18f;

    void Draw(Renderer& renderer, const Camera& camera) override;
    bool WorldBounds(Rect& out) const override;

private:
    void DrawShape(Renderer& r, bool asShadow) const;
};

}  // namespace Engine
