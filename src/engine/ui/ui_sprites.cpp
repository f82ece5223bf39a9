// The default controls' sprites. Layout units: 64 per world unit, y down; rasterised at 4×. Outlines are dark
// navy, thick enough to read on a phone.
#include "engine/ui/ui_sprites.h"

#include <cmath>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/sprites.h"

namespace Engine::UISprites {

namespace {

// Shifting makes room for an opaque alpha byte, so 0x2B2D42 becomes 0x2B2D42FF; the alpha is then
// replaced by a.
Color H(uint32_t rgb, float a = 1) {
    Color c = Color::FromRGBA((rgb << 8) | 0xFF);
    c.a = a;
    return c;
}

const Color INK = H(0x2B2D42);
const Color WHITE = H(0xFFFFFF);

// Both ends share x = 0, so the colour changes with y alone, from a at the top to b at the bottom.
Paint Vertical(float top, float bottom, Color a, Color b) { return Paint::Linear({0, top}, {0, bottom}, a, b); }

// A name already registered wins, so a game's replacement for one of these sprites has to be
// registered before EnsureRegistered first runs.
void Add(const char* name, SpriteInfo info, SpriteDrawFn draw) {
    if (!Sprites::Has(name)) Sprites::Register(name, info, std::move(draw));
}

// Size and border are in world units, while the draw functions work in layout units: a size of {2,
// 0.625} is drawn on 128 by 40, and a border of 0.25 covers 16.
SpriteInfo Sized(Vec2 size, Insets border = {}) {
    SpriteInfo i;
    i.size = size;
    i.border = border;
    return i;
}

// The wider ink line goes first and the white one over it, leaving rim units of ink on each side:
// width 9 with rim 4 puts 9 of white on 17 of ink.
void InkedLine(Renderer& r, const std::vector<Vec2>& pts, float width, float rim = 4) {
    r.DrawPolyline(pts, width + rim * 2, INK, LineCap::Round);
    r.DrawPolyline(pts, width, WHITE, LineCap::Round);
}

}  // namespace

void EnsureRegistered() {
    static bool done = false;
    if (done) return;
    done = true;

    Add("ui_knob", Sized({1, 1}), [](Renderer& r, Vec2 c) {
        Vec2 m = c * 0.5f;
        r.FillCircle(m + Vec2{0, 1.5f}, 29.5f, INK);
        // The grey disc ends at y = 60.5 and the white one above it at 56.5, so a 4-unit grey
        // crescent shows along the bottom as shading.
        r.FillCircle(m + Vec2{0, 1.5f}, 27, H(0xB9C0CE));
        r.FillCircle(m - Vec2{0, 1}, 25.5f, Vertical(6, 56, WHITE, H(0xE2E7EF)));
        r.FillEllipse(m - Vec2{0, 12}, {13, 6}, H(0xFFFFFF, 0.8f));
    });

    // Grooves and bars: 128×40 with rounded ends of radius 16 and an 8-unit strip between the borders, so
    // sliced they stretch to any length and height with the ends kept round.
    Add("ui_track", Sized({2, 0.625f}, {0.25f, 0.25f, 0.25f, 0.25f}), [](Renderer& r, Vec2 c) {
        r.FillRoundedRect({1, 1, c.x - 2, c.y - 2}, 15, INK);
        // Inset 3 units further than the ink with a radius 3 smaller, which keeps the rim even
        // around the corners. Darker at the top it reads as a groove; ui_bar runs light to dark
        // and looks raised.
        r.FillRoundedRect({4, 4, c.x - 8, c.y - 8}, 12, Vertical(4, c.y - 4, H(0xA9B1C3), H(0xE3E7EF)));
    });

    Add("ui_bar", Sized({2, 0.625f}, {0.25f, 0.25f, 0.25f, 0.25f}), [](Renderer& r, Vec2 c) {
        r.FillRoundedRect({1, 1, c.x - 2, c.y - 2}, 15, INK);
        r.FillRoundedRect({4, 4, c.x - 8, c.y - 8}, 12, Vertical(4, c.y - 4, WHITE, H(0xC9D0DC)));
        r.FillRoundedRect({12, 7, c.x - 24, 7}, 3.5f, H(0xFFFFFF, 0.75f));
    });

    Add("ui_checkbox", Sized({1, 1}, {0.3f, 0.3f, 0.3f, 0.3f}), [](Renderer& r, Vec2 c) {
        r.FillRoundedRect({2, 2, c.x - 4, c.y - 4}, 15, INK);
        r.FillRoundedRect({5, 5, c.x - 10, c.y - 10}, 12, H(0xB9C0CE));
        // Four units shorter than the grey below it, which leaves a grey lip at the bottom.
        r.FillRoundedRect({5, 5, c.x - 10, c.y - 14}, 12, Vertical(5, c.y - 9, WHITE, H(0xE6EAF1)));
    });

    Add("ui_check", Sized({1, 1}), [](Renderer& r, Vec2) { InkedLine(r, {{15, 33}, {27, 45}, {50, 19}}, 9, 4); });

    // The default skin: plain shapes with the same sizes and slicing a game's own skin would use.
    Add("ui_panel", Sized({4, 3}, {0.5f, 0.5f, 0.5f, 0.5f}), [](Renderer& r, Vec2 c) {
        r.FillRoundedRect({2, 2, c.x - 4, c.y - 4}, 24, INK);
        r.FillRoundedRect({5, 5, c.x - 10, c.y - 10}, 21, Vertical(5, c.y - 5, WHITE, H(0xE9EDF5)));
    });

    Add("ui_banner", Sized({4, 1}, {0.75f, 0.2f, 0.75f, 0.2f}), [](Renderer& r, Vec2 c) {
        r.FillRoundedRect({2, 4, c.x - 4, c.y - 12}, 12, INK);
        r.FillRoundedRect({5, 7, c.x - 10, c.y - 18}, 9, Vertical(7, c.y - 11, WHITE, H(0xDCE1EA)));
    });

    Add("ui_button", Sized({3, 1}, {0.45f, 0.45f, 0.45f, 0.45f}), [](Renderer& r, Vec2 c) {
        // Two ink shapes, one 5 units lower, form a thick base: on a 64-high button the face ends
        // at 52 and the ink at 62, against 3 units of ink at the sides.
        r.FillRoundedRect({3, 8, c.x - 6, c.y - 10}, 22, INK);
        r.FillRoundedRect({3, 3, c.x - 6, c.y - 12}, 22, INK);
        r.FillRoundedRect({6, 6, c.x - 12, c.y - 18}, 19, Vertical(6, c.y - 12, WHITE, H(0xE3E8F0)));
    });

    Add("ui_button_round", Sized({1, 1}), [](Renderer& r, Vec2 c) {
        Vec2 m = c * 0.5f;
        r.FillCircle(m + Vec2{0, 2}, 29, INK);
        r.FillCircle(m - Vec2{0, 1}, 26, Vertical(6, 56, WHITE, H(0xE3E8F0)));
    });

    Add("ui_stick_base", Sized({2, 2}), [](Renderer& r, Vec2 c) {
        Vec2 m = c * 0.5f;
        r.FillCircle(m, 62, Paint::Radial(m, 62, H(0xFFFFFF, 0.10f), H(0xFFFFFF, 0.28f)));
        r.StrokeCircle(m, 60, 4, H(0xFFFFFF, 0.75f));
        r.StrokeCircle(m, 61.5f, 1.5f, H(0x2B2D42, 0.35f));
        // Four small chevrons: which way the view goes.
        for (int k = 0; k < 4; ++k) {
            // Each chevron is the right-pointing one turned about the centre by 0, 90, 180 or 270
            // degrees.
            float a = k * 90.0f;
            Vec2 tip = m + Vec2{50, 0}.Rotated(a);
            Vec2 l = m + Vec2{42, -7}.Rotated(a), rr = m + Vec2{42, 7}.Rotated(a);
            r.DrawPolyline({l, tip, rr}, 4, H(0xFFFFFF, 0.8f));
        }
    });
}

}  // namespace Engine::UISprites
