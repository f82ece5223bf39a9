/*
 * Draws a string at the object's place in the world and estimates a box around it for culling.
 * Style copies the component's fields into a TextStyle at each draw, so a changed field takes
 * effect the next time the text is drawn.
 */
#include "engine/render/text_renderer.h"

#include "engine/content/component_registry.h"
#include "engine/render/renderer.h"

namespace Engine {

TextStyle TextRenderer::Style() const {
    TextStyle s;
    s.size = fontSize;
    s.bold = bold;
    s.color = color;
    s.outline = outlineWidth;
    s.outlineColor = outlineColor;
    s.shadowOffset = shadowOffset;
    s.shadowColor = shadowColor;
    s.align = alignment;
    s.anchor = anchor;
    s.wrapWidth = wrapWidth;
    s.lineSpacing = lineSpacing;
    return s;
}

void TextRenderer::Draw(Renderer& r, const Camera&) {
    if (text.empty() || color.a <= 0) return;
    r.PushTransform(transform().WorldMatrix());
    r.DrawText(text, {}, Style());
    r.PopTransform();
}

bool TextRenderer::WorldBounds(Rect& out) const {
    // Agrees with Draw, which paints nothing for an empty string.
    if (text.empty()) return false;
    // A generous box: measuring exactly would open fonts for every culling test.
    float lines = 1;
    for (char c : text) lines += c == '\n' ? 1.0f : 0.0f;
    // size() counts bytes, so a UTF-8 character of several bytes only widens the estimate.
    float w = wrapWidth > 0 ? wrapWidth : float(text.size()) * fontSize * 0.75f;
    float h = lines * fontSize * 1.3f * lineSpacing;
    // Reaches a full width and height to each side of the origin, since alignment and anchor
    // decide where the text lies around it. For "+1" at size 0.5, w is 0.75 and h is 0.65, giving
    // a box from (-1.25, -1.15) that measures 2.5 x 2.3.
    Rect local{-w - fontSize, -h - fontSize, 2 * w + 2 * fontSize, 2 * h + 2 * fontSize};
    out = BoundsOf(transform().WorldMatrix(), local);
    return true;
}

TWINROLL_COMPONENT(TextRenderer, "TextRenderer") {
    EnumNames<TextAlign>::Set({{"Left", 0}, {"Center", 1}, {"Right", 2}});
    EnumNames<TextAnchor>::Set({{"Top", 0}, {"Middle", 1}, {"Bottom", 2}});
    Drawable::RegisterDrawableFields(r);
    r.Field("text", &TextRenderer::text)
        .Field("fontSize", &TextRenderer::fontSize)
        .Field("bold", &TextRenderer::bold)
        .Field("color", &TextRenderer::color)
        .Field("outlineWidth", &TextRenderer::outlineWidth)
        .Field("outlineColor", &TextRenderer::outlineColor)
        .Field("shadowOffset", &TextRenderer::shadowOffset)
        .Field("shadowColor", &TextRenderer::shadowColor)
        .Field("alignment", &TextRenderer::alignment)
        .Field("anchor", &TextRenderer::anchor)
        .Field("wrapWidth", &TextRenderer::wrapWidth)
        .Field("lineSpacing", &TextRenderer::lineSpacing);
}

}  // namespace Engine
