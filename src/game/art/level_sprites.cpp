// The level's procedural sprites. Each draws in layout units (64 per world unit, y down) and is rasterised at
// 4×. Art that levels tint per ball (gates, keys, particles) is drawn in whites and greys so
// the tint gives the colour; the rest is drawn in full colour. Outlines are dark navy and thick enough to read
// at phone size.
#include <cmath>
#include <vector>

#include "engine/render/sprites.h"
#include "game/art/art_palette.h"
#include "game/art/game_sprites.h"
#include "game/art/hazard_sprites.h"

namespace GameArt {

using namespace Engine;

namespace {

const float LINE = 2.5f;  // outline width, layout units

// Walks 2 × points vertices around c, alternating outer and inner radius, each 180/points degrees
// after the last. With five points that is ten vertices 36° apart. Since y runs down, the default
// start of -90 puts the first tip straight up. Zero points gives an empty list.
std::vector<Vec2> Star(Vec2 c, float outer, float inner, int points, float rotationDeg = -90) {
    std::vector<Vec2> pts;
    for (int i = 0; i < points * 2; ++i) {
        float r = (i % 2 == 0) ? outer : inner;
        float a = (rotationDeg + 180.0f * float(i) / float(points)) * DEG2RAD;
        pts.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    return pts;
}

// Samples a parametric heart curve at 96 angles, stopping one step short of a full turn so the
// first vertex isn't repeated. The formula has y up, hence the minus when a point is stored.
// Before scaling, x spans -16 to 16 and the bottom tip lies 17 below c, so scale 1.72 gives a
// half-width of about 27.5 and a tip about 29.2 down.
std::vector<Vec2> Heart(Vec2 c, float scale) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 96; ++i) {
        float t = 2 * PI * float(i) / 96.0f;
        float x = 16 * std::pow(std::sin(t), 3.0f);
        float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        pts.push_back({c.x + x * scale, c.y - y * scale});
    }
    return pts;
}

// Arch: a rectangle with a half-disc on top.
std::vector<Vec2> Arch(float x0, float x1, float top, float bottom) {
    // The radius is half the width, so the curve takes up that much of the height and the straight
    // sides are simply the polygon edges from the bottom corners to the arc's ends. Arch(5, 75, 4,
    // 106) has radius 35 and its arc centre at (40, 39), leaving sides from y 39 to 106. The
    // bottom must lie below that centre, or the outline folds over itself.
    std::vector<Vec2> pts;
    float r = (x1 - x0) * 0.5f, cx = (x0 + x1) * 0.5f, cy = top + r;
    pts.push_back({x0, bottom});
    for (int i = 0; i <= 48; ++i) {
        float a = PI + PI * float(i) / 48.0f;  // left, over the top, to the right (y down)
        pts.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    pts.push_back({x1, bottom});
    return pts;
}

// A soft white spot: alpha is the strength at the centre, fading to nothing at the distance of the
// larger radius. It goes on after the fill it brightens, since a later fill would cover it.
void Shine(Renderer& r, Vec2 c, Vec2 radii, float alpha, float rotation = -30) {
    r.FillEllipse(c, radii, Paint::Radial(c, std::max(radii.x, radii.y), H(0xFFFFFF, alpha), H(0xFFFFFF, 0)),
                  rotation);
}

// Pebbles that wrap around the tile edges, so tiles join without seams.
void Pebbles(Renderer& r, Vec2 canvas, const std::vector<Vec3>& stones, Color dark, Color light) {
    // Each stone packs its centre in x and y and its radius in z. It is drawn nine times, shifted
    // by whole tiles, so whatever sticks out on one side comes back in on the other: at x 63 with
    // radius 2.4 it spans 60 to 66, and the copy shifted left fills -4 to 2.
    for (const Vec3& s : stones) {
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                Vec2 c{s.x + dx * canvas.x, s.y + dy * canvas.y};
                // The dark ellipse is larger and sits 0.8 lower than the light one, so it shows
                // mainly beneath the stone as a shaded underside. For radius 3.2 the dark rim is
                // about 1.3 thick at the bottom and hidden at the top.
                r.FillEllipse(c + Vec2{0, 0.8f}, {s.z * 1.25f, s.z}, dark);
                r.FillEllipse(c, {s.z * 1.15f, s.z * 0.85f}, light);
            }
        }
    }
}

// The dirt shared by ground_tile and grass_tile, so the two match where they stand side by side.
// It covers the whole canvas and must therefore be painted before anything else in a tile.
void Ground(Renderer& r, Vec2 c) {
    r.FillRect({0, 0, c.x, c.y}, Vertical(0, c.y, H(0xB27D48), H(0x96653A)));
    Pebbles(r, c, {{10, 14, 3.2f}, {40, 8, 2.4f}, {52, 34, 3.6f}, {22, 44, 2.8f}, {6, 58, 2.2f}, {36, 56, 3.0f}},
            H(0x7A5230), H(0xC79A66));
    // These specks get no wrapped copies, so each centre has to stay at least its 1.2 radius away
    // from the tile's edges.
    for (auto p : std::vector<Vec2>{{28, 24}, {58, 18}, {14, 32}, {46, 48}, {60, 60}, {30, 4}})
        r.FillCircle(p, 1.2f, H(0x6F4A2B, 0.6f));
}

}  // namespace

