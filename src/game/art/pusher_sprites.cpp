// The sprites of the things that push balls about: the floor fan's housing, its air column and the streaks
// that rise through it, the factory fan's blades, the spring's coil and pad. Drawn like the rest of the
// level's art: 64 layout units per world unit (y down), thick navy outlines, soft highlights.
#include <cmath>
#include <vector>

#include "engine/render/sprites.h"
#include "game/art/art_palette.h"

namespace GameArt {
namespace {

using namespace Engine;

const float LINE = 2.5f;

void RegisterPusherSprites() {
    // The floor fan: a squat steel housing with a dark grille on top and a yellow warning band.
    SpriteInfo housing;
    housing.size = {2.2f, 1.4f};
    Sprites::Register("fan_housing", housing, [](Renderer& r, Vec2 c) {
        Rect body{4, 16, c.x - 8, c.y - 20};
        r.FillShadowRect({body.x + 2, body.y + 6, body.width, body.height}, 10, 6, H(0x000000, 0.25f));
        r.FillRoundedRect(body, 10, Vertical(body.y, body.y + body.height, H(0xA7B0C2), H(0x5E6678)));
        r.FillRect({body.x + 6, body.y + 4, body.width - 12, 4}, H(0xFFFFFF, 0.35f));
        Rect band{body.x + 10, body.y + body.height - 24, body.width - 20, 12};
        r.FillRoundedRect(band, 3, H(0xFFC93C));
        for (float x = band.x + 4; x < band.x + band.width - 8; x += 16) {
            std::vector<Vec2> stripe{{x, band.y + band.height}, {x + 8, band.y}, {x + 14, band.y}, {x + 6, band.y + band.height}};
            r.FillPolygon(stripe, INK);
        }
        r.StrokeRoundedRect(band, 3, 1.5f, INK);
        r.StrokeRoundedRect(body, 10, LINE, INK);
        // The grille the air leaves through.
        Rect grille{14, 4, c.x - 28, 18};
        r.FillRoundedRect(grille, 6, Vertical(4, 22, H(0x3A3F55), H(0x23263A)));
        for (float x = grille.x + 10; x < grille.x + grille.width - 4; x += 11) {
            r.DrawLine({x, grille.y + 4}, {x, grille.y + grille.height - 4}, 3, H(0x8E96A6), LineCap::Round);
        }
        r.StrokeRoundedRect(grille, 6, LINE, INK);
        for (float x : {14.0f, c.x - 14}) {
            r.FillCircle({x, c.y - 20}, 3.2f, Paint::Radial({x - 1, c.y - 21}, 4, H(0xF2F4F7), H(0x8E96A6)));
            r.StrokeCircle({x, c.y - 20}, 3.2f, 1.4f, INK);
        }
    });

    // The air column: a pale band, brightest in the middle and fading out to both sides and to its top.
    SpriteInfo air;
    air.size = {2, 4};
    air.border = {0, 1.2f, 0, 0.2f};
    Sprites::Register("fan_air", air, [](Renderer& r, Vec2 c) {
        const int bands = 16;
        for (int i = 0; i < bands; ++i) {
            float t = (float(i) + 0.5f) / float(bands);
            float edge = 1.0f - std::fabs(t - 0.5f) * 2.0f;  // 1 in the middle, 0 at the sides
            float x = c.x * float(i) / float(bands);
            r.FillRect({x, 0, c.x / float(bands) + 0.5f, c.y},
                       Paint::Linear({0, 0}, {0, c.y * 0.45f}, H(0xDFF6FF, 0), H(0xDFF6FF, 0.55f * edge)));
        }
    });

    // One rising streak of air, the texture repeated along the column's flow lines: a soft dash and a gap.
    SpriteInfo streak;
    streak.size = {1, 0.25f};
    Sprites::Register("air_streak", streak, [](Renderer& r, Vec2 c) {
        float mid = c.y * 0.5f;
        r.FillCapsule({c.x * 0.12f, mid}, {c.x * 0.55f, mid}, c.y * 0.2f,
                      Paint::Linear({c.x * 0.12f, 0}, {c.x * 0.55f, 0}, H(0xFFFFFF, 0), H(0xFFFFFF, 1.0f)));
    });

    // The factory fan's blades seen from the front: four swept steel blades on a red hub.
    Sprites::Register("fan_blades", [](Renderer& r, Vec2 c) {
        Vec2 m{c.x * 0.5f, c.y * 0.5f};
        for (int i = 0; i < 4; ++i) {
            float a = float(i) * 1.5707963f + 0.35f;
            Vec2 d{std::cos(a), std::sin(a)};
            Vec2 n{-d.y, d.x};
            std::vector<Vec2> blade{m + d * 6.0f - n * 5.0f, m + d * 28.0f - n * 9.0f, m + d * 30.0f + n * 3.0f,
                                    m + d * 6.0f + n * 5.0f};
            r.FillPolygon(blade, Paint::Linear(m, m + d * 30.0f, H(0xE8ECF2), H(0x8E96A6)));
            r.StrokePolygon(blade, 2, INK);
        }
        r.FillCircle(m, 8, Paint::Radial(m + Vec2{-2, -2}, 9, H(0xFF7B72), H(0xC0392B)));
        r.StrokeCircle(m, 8, 2, INK);
    });

    // The spring's coil: a stack of steel loops, drawn to be squashed along its height.
    SpriteInfo coil;
    coil.size = {1, 0.8f};
    Sprites::Register("spring_coil", coil, [](Renderer& r, Vec2 c) {
        const int loops = 5;
        float step = (c.y - 8) / float(loops);
        for (int i = 0; i < loops; ++i) {
            float y = 4 + step * (float(i) + 0.5f);
            r.FillEllipse({c.x * 0.5f, y}, {c.x * 0.36f + 2, step * 0.5f + 2}, INK);
            r.FillEllipse({c.x * 0.5f, y}, {c.x * 0.36f, step * 0.5f}, Vertical(y - step * 0.5f, y + step * 0.5f, H(0xF2F4F8), H(0x7D8597)));
            r.FillEllipse({c.x * 0.5f, y + 1}, {c.x * 0.28f, step * 0.25f}, H(0x3A3F55));
        }
    });

    // The spring's pad: a red cushion with a white shine, the part a ball lands on.
    SpriteInfo pad;
    pad.size = {1.4f, 0.4f};
    Sprites::Register("spring_pad", pad, [](Renderer& r, Vec2 c) {
        Rect o{2, 3, c.x - 4, c.y - 6};
        r.FillRoundedRect(o, 8, Vertical(o.y, o.y + o.height, H(0xFF6B6B), H(0xC0392B)));
        r.FillRoundedRect({o.x + 8, o.y + 3, o.width - 16, 4}, 2, H(0xFFFFFF, 0.55f));
        r.StrokeRoundedRect(o, 8, LINE, INK);
    });

    // The spring's foot: a riveted steel plate it stands on.
    SpriteInfo foot;
    foot.size = {1.6f, 0.3f};
    Sprites::Register("spring_base", foot, [](Renderer& r, Vec2 c) {
        Rect o{2, 2, c.x - 4, c.y - 4};
        r.FillRoundedRect(o, 5, Vertical(o.y, o.y + o.height, H(0xA7B0C2), H(0x5E6678)));
        r.StrokeRoundedRect(o, 5, LINE, INK);
        for (float x : {10.0f, c.x - 10}) r.FillCircle({x, c.y * 0.5f}, 2.2f, H(0xE8ECF2));
    });
}

// Registered when the game is linked in, like the rest of the art.
const bool registered = (RegisterPusherSprites(), true);

}  // namespace
}  // namespace GameArt
