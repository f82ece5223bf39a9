#pragma once
// TextRenderer: text placed in the world (level numbers, signs, floating "+1"), sized in world units, with
// outline and drop shadow so it reads on any background.
#include <string>

#include "engine/render/drawable.h"
#include "engine/render/render_types.h"

namespace Engine {

class TextRenderer : public Drawable {
public:
    std::string text;
    float fontSize = 0.5f;  // em size, world units
    bool bold = true;
    Color color = Color::White();
    float outlineWidth = 0.05f;
    Color outlineColor = Color::FromRGBA(0x2A2438FF);
    Vec2 shadowOffset{0.03f, 0.05f};  // x right, y down the page
    Color shadowColor{0, 0, 0, 0.3f};
    TextAlign alignment = TextAlign::Center;
    TextAnchor anchor = TextAnchor::Middle;
    float wrapWidth = 0;
    float lineSpacing = 1.0f;

    TextRenderer() = default;
    explicit TextRenderer(std::string t) : text(std::move(t)) {}

    TextStyle Style() const;
    void Draw(Renderer& renderer, const Camera& camera) override;
    bool WorldBounds(Rect& out) const override;
};

}  // namespace Engine