// Called by RegisterSprites, behind its run-once flag and ahead of UseGameSpritesInEngine, which
// refers to particle_dot, spark, star and confetti by name; renaming one here means renaming it
// there. In the drawing functions c is the canvas size in layout units, so a size of {1, 1.5}
// gives 64 by 96. Gradient coordinates are canvas positions, not offsets within a shape, and later
// shapes cover earlier ones, so the order of calls is part of each picture.
void RegisterLevelSprites() {
    // ---- Hazards ----
    SpriteInfo spike;
    spike.pivot = {0.5f, 0};
    // The canvas size is ignored here: the coordinates are written for 64 by 64 and have to be
    // redrawn if the sprite's size changes.
    Sprites::Register("spike", spike, [](Renderer& r, Vec2) {
        // A steel spike on a strip of base plate that runs edge to edge, so a tiled row joins up.
        r.FillRect({0, 50, 64, 14}, Vertical(50, 64, H(0x8D96A8), H(0x5E6678)));
        // Ink goes along the top and bottom of the strip but not its ends; a full outline would
        // draw a vertical bar between neighbouring spikes.
        r.FillRect({0, 50, 64, 2.5f}, INK);
        r.FillRect({0, 61.5f, 64, 2.5f}, INK);
        // The whole triangle is used for the outline alone. The fill is two halves meeting at x
        // 32, light on the left and darker on the right, which makes the spike look faceted. Its
        // base at y 52 overlaps the strip's top ink, so the two outlines merge.
        std::vector<Vec2> tri{{7, 52}, {32, 5}, {57, 52}};
        r.FillPolygon({{7, 52}, {32, 5}, {32, 52}}, Vertical(5, 52, H(0xFFFFFF), H(0xD5DBE6)));
        r.FillPolygon({{32, 5}, {57, 52}, {32, 52}}, Vertical(5, 52, H(0xC3CAD8), H(0x8E97AA)));
        r.StrokePolygon(tri, LINE, INK);
        r.DrawLine({29, 14}, {20, 40}, 2.2f, H(0xFFFFFF, 0.8f));
    });

    Sprites::Register("saw", [](Renderer& r, Vec2 c) {
        Vec2 m = c * 0.5f;
        const int teeth = 14;
        std::vector<Vec2> blade;
        // Each tooth takes one step of 360/14, about 25.7°: a root at radius 24.5, then a tip at
        // 30.5 placed 62% of the way along. The edge rises over about 15.9° and drops over 9.8°,
        // so the teeth lean clockwise on screen. Half the outline brings the tips to 31.75, just
        // inside the 32 available.
        for (int i = 0; i < teeth; ++i) {
            float a0 = 2 * PI * float(i) / teeth, step = 2 * PI / teeth;
            blade.push_back(m + Vec2{std::cos(a0), std::sin(a0)} * 24.5f);
            blade.push_back(m + Vec2{std::cos(a0 + step * 0.62f), std::sin(a0 + step * 0.62f)} * 30.5f);
        }
        r.FillPolygon(blade, Paint::Radial(m + Vec2{-6, -7}, 34, H(0xF7F9FC), H(0x9AA3B5)));
        r.StrokePolygon(blade, LINE, INK);
        r.StrokeCircle(m, 18, 2, H(0x7D8699));
        // Six slots, 60° apart and 28° long. The angle is worked out in radians and converted,
        // because StrokeArc is given degrees.
        for (int i = 0; i < 6; ++i) {
            float a = 2 * PI * float(i) / 6 + 0.3f;
            r.StrokeArc(m, 12.5f, a * RAD2DEG, a * RAD2DEG + 28, 3, H(0x7D8699, 0.8f));
        }
        r.FillCircle(m, 7, Paint::Radial(m + Vec2{-2, -2}, 8, H(0x9099AB), H(0x4A5163)));
        r.StrokeCircle(m, 7, 2, INK);
        r.FillCircle(m, 2.2f, H(0xDDE2EA));
    });

    SpriteInfo water;
    water.size = {2, 2};
    water.border = {0, 0.4f, 0, 0.1f};
    // A pool: "water" is blue (only Blue swims it, Red sinks); "water_hot" is a red pool for the levels where
    // it is the other way round, so a player can tell the two apart at a glance.
    struct PoolColors {
        // Colours as 0xRRGGBB without alpha, which the drawing code adds: top and bottom shade the
        // body, glow lights the band at the surface.
        uint32_t top, bottom, glow;
    };
    // Builds a drawing function for one set of colours. The inner lambda holds its own copy of k,
    // because the parameter is gone once pool returns and a reference would dangle.
    auto pool = [](PoolColors k) {
        return [k](Renderer& r, Vec2 c) {
            r.FillRect({0, 8, c.x, c.y - 8}, Vertical(8, c.y, H(k.top, 0.82f), H(k.bottom, 0.9f)));
            std::vector<Vec2> crest;
            for (int i = 0; i <= 64; ++i) {
                // Two full sine periods across the width, so the crest has the same height, 9, at
                // both ends and pools placed side by side join up. It moves between 6.5 and 11.5.
                float x = c.x * float(i) / 64.0f;
                crest.push_back({x, 9 + std::sin(x / c.x * 2 * PI * 2) * 2.5f});
            }
            // Laid over the body and fading out by y 20, so the light surface melts into the
            // water. It starts at 2, above the body's top at 8, and so also backs the crest's
            // peaks.
            r.FillRect({0, 2, c.x, 18}, Vertical(2, 20, H(k.glow, 0.9f), H(k.top, 0)));
            r.DrawPolyline(crest, 3, H(0xFFFFFF, 0.95f));
        };
    };
    Sprites::Register("water", water, pool({0x4FC3F7, 0x1E88E5, 0x9BE7FF}));
    Sprites::Register("water_hot", water, pool({0xFF8A65, 0xE53935, 0xFFCCBC}));

    SpriteInfo wave;
    wave.size = {1, 0.5f};
    Sprites::Register("water_wave", wave, [](Renderer& r, Vec2 c) {
        // One period of the surface per tile: tiled along a pool it waves continuously.
        std::vector<Vec2> surface;
        for (int i = 0; i <= 32; ++i) {
            float x = c.x * float(i) / 32.0f;
            surface.push_back({x, 10 + std::sin(x / c.x * 2 * PI) * 4});
        }
        // The surface is kept apart from the body, which adds the two bottom corners to close the
        // shape. Stroking the body instead would draw the white line down the sides and along the
        // bottom as well.
        std::vector<Vec2> body = surface;
        body.push_back({c.x, c.y});
        body.push_back({0, c.y});
        r.FillPolygon(body, Vertical(6, c.y, H(0x7FD8FA, 0.9f), H(0x29A3E6, 0.85f)));
        r.DrawPolyline(surface, 3.5f, H(0xFFFFFF, 0.95f), LineCap::Butt);
        r.FillEllipse({18, 19}, {6, 1.6f}, H(0xFFFFFF, 0.45f));
        r.FillEllipse({46, 24}, {4, 1.2f}, H(0xFFFFFF, 0.35f));
    });

    // ---- Mechanisms ----
    SpriteInfo gate;
    gate.size = {1.25f, 1.75f};
    gate.pivot = {0.5f, 0};
    Sprites::Register("gate", gate, [](Renderer& r, Vec2 c) {
        float w = c.x, h = c.y;
        // On the 80 by 112 canvas the frame and the opening below share the arc centre (40, 39),
        // with radii 35 and 24, so the stone band is 11 thick all the way round. Changing one
        // arch's sides or top without the other makes it uneven.
        auto frame = Arch(5, w - 5, 4, h - 6);
        // The frame's shape moved by (2, 4), painted first so that only the part peeping out
        // beneath the frame is seen.
        r.FillShadowPolygon(Arch(7, w - 3, 8, h - 2), 4, H(0x000000, 0.25f));
        r.FillPolygon(frame, Vertical(4, h, H(0xFFFFFF), H(0xC9CDD6)));
        r.StrokePolygon(frame, LINE, INK);
        auto opening = Arch(16, w - 16, 15, h - 6);
        r.FillPolygon(opening, Vertical(15, h, H(0x3B3F5C), H(0x1F2133)));
        r.StrokePolygon(opening, 2, INK);
        // Stone joints on the frame.
        for (float y : {h * 0.55f, h * 0.75f}) {
            // The joints run from the inner edge of the frame's outline to the outer edge of the
            // opening's. At y 61.6 and 84 they are below the arc centre, where the sides are
            // straight; higher up the same x values would miss the band.
            r.DrawLine({6.5f, y}, {15, y}, 1.6f, H(0xA4A9B5), LineCap::Butt);
            r.DrawLine({w - 15, y}, {w - 6.5f, y}, 1.6f, H(0xA4A9B5), LineCap::Butt);
        }
        // The keystone narrows from 12 to 8 and reaches from just above the frame down to the top
        // of the opening at 15. Its corners are repeated in the stroke that follows, so change
        // both together.
        r.FillPolygon({{w * 0.5f - 6, 2}, {w * 0.5f + 6, 2}, {w * 0.5f + 4, 15}, {w * 0.5f - 4, 15}},
                      Vertical(2, 15, H(0xFFFFFF), H(0xD9DCE3)));
        r.StrokePolygon({{w * 0.5f - 6, 2}, {w * 0.5f + 6, 2}, {w * 0.5f + 4, 15}, {w * 0.5f - 4, 15}}, 2, INK);
        // The sill comes after both arches because it hides their bottom edges at h - 6, outlines
        // included.
        r.FillRoundedRect({1, h - 9, w - 2, 8}, 3, Vertical(h - 9, h, H(0xE3E6EC), H(0xA8AEBB)));
        r.StrokeRoundedRect({1, h - 9, w - 2, 8}, 3, 2, INK);
        Shine(r, {20, h * 0.45f}, {2.5f, 14}, 0.55f, 0);
    });

    SpriteInfo key;
    key.size = {1, 0.5f};
    Sprites::Register("key", key, [](Renderer& r, Vec2) {
        // Traced clockwise: the shaft from x 24 to 58, then back along its underside with two
        // teeth hanging down to y 26 and 28. The shaft starts inside the bow's ring, which is
        // drawn later and covers that end.
        std::vector<Vec2> body{{24, 12}, {58, 12}, {58, 19}, {56, 19}, {56, 26}, {50, 26}, {50, 19}, {46, 19},
                               {46, 28}, {40, 28}, {40, 19}, {24, 19}};
        Paint metal = Vertical(4, 28, H(0xFFFFFF), H(0xCFCFD6));
        r.FillPolygon(body, metal);
        r.StrokePolygon(body, 2.2f, INK);
        // Two strokes on the same circle make an outlined ring. Ink covers radii 4.75 to 14.25 and
        // metal 6.5 to 12.5, leaving a 1.75 rim of ink on each side and an open hole in the
        // middle.
        r.StrokeCircle({15, 16}, 9.5f, 9.5f, INK);
        r.StrokeCircle({15, 16}, 9.5f, 6, H(0xF2F2F5));
        Shine(r, {12, 10}, {4, 2}, 0.9f);
        r.DrawLine({28, 14}, {54, 14}, 1.4f, H(0xFFFFFF, 0.9f), LineCap::Butt);
    });

    SpriteInfo flag;
    flag.size = {1, 1.5f};
    flag.pivot = {0.5f, 0};
    Sprites::Register("checkpoint_flag", flag, [](Renderer& r, Vec2 c) {
        float h = c.y;
        r.FillEllipse({20, h - 5}, {14, 4}, H(0x000000, 0.25f));
        r.FillRoundedRect({16, 10, 7, h - 16}, 3, Paint::Linear({16, 0}, {23, 0}, H(0xE8EBF0), H(0x9AA1AF)));
        r.StrokeRoundedRect({16, 10, 7, h - 16}, 3, 2, INK);
        // The top edge is laid down left to right and the bottom edge right to left, so the
        // polygon doesn't cross itself. Both use the same sine, so the cloth ripples as one piece,
        // while the slopes narrow it from 28 at the pole to 20 at the free end.
        std::vector<Vec2> cloth;
        for (int i = 0; i <= 16; ++i) {
            float t = float(i) / 16;
            cloth.push_back({23 + t * 36, 13 + std::sin(t * PI * 2) * 3 + t * 5});
        }
        for (int i = 16; i >= 0; --i) {
            float t = float(i) / 16;
            cloth.push_back({23 + t * 36, 41 + std::sin(t * PI * 2) * 3 - t * 3});
        }
        r.FillPolygon(cloth, Paint::Linear({23, 0}, {59, 0}, H(0x5EE07A), H(0x2FA84F)));
        r.StrokePolygon(cloth, LINE, INK);
        r.FillPolygon(Star({40, 28}, 7, 3, 5), H(0xFFFFFF, 0.9f));
        r.FillCircle({19.5f, 8}, 5.5f, Paint::Radial({18, 6}, 6, H(0xFFE27A), H(0xF2A900)));
        r.StrokeCircle({19.5f, 8}, 5.5f, 2, INK);
    });

    SpriteInfo portal;
    portal.size = {1, 1.5f};
    Sprites::Register("portal", portal, [](Renderer& r, Vec2 c) {
        Vec2 m = c * 0.5f;
        r.FillEllipse(m, {30, 46}, Paint::Radial(m, 46, H(0xC084FC, 0.0f), H(0xC084FC, 0.0f)));
        r.FillEllipse(m, {30, 46}, Paint::Radial(m, 40, {{0, H(0xE9D5FF)}, {0.45f, H(0x8B5CF6)}, {1, H(0x4C1D95)}}));
        // Four arms a quarter turn apart, each winding 234° while the factor 1 - t shrinks it from
        // the rim to the centre. The different factors 26 and 40 squash the spiral to the portal's
        // oval. All four end at the same point, where the white glow drawn next covers the
        // meeting.
        for (int arm = 0; arm < 4; ++arm) {
            std::vector<Vec2> spiral;
            for (int i = 0; i <= 24; ++i) {
                float t = float(i) / 24;
                float a = arm * PI * 0.5f + t * PI * 1.3f;
                spiral.push_back(m + Vec2{std::cos(a) * 26 * (1 - t), std::sin(a) * 40 * (1 - t)});
            }
            r.DrawPolyline(spiral, 3.5f, H(0x67E8F9, 0.9f), H(0xFFFFFF, 0.2f));
        }
        r.FillEllipse(m, {7, 10}, Paint::Radial(m, 10, H(0xFFFFFF), H(0xFFFFFF, 0)));
        r.StrokeEllipse(m, {29, 45}, 4, H(0x22D3EE));
        r.StrokeEllipse(m, {29, 45}, 1.5f, H(0xFFFFFF, 0.8f));
    });

    Sprites::Register("box_wood", [](Renderer& r, Vec2 c) {
        Rect o{2, 2, c.x - 4, c.y - 4};
        r.FillRoundedRect(o, 5, Vertical(2, c.y, H(0xE0A060), H(0xB8763A)));
        r.FillRoundedRect({9, 9, c.x - 18, c.y - 18}, 2, Vertical(9, c.y - 9, H(0xC98A4C), H(0xA9692F)));
        for (float y : {24.0f, 38.0f}) r.DrawLine({9, y}, {c.x - 9, y}, 1.5f, H(0x8A5424), LineCap::Butt);
        // The brace is the same line drawn twice, dark at 7 and light at 4.5, which leaves a dark
        // edge of 1.25 on each side. Starting 12 in from the corners keeps its square ends inside
        // the inner panel, which begins at 9.
        r.DrawLine({12, c.y - 12}, {c.x - 12, 12}, 7, H(0x8A5424), LineCap::Butt);
        r.DrawLine({12, c.y - 12}, {c.x - 12, 12}, 4.5f, H(0xE6AE72), LineCap::Butt);
        r.StrokeRoundedRect({9, 9, c.x - 18, c.y - 18}, 2, 2, H(0x7A4A20));
        r.StrokeRoundedRect(o, 5, LINE, INK);
        for (auto p : std::vector<Vec2>{{6, 6}, {c.x - 6, 6}, {6, c.y - 6}, {c.x - 6, c.y - 6}})
            r.FillCircle(p, 1.8f, H(0x5A3A1A));
    });

    SpriteInfo platform;
    platform.size = {3, 0.5f};
    platform.border = {0.3f, 0, 0.3f, 0};
    Sprites::Register("platform", platform, [](Renderer& r, Vec2 c) {
        Rect o{1.5f, 2, c.x - 3, c.y - 4};
        // The shadow is offset down and to the right and goes first, so just its lower and right
        // edges show past the platform.
        r.FillRoundedRect({3, 6, c.x - 4, c.y - 6}, 8, H(0x000000, 0.22f));
        r.FillRoundedRect(o, 8, Vertical(2, c.y - 2, H(0xFFD27A), H(0xE08E2B)));
        r.FillRect({10, 6, c.x - 20, 3}, H(0xFFFFFF, 0.45f));
        r.StrokeRoundedRect(o, 8, LINE, INK);
        // The rivets are placed from the two ends rather than from the middle, so they stay 10
        // units in whatever the width.
        for (float x : {10.0f, c.x - 10}) {
            r.FillCircle({x, c.y * 0.5f}, 3.2f, Paint::Radial({x - 1, c.y * 0.5f - 1}, 4, H(0xF2F4F7), H(0x8E96A6)));
            r.StrokeCircle({x, c.y * 0.5f}, 3.2f, 1.4f, INK);
        }
    });

    // ---- Pickups ----
    Sprites::Register("coin", [](Renderer& r, Vec2 c) {
        Vec2 m = c * 0.5f;
        // The gradients of both discs are centred up and to the left of the coin's middle, on the
        // same side as the highlight, so the light seems to come from one direction.
        r.FillCircle(m, 29.5f, Paint::Radial(m + Vec2{-6, -8}, 40, H(0xFFD54A), H(0xE08A00)));
        r.StrokeCircle(m, 29.5f, LINE, H(0x7A4B00));
        r.FillCircle(m, 21.5f, Paint::Radial(m + Vec2{-5, -6}, 28, H(0xFFF0A0), H(0xF5B400)));
        r.StrokeCircle(m, 21.5f, 2, H(0xC77C00));
        auto star = Star(m + Vec2{0, 0.5f}, 12, 5.2f, 5);
        r.FillPolygon(star, Vertical(18, 46, H(0xFFFBE0), H(0xFFD54A)));
        r.StrokePolygon(star, 1.8f, H(0xC77C00));
        Shine(r, m + Vec2{-12, -14}, {9, 4.5f}, 0.85f, -40);
    });

    Sprites::Register("heart", [](Renderer& r, Vec2 c) {
        // Moved down by one. The tip then falls at about y 62.2, or 63.5 with half the outline, so
        // there is almost no room left below for a larger scale.
        Vec2 m = c * 0.5f + Vec2{0, 1};
        auto heart = Heart(m, 1.72f);
        r.FillPolygon(heart, Paint::Radial(m + Vec2{-8, -10}, 42, H(0xFF8A9B), H(0xD81B3C)));
        r.StrokePolygon(heart, LINE, H(0x5C0A1A));
        Shine(r, m + Vec2{-12, -10}, {7, 4.5f}, 0.85f, -35);
    });

    Sprites::Register("magnet", [](Renderer& r, Vec2) {
        Vec2 m{32, 30};
        const float rad = 18, w = 15;
        // With y down, 0 to 180 is the lower half of the circle, giving a U that opens upwards.
        // The ink pieces are laid first, wider than the coloured ones by LINE on each side, and
        // what stays uncovered becomes the outline.
        r.StrokeArc(m, rad, 0, 180, w + LINE * 2, INK, LineCap::Butt);
        r.FillRect({m.x - rad - w * 0.5f - LINE, 6, w + LINE * 2, m.y - 6 + 0.5f}, INK);
        r.FillRect({m.x + rad - w * 0.5f - LINE, 6, w + LINE * 2, m.y - 6 + 0.5f}, INK);
        r.StrokeArc(m, rad, 0, 180, w, H(0xE53935), LineCap::Butt);
        // Each leg runs half a unit past the arc's start at m.y, so no thin gap shows where the
        // two shapes meet.
        r.FillRect({m.x - rad - w * 0.5f, 16, w, m.y - 16 + 0.5f}, H(0xE53935));
        r.FillRect({m.x + rad - w * 0.5f, 16, w, m.y - 16 + 0.5f}, H(0xE53935));
        // The pale tips overlap the red by half a unit, and the ink lines that follow at 16.5
        // cover the join. Stopping at 8.5 leaves 2.5 of the ink visible above them.
        r.FillRect({m.x - rad - w * 0.5f, 8.5f, w, 8}, Vertical(8, 16, H(0xFFFFFF), H(0xC5CAD3)));
        r.FillRect({m.x + rad - w * 0.5f, 8.5f, w, 8}, Vertical(8, 16, H(0xFFFFFF), H(0xC5CAD3)));
        r.DrawLine({m.x - rad - w * 0.5f, 16.5f}, {m.x - rad + w * 0.5f, 16.5f}, 1.6f, INK, LineCap::Butt);
        r.DrawLine({m.x + rad - w * 0.5f, 16.5f}, {m.x + rad + w * 0.5f, 16.5f}, 1.6f, INK, LineCap::Butt);
        r.StrokeArc(m, rad + 4, 20, 160, 2.5f, H(0xFF8A80), LineCap::Round);
        r.DrawLine({m.x - rad - 4, 19}, {m.x - rad - 4, m.y}, 2.5f, H(0xFF8A80));
    });

    Sprites::Register("star", [](Renderer& r, Vec2 c) {
        // A five-pointed star reaches 30 upwards but only about 24.3 downwards, so its centre is
        // lowered by 2 to even out the margins. It has no outline, since ink would survive the
        // particle tint.
        Vec2 m = c * 0.5f + Vec2{0, 2};
        r.FillPolygon(Star(m, 30, 13, 5), Paint::Radial(m, 30, H(0xFFFFFF), H(0xE4E4EA)));
    });
    Sprites::Register("star_gold", [](Renderer& r, Vec2 c) {
        Vec2 m = c * 0.5f + Vec2{0, 2};
        auto star = Star(m, 29, 13, 5);
        r.FillPolygon(star, Paint::Radial(m + Vec2{-4, -6}, 32, H(0xFFF3A0), H(0xF5A300)));
        r.StrokePolygon(star, LINE, H(0x7A4B00));
        Shine(r, m + Vec2{-6, -9}, {5, 3}, 0.8f);
    });

    Sprites::Register("sparkle", [](Renderer& r, Vec2 c) {
        Vec2 m = c * 0.5f;
        r.FillCircle(m, 22, Paint::Radial(m, 22, H(0xFFFFFF, 0.55f), H(0xFFFFFF, 0)));
        // The large star has its four tips on the axes and the small one, turned by 45°, has them
        // on the diagonals, so together they give eight rays.
        r.FillPolygon(Star(m, 30, 5, 4, -90), H(0xFFFFFF));
        r.FillPolygon(Star(m, 14, 3, 4, -45), H(0xFFFFFF, 0.8f));
    });

    Sprites::Register("dust", [](Renderer& r, Vec2 c) {
        Vec2 m = c * 0.5f;
        // Each puff is x, y and radius. They are translucent and overlap, so the cloud is densest
        // in the middle and ragged at the edge.
        for (auto b : std::vector<Vec3>{{32, 34, 22}, {22, 28, 14}, {42, 26, 13}}) {
            Vec2 p{b.x, b.y};
            r.FillCircle(p, b.z, Paint::Radial(p, b.z, {{0, H(0xFFFFFF, 0.75f)}, {0.6f, H(0xFFFFFF, 0.45f)}, {1, H(0xFFFFFF, 0)}}));
        }
        (void)m;
    });

    Sprites::Register("particle_dot", [](Renderer& r, Vec2 c) {
        Vec2 m = c * 0.5f;
        // Nearly solid out to 0.55 of the radius, about 17 units, then fading to nothing at 31,
        // within the canvas so the soft edge isn't clipped.
        r.FillCircle(m, 31, Paint::Radial(m, 31, {{0, H(0xFFFFFF)}, {0.55f, H(0xFFFFFF, 0.95f)}, {1, H(0xFFFFFF, 0)}}));
    });

    SpriteInfo spark;
    spark.size = {1, 0.5f};
    Sprites::Register("spark", spark, [](Renderer& r, Vec2 c) {
        Vec2 m = c * 0.5f;
        r.FillEllipse(m, {31, 15}, Paint::Radial(m, 31, {{0, H(0xFFFFFF)}, {0.5f, H(0xFFFFFF, 0.9f)}, {1, H(0xFFFFFF, 0)}}));
        // The solid core sits 4 to the right of the glow, leaving 13 units of glow on its left and
        // 5 on its right, so the spark has a head and a tail.
        r.FillEllipse(m + Vec2{4, 0}, {22, 7}, H(0xFFFFFF));
    });

    SpriteInfo confetti;
    confetti.size = {1, 0.6f};
    Sprites::Register("confetti", confetti, [](Renderer& r, Vec2 c) {
        r.FillRoundedRect({2, 2, c.x - 4, c.y - 4}, 5, Vertical(2, c.y, H(0xFFFFFF), H(0xDADAE2)));
        r.DrawLine({8, c.y * 0.5f}, {c.x - 8, c.y * 0.5f}, 2, H(0xFFFFFF, 0.7f));
    });

    SpriteInfo shadow;
    shadow.size = {1, 0.5f};
    Sprites::Register("shadow_blob", shadow, [](Renderer& r, Vec2 c) {
        Vec2 m = c * 0.5f;
        r.FillEllipse(m, {30, 14}, Paint::Radial(m, 30, {{0, H(0x000000, 0.45f)}, {0.5f, H(0x000000, 0.3f)}, {1, H(0x000000, 0)}}));
    });

    // ---- Beams and ropes (textures repeated along a line; u runs along, v across) ----
    SpriteInfo laser;
    laser.size = {1, 0.25f};
    Sprites::Register("laser", laser, [](Renderer& r, Vec2 c) {
        // The colour changes across the beam and not along it, so repeats join invisibly. On the
        // 16-unit height the solid part runs from about 5.4 to 10.6, with soft edges either side.
        r.FillRect({0, 0, c.x, c.y}, Paint::Linear({0, 0}, {0, c.y},
                                                   {{0, H(0xFFFFFF, 0)}, {0.18f, H(0xFFFFFF, 0.4f)},
                                                    {0.34f, H(0xFFFFFF, 1)}, {0.66f, H(0xFFFFFF, 1)},
                                                    {0.82f, H(0xFFFFFF, 0.4f)}, {1, H(0xFFFFFF, 0)}}));
        for (float x : {14.0f, 44.0f}) r.FillEllipse({x, c.y * 0.5f}, {9, 2.2f}, H(0xFFFFFF));
    });

    SpriteInfo rope;
    rope.size = {1, 0.25f};
    Sprites::Register("rope", rope, [](Renderer& r, Vec2 c) {
        r.FillRect({0, 1.5f, c.x, c.y - 3}, Vertical(0, c.y, H(0xE3C08A), H(0xB08850)));
        // The step of 8 divides the 64-unit width, so the strands continue from one repeat to the
        // next. Each leans 6 to the right, so the loop begins off the canvas: the strand at -8
        // ends at -2 to 2 and completes the one at 56, which ends at 62 to 66.
        for (float x = -16; x < c.x + 16; x += 8) {
            r.FillPolygon({{x, 1.5f}, {x + 4, 1.5f}, {x + 10, c.y - 1.5f}, {x + 6, c.y - 1.5f}}, H(0x8E6A38, 0.85f));
        }
        r.FillRect({0, 0, c.x, 2}, INK);
        r.FillRect({0, c.y - 2, c.x, 2}, INK);
    });

    // ---- Terrain tiles (opaque to their edges; they tile without seams) ----
    Sprites::Register("ground_tile", [](Renderer& r, Vec2 c) { Ground(r, c); });

    Sprites::Register("grass_tile", [](Renderer& r, Vec2 c) {
        Ground(r, c);
        // The outline starts with the two top corners and comes back from right to left along the
        // scalloped lower edge, which dips from 17 to 21 and is at 17 on both sides.
        std::vector<Vec2> band{{0, 0}, {c.x, 0}};
        for (int i = 0; i <= 32; ++i) {
            float x = c.x - c.x * float(i) / 32.0f;
            // Two scallops per tile, matching at the edges.
            band.push_back({x, 17 + 4 * std::fabs(std::sin(x / c.x * 2 * PI))});
        }
        // A shadow on the dirt. The grass goes over it next, so it is seen just below the
        // scallops, where it fades out by y 26.
        r.FillRect({0, 0, c.x, 26}, Vertical(14, 26, H(0x000000, 0.18f), H(0x000000, 0)));
        r.FillPolygon(band, Vertical(0, 22, H(0x8BE05A), H(0x4CAF50)));
        // Skips the two top corners so that the dark line follows the scallops and not the tile's
        // top and sides.
        std::vector<Vec2> edge(band.begin() + 2, band.end());
        r.DrawPolyline(edge, 2.2f, H(0x2E7D32), LineCap::Butt);
        r.FillRect({0, 0, c.x, 3}, H(0xB8F28C));
        for (float x : {8.0f, 24.0f, 40.0f, 56.0f}) r.FillEllipse({x, 8}, {3.5f, 1.5f}, H(0xB8F28C, 0.6f));
    });

    Sprites::Register("brick_tile", [](Renderer& r, Vec2 c) {
        r.FillRect({0, 0, c.x, c.y}, H(0x8C6F62));
        auto brick = [&](float x, float y, float w) {
            // Each brick is inset by 1.5 in a cell 32 high, so neighbours leave 3 units of the
            // mortar fill between them.
            Rect b{x + 1.5f, y + 1.5f, w - 3, 29};
            r.FillRoundedRect(b, 3, Vertical(y, y + 32, H(0xE07A55), H(0xB54A2C)));
            r.FillRect({b.x + 3, b.y + 2, b.width - 6, 2.5f}, H(0xFFFFFF, 0.28f));
            r.StrokeRoundedRect(b, 3, 1.5f, H(0x6E2A18));
        };
        brick(0, 0, 32);
        brick(32, 0, 32);
        // The second row is shifted by half a brick. This brick and the one at 48 each hang half
        // off the canvas and form a single brick across the join of two tiles.
        brick(-16, 32, 32);
        brick(16, 32, 32);
        brick(48, 32, 32);
    });

    Sprites::Register("ice_tile", [](Renderer& r, Vec2 c) {
        r.FillRect({0, 0, c.x, c.y}, Vertical(0, c.y, H(0xDFF7FF), H(0x9ADDF5)));
        r.FillRect({0, 0, c.x, 4}, H(0xFFFFFF));
        // The streaks keep well away from the edges, so a repeated tile never shows one cut off.
        r.DrawLine({10, 18}, {22, 10}, 2, H(0xFFFFFF, 0.85f));
        r.DrawLine({38, 44}, {54, 34}, 2, H(0xFFFFFF, 0.7f));
        r.DrawLine({20, 50}, {26, 46}, 1.5f, H(0xFFFFFF, 0.6f));
    });

    // ---- Scenery ----
    SpriteInfo cloud;
    cloud.size = {2, 1};
    Sprites::Register("cloud", cloud, [](Renderer& r, Vec2) {
        // Draws the whole cloud in one colour, moved by d. The bluish copy 4 units lower goes
        // first and the white one over it, leaving a shaded underside.
        auto puffs = [&](Vec2 d, Color col) {
            r.FillCircle(Vec2{42, 38} + d, 18, col);
            r.FillCircle(Vec2{66, 28} + d, 23, col);
            r.FillCircle(Vec2{90, 36} + d, 19, col);
            r.FillCircle(Vec2{106, 44} + d, 12, col);
            r.FillCircle(Vec2{24, 46} + d, 11, col);
            r.FillRoundedRect(Rect{18 + d.x, 36 + d.y, 96, 21}, 10, col);
        };
        puffs({0, 4}, H(0xCFE3F4));
        puffs({0, 0}, H(0xFFFFFF));
        Shine(r, {58, 18}, {14, 6}, 0.0f);
    });

    SpriteInfo hill;
    hill.size = {4, 2};
    hill.pivot = {0.5f, 0};
    Sprites::Register("hill", hill, [](Renderer& r, Vec2 c) {
        std::vector<Vec2> shape;
        for (int i = 0; i <= 64; ++i) {
            float t = float(i) / 64.0f;
            float y = c.y - std::pow(std::sin(t * PI), 0.8f) * (c.y - 8);
            shape.push_back({t * c.x, y});
        }
        r.FillPolygon(shape, Vertical(8, c.y, H(0x9BE27A), H(0x5DBB63)));
        // Drops six points at each end, so the light rim runs from x 24 to 232 and stops before
        // the hill's feet.
        std::vector<Vec2> top(shape.begin() + 6, shape.end() - 6);
        r.DrawPolyline(top, 3, H(0xC7F5A8, 0.8f));
    });

    SpriteInfo bush;
    bush.size = {1.5f, 1};
    bush.pivot = {0.5f, 0};
    Sprites::Register("bush", bush, [](Renderer& r, Vec2 c) {
        // One silhouette drawn twice, first in ink and larger by LINE, then in green at its own
        // size, so the outline follows the outside of the bush. Stroking the circles one by one
        // would leave ink lines where they overlap.
        auto blobs = [&](float grow, Paint p) {
            r.FillCircle({28, 40}, 18 + grow, p);
            r.FillCircle({50, 30}, 22 + grow, p);
            r.FillCircle({70, 42}, 17 + grow, p);
            r.FillRoundedRect({12 - grow, 40 - grow, 72 + grow * 2, 22 + grow * 2}, 10, p);
        };
        blobs(LINE, INK);
        blobs(0, Vertical(8, c.y, H(0x66D16A), H(0x2E8B3E)));
        Shine(r, {44, 20}, {8, 4}, 0.6f);
        Shine(r, {24, 32}, {5, 3}, 0.45f);
    });

    SpriteInfo eyes;
    eyes.size = {1, 0.5f};
    Sprites::Register("eyes", eyes, [](Renderer& r, Vec2) {
        // Both eyes use the same offsets instead of mirrored ones, so the pupils look the same
        // way, right and slightly down. The white is 2 smaller than the ink behind it, which
        // leaves the outline.
        for (float x : {20.0f, 44.0f}) {
            r.FillEllipse({x, 16}, {9, 12}, INK);
            r.FillEllipse({x, 16}, {7, 10}, H(0xFFFFFF));
            r.FillEllipse({x + 2, 18}, {4, 5.5f}, INK);
            r.FillCircle({x + 3.5f, 15}, 1.8f, H(0xFFFFFF));
        }
    });

    // Called from here so that the hazard art falls under the same run-once flag as the rest of
    // the level's sprites.
    RegisterHazardSprites();
}

}  // namespace GameArt
