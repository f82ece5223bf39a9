/*
 * Draws a label and works out its font size. Draw takes a size from FitSize, turns the component's
 * fields into a TextStyle through Style, and gives the renderer one point of the rectangle that
 * matches the alignment. ResolvedFontSize and PreferredSize answer size questions with the same
 * helpers, without drawing. The last best-fit result stays in _fitKey and _fitSize, so unchanged
 * input is not measured again.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/content/component_registry.h"
#include "engine/render/fonts.h"
#include "engine/render/renderer.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

namespace {

// The enum counts row by row, so the remainder by 3 is the column and, in Vertical, the quotient
// is the row: MiddleRight is 5, giving 5 % 3 = 2 (right) and 5 / 3 = 1 (middle).
TextAlign Horizontal(TextAlignment a) {
    switch (static_cast<int>(a) % 3) {
        case 0: return TextAlign::Left;
        case 2: return TextAlign::Right;
        default: return TextAlign::Center;
    }
}

TextAnchor Vertical(TextAlignment a) {
    switch (static_cast<int>(a) / 3) {
        case 0: return TextAnchor::Top;
        case 2: return TextAnchor::Bottom;
        default: return TextAnchor::Middle;
    }
}

// The root of the determinant is the geometric mean of the two axis scales: 2 by 2 gives 4, so 2.
// The absolute value keeps a mirrored matrix from handing sqrt a negative number.
float PixelsPerUnit(const Affine2D& m) { return std::sqrt(std::fabs(m.a * m.d - m.b * m.c)); }

}  // namespace

Text::Text() { raycastTarget = false; }
Text::Text(std::string value) : text(std::move(value)) { raycastTarget = false; }

std::string Text::TypeName() const { return "Text"; }

TextStyle Text::Style(float size) const {
    TextStyle st;
    st.size = size;
    st.bold = bold;
    Color c = DrawColor();
    st.color = c;
    // Scales with the drawn size: width 2 at fontSize 40 becomes 1 at size 20. The floor on
    // fontSize avoids dividing by zero.
    st.outline = outlineWidth > 0 ? outlineWidth * (size / std::max(fontSize, 1e-3f)) : 0;
    st.outlineColor = outlineColor.WithAlpha(outlineColor.a * c.a);
    if (shadow) {
        float k = size / std::max(fontSize, 1e-3f);
        st.shadowOffset = Vec2{shadowDistance.x, -shadowDistance.y} * k;  // the style's y runs down the page
        st.shadowColor = shadowColor.WithAlpha(shadowColor.a * c.a);
    }
    st.align = Horizontal(alignment);
    st.anchor = Vertical(alignment);
    st.lineSpacing = lineSpacing;
    return st;
}

float Text::FitSize(const Rect& rect, float ppu) {
    if (!bestFit || text.empty() || ppu <= 0) return fontSize;
    FitKey key{text, rect.width, rect.height, fontSize, minFontSize, lineSpacing, bold, wrap, ppu};
    // Empty text has returned above, so the default key, whose text is empty, cannot match before
    // the first measurement.
    if (key == _fitKey) return _fitSize;
    // Measures in pixels, with half a pixel of tolerance and without the outline.
    auto fits = [&](float size) {
        TextStyle st = Style(size * ppu);
        st.outline = 0;
        if (wrap) st.wrapWidth = rect.width * ppu;
        Vec2 m = Renderer::MeasureText(text, st);
        return m.x <= rect.width * ppu + 0.5f && m.y <= rect.height * ppu + 0.5f;
    };
    float hi = fontSize, lo = std::min(minFontSize, fontSize);
    float result = hi;
    if (!fits(hi)) {
        // Twelve halvings narrow a range of 12 to 40 to about 0.007 units. lo moves only to sizes
        // that fit, so the result fits or is the lower bound, which is used even if the text
        // overflows there.
        for (int i = 0; i < 12; ++i) {
            float mid = (lo + hi) * 0.5f;
            if (fits(mid)) {
                lo = mid;
            } else {
                hi = mid;
            }
        }
        result = lo;
    }
    _fitKey = key;
    _fitSize = result;
    return result;
}

float Text::ResolvedFontSize() {
    RectTransform& rt = rectTransform();
    return FitSize(rt.rect(), PixelsPerUnit(rt.LocalToScreenMatrix()));
}

Vec2 Text::PreferredSize() {
    TextStyle st = Style(fontSize);
    if (wrap) st.wrapWidth = rectTransform().rect().width;
    return Renderer::MeasureText(text, st);
}

void Text::Draw(UIDrawContext& ctx) {
    if (text.empty()) return;
    Color c = DrawColor();
    if (c.a <= 0) return;
    const Rect& r = ctx.rect;
    float size = FitSize(r, ctx.renderer.PixelsPerUnit());
    TextStyle st = Style(size);
    if (wrap) st.wrapWidth = std::max(1.0f, r.width);
    Vec2 at;
    // The point lies on the edge or centre line the text is aligned to; y runs up here, so the top
    // is r.y + r.height.
    switch (st.align) {
        case TextAlign::Left: at.x = r.x; break;
        case TextAlign::Right: at.x = r.x + r.width; break;
        default: at.x = r.x + r.width * 0.5f; break;
    }
    switch (st.anchor) {
        case TextAnchor::Top: at.y = r.y + r.height; break;
        case TextAnchor::Bottom: at.y = r.y; break;
        default: at.y = r.y + r.height * 0.5f; break;
    }
    ctx.renderer.DrawText(text, at, st);
}

TWINROLL_COMPONENT(Text, "Text") {
    EnumNames<TextAlignment>::Set({{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3},
                                   {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7},
                                   {"LowerRight", 8}});
    Graphic::RegisterGraphicFields<Text>(r);
    r.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("bold", &Text::bold)
        .Field("alignment", &Text::alignment)
        .Field("wrap", &Text::wrap)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("outlineWidth", &Text::outlineWidth)
        .Field("outlineColor", &Text::outlineColor)
        .Field("shadow", &Text::shadow)
        .Field("shadowDistance", &Text::shadowDistance)
        .Field("shadowColor", &Text::shadowColor)
        .Field("bestFit", &Text::bestFit)
        .Field("minFontSize", &Text::minFontSize)
        .Method("SetText", &Text::SetText);
}

}  // namespace Engine
