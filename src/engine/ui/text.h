#pragma once
// Text: a label in the element's rectangle — font size in canvas units, bold or regular, nine-way alignment,
// word wrap at the rectangle's width, an outline and a drop shadow so it reads over any art, and best fit,
// which shrinks the size (down to minFontSize) until the text fits the rectangle. Texts are not pointer
// targets unless raycastTarget is set, so labels never steal presses from the controls around them.
#include <string>

#include "engine/render/render_types.h"
#include "engine/ui/graphic.h"

namespace Engine {

enum class TextAlignment {
    UpperLeft = 0, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class Text : public Graphic {
public:
    static constexpr Color DEFAULT_OUTLINE = Color(0.17f, 0.18f, 0.26f, 1);

    std::string text;
    float fontSize = 40;
    bool bold = false;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool wrap = true;
    float lineSpacing = 1;
    float outlineWidth = 0;  // canvas units; 0: none
    Color outlineColor = DEFAULT_OUTLINE;
    bool shadow = false;
    Vec2 shadowDistance{0, -4};  // canvas units, x right, y up
    Color shadowColor{0, 0, 0, 0.35f};
    bool bestFit = false;
    float minFontSize = 12;

    Text();
    explicit Text(std::string value);

    void SetText(const std::string& value) { text = value; }
    // The size the text is drawn at: fontSize, or smaller with bestFit when it would not fit.
    float ResolvedFontSize();
    // Size of the whole text at fontSize (wrapped at the rectangle's width when wrap is on).
    Vec2 PreferredSize();
    // The drawing style at a given size, in canvas units.
    TextStyle Style(float size) const;

    void Draw(UIDrawContext& context) override;
    std::string TypeName() const override;

private:
    float FitSize(const Rect& rect, float pixelsPerUnit);
    // Best fit is measured once per change of text, rectangle or settings.
    struct FitKey {
        std::string text;
        float width = -1, height = -1, size = 0, minSize = 0, spacing = 0;
        bool bold = false, wrap = false;
        float pixelsPerUnit = 0;
        bool operator==(const FitKey&) const = default;
    };
    FitKey _fitKey;
    float _fitSize = 0;
};

}  // namespace Engine
