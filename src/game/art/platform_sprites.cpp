// The moving platforms' own sprites, drawn like the rest of the level's art (64 layout units per world unit,
// y down, thick navy outlines): the crumbling slab of a drop platform, the wheel's hub and the end stop of
// a trigger platform's track. The moving plank itself is the level's "platform" sprite.
#include <cmath>
#include <vector>

#include "engine/render/sprites.h"
#include "game/art/art_palette.h"

namespace GameArt {

using namespace Engine;

namespace {
const float LINE = 2.5f;

void RegisterPlatformSprites() {
    // A pale stone slab with cracks, so it reads at once as the one that gives way.
    SpriteInfo slab;
    slab.size = {2, 0.5f};
    slab.border = {0.3f, 0, 0.3f, 0};
    Sprites::Register("drop_slab", slab, [](Renderer& r, Vec2 c) {
        Rect o{1.5f, 2, c.x - 3, c.y - 4};
        r.FillRoundedRect({3, 6, c.x - 4, c.y - 6}, 6, H(0x000000, 0.22f));
        r.FillRoundedRect(o, 6, Vertical(2, c.y - 2, H(0xE9DCC3), H(0xB49A74)));
        r.FillRect({8, 6, c.x - 16, 3}, H(0xFFFFFF, 0.5f));
        const float mid = c.x * 0.5f;
        std::vector<Vec2> crack{{mid - 10, 3}, {mid - 4, 12}, {mid - 9, 20}, {mid - 2, c.y - 3}};
        r.DrawPolyline(crack, 2.2f, H(0x6B5436));
        std::vector<Vec2> crack2{{mid + 14, c.y - 3}, {mid + 9, 18}, {mid + 16, 11}};
        r.DrawPolyline(crack2, 1.8f, H(0x6B5436));
        r.StrokeRoundedRect(o, 6, LINE, INK);
    });

    // The wheel's hub: a steel disc with bolts and a red cap.
    SpriteInfo hub;
    hub.size = {1, 1};
    Sprites::Register("spin_hub", hub, [](Renderer& r, Vec2 c) {
        Vec2 m = c * 0.5f;
        r.FillCircle(m + Vec2{1.5f, 2.5f}, 26, H(0x000000, 0.22f));
        r.FillCircle(m, 24 + LINE, INK);
        r.FillCircle(m, 24, Paint::Radial(m + Vec2{-6, -7}, 30, H(0xD5DBE6), H(0x5E6678)));
        for (int i = 0; i < 6; ++i) {
            float a = float(i) * 3.14159265f / 3.0f;
            Vec2 b = m + Vec2{std::cos(a), std::sin(a)} * 16;
            r.FillCircle(b, 3, H(0x4A5163));
            r.FillCircle(b + Vec2{-0.8f, -0.8f}, 1.2f, H(0xFFFFFF, 0.6f));
        }
        r.FillCircle(m, 9 + LINE, INK);
        r.FillCircle(m, 9, Paint::Radial(m + Vec2{-3, -3}, 11, H(0xFF7A6E), H(0xC0302A)));
    });

    // The buffer at the end of a platform's track: a squat yellow-and-navy striped stop.
    SpriteInfo buffer;
    buffer.size = {0.6f, 0.6f};
    Sprites::Register("track_stop", buffer, [](Renderer& r, Vec2 c) {
        Vec2 m = c * 0.5f;
        r.FillCircle(m, 15 + LINE, INK);
        r.FillCircle(m, 15, Paint::Radial(m + Vec2{-4, -4}, 18, H(0xFFE08A), H(0xE0A21B)));
        r.DrawLine(m + Vec2{-9, 9}, m + Vec2{9, -9}, 4, INK);
        r.FillCircle(m, 4.5f, INK);
        r.FillCircle(m + Vec2{-5, -6}, 3, H(0xFFFFFF, 0.55f));
    });
}

// Registered when the game is linked in, like the rest of the art.
const bool registered = (RegisterPlatformSprites(), true);
}  // namespace

}  // namespace GameArt
