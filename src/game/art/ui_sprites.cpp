// The game's UI sprites: buttons, panels, the title ribbon and the icons. Layout units: 64 per world unit,
// y down; rasterised at 4×. Outlines are the same dark navy as the rest of the game's art, thick enough to read
// on a phone. Drawn in whites and greys so an Image's colour tints them.
#include <cmath>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/sprites.h"
#include "game/art/art_palette.h"
#include "game/art/game_sprites.h"

namespace GameArt {

using namespace Engine;

namespace {

// A name that is already registered keeps its earlier sprite and this one is dropped. The round
// button, the panel and the button call Register directly, so they skip that check.
void Add(const char* name, SpriteInfo info, SpriteDrawFn draw) {
    if (!Sprites::Has(name)) Sprites::Register(name, info, std::move(draw));
}

SpriteInfo Sized(Vec2 size, Insets border = {}) {
    SpriteInfo i;
    i.size = size;
    i.border = border;
    return i;
}

// An icon shape: a dark rim, then the white body.
void InkedPolygon(Renderer& r, const std::vector<Vec2>& pts, float rim = 5) {
    // The stroke is twice the rim because half of it falls inside the outline, where the white
    // fill then covers it. With the default rim of 5 a 10-unit stroke leaves 5 units of ink
    // showing outside.
    r.StrokePolygon(pts, rim * 2, INK);
    r.FillPolygon(pts, INK);
    r.FillPolygon(pts, WHITE);
    r.StrokePolygon(pts, 1.0f, H(0xFFFFFF, 0.6f));
}

void InkedLine(Renderer& r, const std::vector<Vec2>& pts, float width, float rim = 4) {
    // The wider ink line goes down first and shows by rim on both sides: width 8 with rim 4 is 16
    // units of ink under 8 of white. Round caps carry the rim past the ends too.
    r.DrawPolyline(pts, width + rim * 2, INK, LineCap::Round);
    r.DrawPolyline(pts, width, WHITE, LineCap::Round);
}

void InkedRoundRect(Renderer& r, Rect rect, float radius, float rim = 4) {
    // The radius grows with the box so the rim stays equally thick round the corners. An 11 by 36
    // bar of radius 4 gets a 19 by 44 backing of radius 8.
    r.FillRoundedRect({rect.x - rim, rect.y - rim, rect.width + rim * 2, rect.height + rim * 2}, radius + rim, INK);
    r.FillRoundedRect(rect, radius, WHITE);
}

}  // namespace

// Nothing in this file runs this at start-up, so it has to be called. The 1×1 icons use fixed
// coordinates on a 64 by 64 canvas and ignore the size passed in; resizing one means redrawing its
// points.
void RegisterUiSprites() {
    Sprites::Register("button_round", [](Renderer& r, Vec2 c) {
        Vec2 m = c * 0.5f;
        // Three discs, each smaller and higher than the last, leave a lip at the bottom. On a
        // 64-unit canvas the face ends at 55.5, the grey at 60.5 and the ink at 63.5.
        r.FillCircle(m + Vec2{0, 2.5f}, 29, INK);
        r.FillCircle(m + Vec2{0, 2}, 26.5f, H(0xB9C0CE));
        r.FillCircle(m - Vec2{0, 1.5f}, 25, Vertical(6, 56, H(0xFFFFFF), H(0xE3E8F0)));
        r.FillEllipse(m - Vec2{0, 12}, {16, 7}, H(0xFFFFFF, 0.7f));
    });

    SpriteInfo panel;
    panel.size = {4, 3};
    panel.border = {0.5f, 0.5f, 0.5f, 0.5f};
    Sprites::Register("panel", panel, [](Renderer& r, Vec2 c) {
        Rect o{2, 2, c.x - 4, c.y - 6};
        r.FillRoundedRect({2, 6, c.x - 4, c.y - 7}, 24, H(0x2B2D42, 0.35f));
        r.FillRoundedRect(o, 24, Vertical(2, c.y, H(0xFFFFFF), H(0xE9EDF5)));
        // The inner line is inset 4.5 units from the face on all sides, so its radius is 24 - 4.5
        // = 19.5 to follow the same corners.
        r.StrokeRoundedRect({6.5f, 6.5f, c.x - 13, c.y - 15}, 19.5f, 2, H(0xFFFFFF));
        r.StrokeRoundedRect(o, 24, 3, INK);
    });

    SpriteInfo button;
    button.size = {3, 1};
    button.border = {0.45f, 0.45f, 0.45f, 0.45f};
    Sprites::Register("button", button, [](Renderer& r, Vec2 c) {
        // The face stops 9 units above the bottom edge, the grey slab 4 and the ink 2, which gives
        // the button its thick lower lip. Change one height and the others must follow.
        Rect face{3, 3, c.x - 6, c.y - 12};
        r.FillRoundedRect({3, 8, c.x - 6, c.y - 10}, 22, INK);
        r.FillRoundedRect({5, 8, c.x - 10, c.y - 12}, 20, H(0xB9C0CE));
        r.FillRoundedRect(face, 22, Vertical(3, c.y - 9, H(0xFFFFFF), H(0xE3E8F0)));
        r.StrokeRoundedRect(face, 22, 2.5f, INK);
        r.FillRoundedRect({16, 8, c.x - 32, 10}, 5, H(0xFFFFFF, 0.65f));
    });

    Add("ui_ribbon", Sized({4, 1}, {0.75f, 0.2f, 0.75f, 0.2f}), [](Renderer& r, Vec2 c) {
        // Tails behind, then the band, in greys to be tinted.
        std::vector<Vec2> left{{2, 18}, {40, 18}, {40, 58}, {2, 58}, {14, 38}};
        // The left tail mirrored: each x becomes c.x - x, so both tails keep their shape at
        // another width.
        std::vector<Vec2> right{{c.x - 2, 18}, {c.x - 40, 18}, {c.x - 40, 58}, {c.x - 2, 58}, {c.x - 14, 38}};
        for (auto* tail : {&left, &right}) {
            r.StrokePolygon(*tail, 5, INK);
            r.FillPolygon(*tail, H(0xB6BDCC));
        }
        Rect band{22, 4, c.x - 44, c.y - 14};
        r.FillRoundedRect({band.x - 3, band.y - 3, band.width + 6, band.height + 6}, 12, INK);
        r.FillRoundedRect(band, 9, Vertical(band.y, band.y + band.height, WHITE, H(0xDCE1EA)));
        r.FillRoundedRect({band.x + 10, band.y + 5, band.width - 20, 6}, 3, H(0xFFFFFF, 0.7f));
    });

    // ---- Icons (white with a dark rim; 1×1) ----
    Add("ui_icon_pause", Sized({1, 1}), [](Renderer& r, Vec2) {
        // With 4 units of rim the bars' ink spans 13 to 32 and 32 to 51, so the two rims just meet
        // at the centre.
        InkedRoundRect(r, {17, 14, 11, 36}, 4);
        InkedRoundRect(r, {36, 14, 11, 36}, 4);
    });
    Add("ui_icon_play", Sized({1, 1}), [](Renderer& r, Vec2) { InkedPolygon(r, {{22, 13}, {51, 32}, {22, 51}}); });
    Add("ui_icon_close", Sized({1, 1}), [](Renderer& r, Vec2) {
        InkedLine(r, {{18, 18}, {46, 46}}, 10);
        InkedLine(r, {{46, 18}, {18, 46}}, 10);
        r.DrawLine({18, 18}, {46, 46}, 10, WHITE);  // the first stroke's white over the second's rim
    });
    Add("ui_icon_arrow", Sized({1, 1}), [](Renderer& r, Vec2) {
        InkedPolygon(r, {{12, 25}, {32, 25}, {32, 12}, {54, 32}, {32, 52}, {32, 39}, {12, 39}});
    });
    Add("ui_icon_home", Sized({1, 1}), [](Renderer& r, Vec2) {
        // The door is a notch in the one outline, 10 units wide, so the 5-unit rims from its two
        // sides fill it with ink.
        InkedPolygon(r, {{32, 10}, {55, 31}, {48, 31}, {48, 53}, {37, 53}, {37, 40}, {27, 40}, {27, 53}, {16, 53},
                         {16, 31}, {9, 31}});
    });
    Add("ui_icon_replay", Sized({1, 1}), [](Renderer& r, Vec2) {
        std::vector<Vec2> arc;
        for (int i = 0; i <= 24; ++i) {
            // With y down, growing angles run clockwise: from -60 to 210 degrees, leaving a
            // 90-degree gap.
            float a = (-60 + 270.0f * float(i) / 24.0f) * DEG2RAD;
            arc.push_back({32 + std::cos(a) * 17, 33 + std::sin(a) * 17});
        }
        InkedLine(r, arc, 8);
        // The head sits on the arc's first point, and its corner offsets are set by hand for that
        // angle, so they need redoing if the start moves.
        Vec2 end = arc.front();
        InkedPolygon(r, {end + Vec2{-10, -8}, end + Vec2{9, -13}, end + Vec2{5, 7}}, 3.5f);
    });
    Add("ui_icon_sound", Sized({1, 1}), [](Renderer& r, Vec2) {
        InkedPolygon(r, {{10, 25}, {20, 25}, {33, 13}, {33, 51}, {20, 39}, {10, 39}}, 4);
        std::vector<Vec2> wave;
        for (int i = 0; i <= 12; ++i) {
            float a = (-50 + 100.0f * float(i) / 12.0f) * DEG2RAD;
            wave.push_back({33 + std::cos(a) * 15, 32 + std::sin(a) * 15});
        }
        InkedLine(r, wave, 5, 3.5f);
    });
    // Two arrows chasing each other round: hand control to the other ball.
    Add("ui_icon_switch", Sized({1, 1}), [](Renderer& r, Vec2) {
        for (int half = 0; half < 2; ++half) {
            std::vector<Vec2> arc;
            // The arcs cover 200 to 320 and 20 to 140 degrees, half a turn apart, leaving
            // 60-degree gaps for the heads.
            const float from = half == 0 ? 200.0f : 20.0f;
            for (int i = 0; i <= 12; ++i) {
                float a = (from + 120.0f * float(i) / 12.0f) * DEG2RAD;
                arc.push_back({32 + std::cos(a) * 17, 32 + std::sin(a) * 17});
            }
            InkedLine(r, arc, 7, 3.5f);
            Vec2 end = arc.back();
            // The last two points give the heading, so the head follows the arc if its angles
            // change; the arc needs at least two distinct points.
            Vec2 along = (end - arc[arc.size() - 2]).Normalized();
            Vec2 side{-along.y, along.x};
            InkedPolygon(r, {end + along * 9, end + side * 9, end - side * 9}, 3);
        }
    });
    // A chevron pointing up with a bar under it: jump.
    Add("ui_icon_jump", Sized({1, 1}), [](Renderer& r, Vec2) {
        InkedPolygon(r, {{32, 9}, {54, 33}, {41, 33}, {41, 45}, {23, 45}, {23, 33}, {10, 33}});
        // Drawn after the arrow: the bar's ink starts at 45.5, just under the arrow's white at 45,
        // and covers its lower rim.
        InkedRoundRect(r, {17, 49, 30, 7}, 3.5f, 3.5f);
    });
    // A pointing hand (index finger up): the hint that shows which button to press.
    Add("ui_icon_hand", Sized({1, 1}), [](Renderer& r, Vec2) {
        std::vector<Vec2> hand{{27, 6},  {33, 6},  {36, 10}, {36, 27}, {44, 28}, {52, 31},
                               {54, 37}, {53, 48}, {47, 58}, {24, 58}, {16, 47}, {11, 36},
                               {13, 32}, {18, 33}, {24, 39}, {24, 10}};
        InkedPolygon(r, hand, 4);
        // These creases start on the outline's own corners at the knuckles and part the folded
        // fingers; move them along with the hand's points.
        r.DrawPolyline({{36, 27}, {36, 36}}, 2.5f, INK, LineCap::Round);
        r.DrawPolyline({{44, 28}, {44, 37}}, 2.5f, INK, LineCap::Round);
    });
    // The faces of the switch button: the ball under control, round mark for Red, square mark for Blue.
    Add("ui_ball_red", Sized({1, 1}), [](Renderer& r, Vec2) {
        // The ink disc sits one unit lower than the ball, so the rim is 2.5 units at the top and
        // 4.5 at the bottom.
        r.FillCircle({32, 33}, 25, INK);
        r.FillCircle({32, 32}, 21.5f, Vertical(10, 54, H(0xFF7A7E), H(0xE0353B)));
        r.FillCircle({32, 32}, 8, INK);
        r.FillCircle({32, 32}, 5.5f, WHITE);
        r.FillEllipse({25, 20}, {7, 4}, H(0xFFFFFF, 0.55f));
    });
    Add("ui_ball_blue", Sized({1, 1}), [](Renderer& r, Vec2) {
        r.FillCircle({32, 33}, 25, INK);
        r.FillCircle({32, 32}, 21.5f, Vertical(10, 54, H(0x7CCBFF), H(0x2D8FE0)));
        // The square is 16 across, like the red ball's round mark, so shape as well as colour
        // tells the two apart.
        r.FillRoundedRect({24, 24, 16, 16}, 2.5f, INK);
        r.FillRoundedRect({26.5f, 26.5f, 11, 11}, 1.5f, WHITE);
        r.FillEllipse({25, 20}, {7, 4}, H(0xFFFFFF, 0.55f));
    });
    // An eye: the look-around stick.
    Add("ui_icon_eye", Sized({1, 1}), [](Renderer& r, Vec2) {
        std::vector<Vec2> lid;
        for (int i = 0; i <= 24; ++i) {
            float t = float(i) / 24.0f * 2 * 3.14159265f;
            lid.push_back({32 + std::cos(t) * 24, 32 + std::sin(t) * 13});
        }
        InkedPolygon(r, lid, 4);
        // The pupil's radius of 9 leaves 4 units of white above and below inside the lid's
        // half-height of 13.
        r.FillCircle({32, 32}, 9, INK);
        r.FillCircle({35, 29}, 3, WHITE);
    });
}

}  // namespace GameArt
