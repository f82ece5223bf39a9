// Text drawing: lines are rasterised by the font cache at the pixel size they appear at (so labels stay sharp
// at any zoom) and drawn as tinted quads: drop shadow, outline ring, then the fill.
#include <algorithm>
#include <cmath>

#include "engine/render/fonts.h"
#include "engine/render/renderer.h"

namespace Engine {

// Draws and measures styled text. DrawText turns the style's size into a whole pixel size through
// PixelsPerUnit(), lays the lines out at that size and keeps every position in text pixels until
// toPx converts it, so style lengths are divided by unit first. MeasureText repeats the same
// layout and line-step arithmetic without the transform, so its result is in the style's own units
// and does not follow the zoom.
void Renderer::DrawText(const std::string& text, Vec2 at, const TextStyle& st) {
    if (!_draws || text.empty() || st.size <= 0) return;
    const float ppu = PixelsPerUnit();
    int px = int(std::lround(st.size * ppu));
    if (px < 3) return;  // unreadable anyway
    px = std::min(px, Fonts::MAX_PIXEL_SIZE);
    // Taken after px is rounded and capped, so capped text still covers its full size with a
    // stretched texture. Size 0.5 at 64 pixels per unit gives px 32 and unit 1/64.
    const float unit = st.size / float(px);  // local units per text pixel
    FontMetrics fm = Fonts::Metrics(st.bold, px);
    if (fm.height <= 0) return;
    auto lines = Fonts::Layout(text, st.bold, px, st.wrapWidth > 0 ? st.wrapWidth / unit : 0);
    const float step = fm.lineSkip * st.lineSpacing;
    // The first line counts its full height and each further one a step: height 20, step 24 and
    // three lines give 68.
    const float blockH = fm.height + step * float(lines.size() - 1);
    float top = 0;
    if (st.anchor == TextAnchor::Middle) top = -blockH * 0.5f;
    if (st.anchor == TextAnchor::Bottom) top = -blockH;
    // A thin outline never rounds away: 0.005 at unit 1/64 is 0.32 pixels, raised to 1.
    const int outlinePx = st.outline > 0 ? std::max(1, int(std::lround(st.outline / unit))) : 0;
    const float down = yUp() ? -1.0f : 1.0f;
    const Affine2D& m = CurrentTransform();
    const bool axisAligned = std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f;
    const bool shadow = st.shadowOffset.SqrLength() > 0 && st.shadowColor.a > 0;

    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // An empty line draws nothing but keeps its slot, because y comes from the index.
        if (line.empty()) continue;
        Texture fill = Fonts::Line(line, st.bold, px);
        if (!fill) continue;
        Texture ring = outlinePx > 0 ? Fonts::Line(line, st.bold, px, outlinePx) : Texture{};
        float w = float(fill.width());
        float x = 0;
        if (st.align == TextAlign::Center) x = -w * 0.5f;
        if (st.align == TextAlign::Right) x = -w;
        float y = top + step * float(i);
        // Text pixels -> local -> output pixels.
        auto toPx = [&](float tx, float ty) { return m.Apply({at.x + tx * unit, at.y + down * ty * unit}); };
        Vec2 snap{};
        // Moves the line's top-left corner onto a whole output pixel. Shadow, ring and fill share
        // the shift, so they stay aligned with each other.
        if (axisAligned) {
            Vec2 o = toPx(x, y);
            snap = Vec2{std::round(o.x), std::round(o.y)} - o;
        }
        auto quad = [&](const Texture& t, float ox, float oy, Color c) {
            if (!t || c.a <= 0) return;
            float tw = float(t.width()), th = float(t.height());
            Vec2 q[4] = {toPx(ox, oy) + snap, toPx(ox + tw, oy) + snap, toPx(ox + tw, oy + th) + snap,
                         toPx(ox, oy + th) + snap};
            TexturedQuadPixels(t.LevelFor(ppu * unit), q, c, {0, 0, 1, 1});
        };
        // Painter's order: both shadow quads go down before the ring, and the fill comes last.
        if (shadow) {
            float sx = st.shadowOffset.x / unit, sy = st.shadowOffset.y / unit;
            if (ring) quad(ring, x - outlinePx + sx, y - outlinePx + sy, st.shadowColor);
            quad(fill, x + sx, y + sy, st.shadowColor);
        }
        if (ring) quad(ring, x - outlinePx, y - outlinePx, st.outlineColor);
        quad(fill, x, y, st.color);
    }
}

Vec2 Renderer::MeasureText(const std::string& text, const TextStyle& st) {
    if (text.empty() || st.size <= 0) return {};
    // Measured at the drawn size when that is a sensible pixel size, else at a reference size and scaled.
    int px = st.size >= 6 ? std::min(int(std::lround(st.size)), Fonts::MAX_PIXEL_SIZE) : 64;
    float unit = st.size / float(px);
    FontMetrics fm = Fonts::Metrics(st.bold, px);
    if (fm.height <= 0) return {};
    auto lines = Fonts::Layout(text, st.bold, px, st.wrapWidth > 0 ? st.wrapWidth / unit : 0);
    int widest = 0;
    for (auto& l : lines) widest = std::max(widest, Fonts::LineWidth(l, st.bold, px));
    float h = fm.height + fm.lineSkip * st.lineSpacing * float(lines.size() - 1);
    return {widest * unit, h * unit};
}

}  // namespace Engine
