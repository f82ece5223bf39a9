// The light puzzle's sprites: the lamp that sends the beam, the beam's texture and its end flare, the mirror,
// the receiver (dark and lit) and the slider's rail and knob. Drawn like the rest of the level's art: 64
// layout units per world unit (y down), full colour with thick navy outlines and a soft highlight. They
// register themselves when the game is linked in, like the components.
#include <cmath>
#include <vector>

#include "engine/render/sprites.h"
#include "game/art/art_palette.h"

namespace GameArt {

using namespace Engine;

namespace {
const float LINE = 2.5f;
const Color BRASS_LIGHT = H(0xFFE08A);
const Color BRASS_DARK = H(0xC98A1B);

void Highlight(Renderer& r, Vec2 c, Vec2 radii, float alpha) {
    r.FillEllipse(c, radii, Paint::Radial(c, std::max(radii.x, radii.y), H(0xFFFFFF, alpha), H(0xFFFFFF, 0)), -30);
}

void RegisterLightSprites() {
    // The lamp: a brass searchlight head whose lens faces up, the way the beam leaves.
    Sprites::Register("light_lamp", [](Renderer& r, Vec2 c) {
        Vec2 m = c * 0.5f;
        std::vector<Vec2> hood{{m.x - 17, 14}, {m.x + 17, 14}, {m.x + 12, 40}, {m.x - 12, 40}};
        r.FillPolygon(hood, Vertical(14, 40, BRASS_LIGHT, BRASS_DARK));
        r.StrokePolygon(hood, LINE, INK);
        r.FillEllipse({m.x, 14}, {17, 6}, Paint::Radial({m.x, 13}, 17, H(0xFFFFFF), H(0xFFD166)));
        r.StrokeEllipse({m.x, 14}, {17, 6}, LINE, INK);
        r.FillCircle({m.x, 48}, 13 + LINE, INK);
        r.FillCircle({m.x, 48}, 13, Paint::Radial({m.x - 4, 44}, 16, H(0xC3CAD8), H(0x5E6678)));
        r.FillCircle({m.x, 48}, 4, INK);
        Highlight(r, {m.x - 8, 24}, {4, 7}, 0.55f);
        for (float x : {m.x - 9, m.x, m.x + 9}) r.DrawLine({x, 30}, {x, 36}, 2, H(0x8A5A00, 0.7f));
    });

    // The beam's texture, repeated along it (u along, v across): a warm core with motes of light drifting out.
    SpriteInfo beam;
    beam.size = {1, 0.25f};
    Sprites::Register("light_beam", beam, [](Renderer& r, Vec2 c) {
        r.FillRect({0, 0, c.x, c.y}, Paint::Linear({0, 0}, {0, c.y},
                                                   {{0, H(0xFFFFFF, 0)}, {0.22f, H(0xFFFFFF, 0.35f)},
                                                    {0.4f, H(0xFFFFFF, 0.95f)}, {0.6f, H(0xFFFFFF, 0.95f)},
                                                    {0.78f, H(0xFFFFFF, 0.35f)}, {1, H(0xFFFFFF, 0)}}));
        for (float x : {8.0f, 30.0f, 50.0f}) r.FillCircle({x, c.y * 0.5f + (x == 30 ? -3.0f : 3.0f)}, 2.2f, H(0xFFFFFF));
    });

    // Where the beam ends: a soft four-pointed flare.
    Sprites::Register("light_flare", [](Renderer& r, Vec2 c) {
        Vec2 m = c * 0.5f;
        r.FillCircle(m, 30, Paint::Radial(m, 30, {{0, H(0xFFFFFF)}, {0.3f, H(0xFFFFFF, 0.75f)}, {1, H(0xFFFFFF, 0)}}));
        for (int i = 0; i < 4; ++i) {
            float a = float(i) * PI * 0.5f;
            Vec2 d{std::cos(a), std::sin(a)};
            Vec2 side{-d.y, d.x};
            r.FillPolygon({m + side * 3.5f, m + d * 30, m - side * 3.5f}, H(0xFFFFFF, 0.85f));
        }
    });

    // The mirror: a pane of bright glass in a thin brass frame, light streaks across it; both faces reflect.
    SpriteInfo pane;
    pane.size = {1.5f, 0.4f};
    Sprites::Register("mirror", pane, [](Renderer& r, Vec2 c) {
        Rect frame{2, 2, c.x - 4, c.y - 4};
        r.FillRoundedRect(frame, 6, Vertical(frame.y, frame.y + frame.height, BRASS_LIGHT, BRASS_DARK));
        r.StrokeRoundedRect(frame, 6, LINE, INK);
        Rect glass{7, 6.5f, c.x - 14, c.y - 13};
        r.FillRoundedRect(glass, 3, Paint::Linear({glass.x, 0}, {glass.x + glass.width, 0},
                                                  {{0, H(0x8FD3F4)}, {0.3f, H(0xE4F6FF)}, {0.5f, H(0xFFFFFF)},
                                                   {0.7f, H(0xB5E4FA)}, {1, H(0x7CC6EE)}}));
        for (float x : {glass.x + 10, glass.x + 18, glass.x + glass.width * 0.6f, glass.x + glass.width * 0.6f + 6}) {
            r.DrawLine({x, glass.y + glass.height - 1}, {x + 7, glass.y + 1}, 2.5f, H(0xFFFFFF, 0.95f));
        }
        r.StrokeRoundedRect(glass, 3, 1.5f, H(0x2B2D42, 0.55f));
    });

    // The post a mirror turns on.
    SpriteInfo pivot;
    pivot.size = {0.4f, 0.4f};
    Sprites::Register("mirror_pivot", pivot, [](Renderer& r, Vec2 c) {
        Vec2 m = c * 0.5f;
        r.FillCircle(m, 9 + LINE, INK);
        r.FillCircle(m, 9, Paint::Radial(m + Vec2{-2, -2}, 11, H(0xE8ECF2), H(0x5E6678)));
        r.FillCircle(m, 3, INK);
    });

    // The receiver: a crystal in a steel cup facing up, where the beam must end. Dark, it is a dim blue-grey.
    auto receiver = [](Renderer& r, Vec2 c, bool lit) {
        Vec2 m = c * 0.5f;
        std::vector<Vec2> cup{{m.x - 24, 30}, {m.x + 24, 30}, {m.x + 18, 58}, {m.x - 18, 58}};
        r.FillPolygon(cup, Vertical(30, 58, H(0xB9C1D0), H(0x4A5163)));
        r.StrokePolygon(cup, LINE, INK);
        r.FillRect({m.x - 20, 38, 40, 5}, H(0xFFD166));
        std::vector<Vec2> gem{{m.x, 6}, {m.x + 16, 22}, {m.x + 10, 32}, {m.x - 10, 32}, {m.x - 16, 22}};
        r.FillPolygon(gem, lit ? Paint::Radial({m.x, 18}, 20, H(0xFFFFFF), H(0xFFB703))
                               : Paint::Radial({m.x - 4, 16}, 22, H(0xC9D6E8), H(0x5C6B85)));
        r.StrokePolygon(gem, LINE, INK);
        r.DrawPolyline({{m.x - 16, 22}, {m.x, 26}, {m.x + 16, 22}}, 1.5f, H(0x2B2D42, 0.5f));
        r.DrawLine({m.x, 6}, {m.x, 26}, 1.5f, H(0x2B2D42, 0.35f));
        Highlight(r, {m.x - 6, 16}, {3, 5}, lit ? 0.9f : 0.5f);
    };
    Sprites::Register("light_receiver", [receiver](Renderer& r, Vec2 c) { receiver(r, c, false); });
    Sprites::Register("light_receiver_lit", [receiver](Renderer& r, Vec2 c) { receiver(r, c, true); });
    // The halo of a lit receiver, drawn behind it.
    Sprites::Register("light_halo", [](Renderer& r, Vec2 c) {
        Vec2 m = c * 0.5f;
        r.FillCircle(m, 31, Paint::Radial(m, 31, {{0, H(0xFFFFFF, 0.9f)}, {0.45f, H(0xFFFFFF, 0.45f)}, {1, H(0xFFFFFF, 0)}}));
    });

    // The slider's rail: a steel groove sunk in the ground with a notch mark at each whole unit (tiled along).
    SpriteInfo rail;
    rail.size = {1, 0.25f};
    Sprites::Register("slider_rail", rail, [](Renderer& r, Vec2 c) {
        r.FillRect({0, 0, c.x, c.y}, Vertical(0, c.y, H(0x5E6678), H(0x3A4050)));
        r.FillRect({0, c.y * 0.5f - 2, c.x, 4}, H(0x1E2033));
        r.FillRect({0, 0, c.x, 2.5f}, INK);
        r.FillRect({0, c.y - 2.5f, c.x, 2.5f}, INK);
        r.FillRect({0, 2.5f, 3, c.y - 5}, H(0xFFD166));
        r.FillRect({c.x - 3, 2.5f, 3, c.y - 5}, H(0xFFD166));
    });
    // The knob: an amber handle in the groove with arrows both ways, the colour of the mirror's frame.
    SpriteInfo knob;
    knob.size = {0.6f, 0.45f};
    Sprites::Register("slider_knob", knob, [](Renderer& r, Vec2 c) {
        Rect body{4, 3, c.x - 8, c.y - 6};
        r.FillRoundedRect(body, 8, Vertical(body.y, body.y + body.height, H(0xFFC857), H(0xE07A00)));
        r.StrokeRoundedRect(body, 8, LINE, INK);
        Vec2 m = c * 0.5f;
        r.FillPolygon({{m.x - 13, m.y}, {m.x - 5, m.y - 6}, {m.x - 5, m.y + 6}}, INK);
        r.FillPolygon({{m.x + 13, m.y}, {m.x + 5, m.y - 6}, {m.x + 5, m.y + 6}}, INK);
        Highlight(r, {m.x - 6, body.y + 5}, {8, 2.5f}, 0.6f);
    });
}

const bool registered = (RegisterLightSprites(), true);
}  // namespace

}  // namespace GameArt
