// The moving hazards' and the guns' sprites, drawn like the rest of the level's art: 64 layout units per world
// unit (y down), full colour with thick navy outlines, a soft highlight on the rounded parts.
#include "game/art/hazard_sprites.h"

#include <cmath>
#include <vector>

#include "engine/render/sprites.h"
#include "game/art/art_palette.h"

namespace GameArt {

using namespace Engine;

namespace {
const float LINE = 2.5f;

void Highlight(Renderer& r, Vec2 c, Vec2 radii, float alpha) {
    r.FillEllipse(c, radii, Paint::Radial(c, std::max(radii.x, radii.y), H(0xFFFFFF, alpha), H(0xFFFFFF, 0)), -30);
}

// A riveted steel plate, the look every machine of the level shares.
void SteelPlate(Renderer& r, Rect box, float radius) {
    r.FillRoundedRect(box, radius, Vertical(box.y, box.y + box.height, H(0xA7B0C2), H(0x5E6678)));
    r.FillRect({box.x + 4, box.y + 3, box.width - 8, 3}, H(0xFFFFFF, 0.35f));
    r.StrokeRoundedRect(box, radius, LINE, INK);
}
}  // namespace

void RegisterHazardSprites() {
    // A round black spider, hanging head down, eight legs and two bright eyes that read at phone size.
    Sprites::Register("spider", [](Renderer& r, Vec2 c) {
        Vec2 m{c.x * 0.5f, c.y * 0.52f};
        for (int side : {-1, 1}) {
            for (int i = 0; i < 4; ++i) {
                float y = m.y - 10 + float(i) * 7;
                std::vector<Vec2> leg{{m.x + side * 8.0f, y}, {m.x + side * 20.0f, y - 9 + i * 3.0f},
                                      {m.x + side * 29.0f, y + 6 + i * 2.0f}};
                r.DrawPolyline(leg, 4.5f, INK);
                r.DrawPolyline(leg, 2.2f, H(0x4A4E69));
            }
        }
        r.FillCircle(m, 17 + LINE, INK);
        r.FillCircle(m, 17, Paint::Radial(m + Vec2{-5, -6}, 20, H(0x5C6080), H(0x1E2033)));
        r.FillCircle(m + Vec2{0, 13}, 9, H(0x2B2D42));
        Highlight(r, m + Vec2{-6, -7}, {6, 3.5f}, 0.55f);
        for (int side : {-1, 1}) {
            Vec2 e = m + Vec2{side * 6.0f, 2};
            r.FillCircle(e, 5, H(0xFFFFFF));
            r.FillCircle(e + Vec2{0, 1.5f}, 2.4f, H(0xE63946));
        }
    });

    // One stamper jaw: a heavy steel block with a toothed face on its right side (the left jaw is mirrored).
    SpriteInfo jaw;
    jaw.size = {1, 2};
    Sprites::Register("stamper_jaw", jaw, [](Renderer& r, Vec2 c) {
        SteelPlate(r, {3, 3, c.x - 16, c.y - 6}, 6);
        for (float y = 14; y < c.y - 10; y += 16) {
            std::vector<Vec2> tooth{{c.x - 14, y - 7}, {c.x - 3, y}, {c.x - 14, y + 7}};
            r.FillPolygon(tooth, Vertical(y - 7, y + 7, H(0xF2F4F8), H(0x9AA3B5)));
            r.StrokePolygon(tooth, 2, INK);
        }
        for (float y : {14.0f, c.y - 14}) {
            r.FillCircle({14, y}, 3.5f, H(0x4A5163));
            r.FillCircle({13, y - 1}, 1.4f, H(0xFFFFFF, 0.6f));
        }
        r.FillRect({10, c.y * 0.5f - 4, c.x - 30, 8}, H(0xF4A261));
        r.StrokeRect({10, c.y * 0.5f - 4, c.x - 30, 8}, 1.5f, INK);
    });

    // The flame gun's body: a squat red tank on a steel foot (the barrel is its own part, so it can recoil).
    SpriteInfo gunBody;
    gunBody.size = {1.2f, 1};
    Sprites::Register("fire_gun", gunBody, [](Renderer& r, Vec2 c) {
        SteelPlate(r, {4, c.y - 18, c.x - 8, 15}, 4);
        Rect tank{10, 6, c.x - 26, c.y - 26};
        r.FillRoundedRect(tank, 14, Vertical(6, c.y - 20, H(0xF25C54), H(0xB0241E)));
        r.StrokeRoundedRect(tank, 14, LINE, INK);
        Highlight(r, {24, 16}, {9, 4}, 0.6f);
        // A warning band: this thing burns.
        r.FillRect({tank.x + 2, 26, tank.width - 4, 8}, H(0xFFD166));
        for (float x = tank.x + 4; x < tank.x + tank.width - 6; x += 10)
            r.FillPolygon({{x, 34}, {x + 5, 26}, {x + 9, 26}, {x + 4, 34}}, INK);
    });
    SpriteInfo barrel;
    barrel.size = {0.9f, 0.45f};
    barrel.pivot = {0, 0.5f};
    Sprites::Register("fire_gun_barrel", barrel, [](Renderer& r, Vec2 c) {
        r.FillRoundedRect({2, 6, c.x - 12, c.y - 12}, 5, Vertical(6, c.y - 6, H(0xB9C1D0), H(0x5E6678)));
        r.StrokeRoundedRect({2, 6, c.x - 12, c.y - 12}, 5, LINE, INK);
        r.FillRoundedRect({c.x - 14, 2, 12, c.y - 4}, 3, Vertical(2, c.y, H(0x6B7385), H(0x3A4050)));
        r.StrokeRoundedRect({c.x - 14, 2, 12, c.y - 4}, 3, LINE, INK);
    });
    // The flame: a tongue of fire from its left end (the nozzle), yellow at the core, red at the tips.
    SpriteInfo flame;
    flame.size = {3, 1};
    flame.pivot = {0, 0.5f};
    Sprites::Register("flame", flame, [](Renderer& r, Vec2 c) {
        auto tongue = [&](float len, float half, Paint p) {
            std::vector<Vec2> pts;
            for (int i = 0; i <= 24; ++i) {
                float t = float(i) / 24;
                float w = half * std::sin(PI * std::pow(t, 0.7f)) * (1 - 0.25f * std::sin(t * 9));
                pts.push_back({4 + len * t, c.y * 0.5f - w});
            }
            for (int i = 24; i >= 0; --i) {
                float t = float(i) / 24;
                float w = half * std::sin(PI * std::pow(t, 0.7f)) * (1 - 0.25f * std::cos(t * 11));
                pts.push_back({4 + len * t, c.y * 0.5f + w});
            }
            r.FillPolygon(pts, p);
        };
        tongue(c.x - 8, c.y * 0.46f, Paint::Linear({0, 0}, {c.x, 0}, H(0xFF7B00, 0.95f), H(0xD62828, 0.75f)));
        tongue(c.x * 0.8f, c.y * 0.3f, Paint::Linear({0, 0}, {c.x, 0}, H(0xFFD166), H(0xFF7B00, 0.9f)));
        tongue(c.x * 0.45f, c.y * 0.14f, H(0xFFF3C4));
    });

    // The laser turret: a round steel head with a lens at its top, the beam leaving along its up axis.
    Sprites::Register("laser_gun", [](Renderer& r, Vec2 c) {
        Vec2 m = c * 0.5f;
        r.FillRoundedRect({m.x - 9, 2, 18, 22}, 4, Vertical(2, 24, H(0x8D96A8), H(0x4A5163)));
        r.StrokeRoundedRect({m.x - 9, 2, 18, 22}, 4, LINE, INK);
        r.FillCircle({m.x, 5}, 5, Paint::Radial({m.x, 5}, 6, H(0xFFFFFF), H(0xFF4D6D)));
        r.FillCircle(m + Vec2{0, 8}, 20 + LINE, INK);
        r.FillCircle(m + Vec2{0, 8}, 20, Paint::Radial(m + Vec2{-6, 0}, 26, H(0xC3CAD8), H(0x5E6678)));
        Highlight(r, m + Vec2{-7, 0}, {7, 4}, 0.6f);
        r.FillCircle(m + Vec2{0, 8}, 6, H(0x2B2D42));
        r.FillCircle(m + Vec2{0, 8}, 3, H(0xFF4D6D));
    });
    // The mount the turret sits on, fixed to a wall or the ground.
    SpriteInfo mount;
    mount.size = {1.2f, 0.5f};
    Sprites::Register("laser_mount", mount, [](Renderer& r, Vec2 c) {
        SteelPlate(r, {3, 3, c.x - 6, c.y - 6}, 5);
        for (float x : {12.0f, c.x - 12}) r.FillCircle({x, c.y * 0.5f}, 3, H(0x4A5163));
    });
    // The rotating hub: a steel disc with a warning ring, the lasers leaving from its rim.
    Sprites::Register("laser_hub", [](Renderer& r, Vec2 c) {
        Vec2 m = c * 0.5f;
        r.FillCircle(m, 28 + LINE, INK);
        r.FillCircle(m, 28, Paint::Radial(m + Vec2{-8, -8}, 34, H(0xD5DBE6), H(0x5E6678)));
        r.StrokeCircle(m, 20, 5, H(0xFFD166));
        for (int i = 0; i < 8; ++i) {
            float a = float(i) * 45 + 10;
            r.StrokeArc(m, 20, a, a + 18, 5, INK);
        }
        r.FillCircle(m, 9, Paint::Radial(m, 10, H(0xFF8FA3), H(0xC9184A)));
        r.StrokeCircle(m, 9, 2, INK);
        Highlight(r, m + Vec2{-10, -12}, {8, 4}, 0.5f);
    });
    // The glow at a beam's end, tinted with the beam.
    Sprites::Register("laser_glow", [](Renderer& r, Vec2 c) {
        Vec2 m = c * 0.5f;
        r.FillCircle(m, 31, Paint::Radial(m, 31, {{0, H(0xFFFFFF)}, {0.25f, H(0xFFFFFF, 0.9f)}, {1, H(0xFFFFFF, 0)}}));
        for (int i = 0; i < 4; ++i) {
            float a = float(i) * PI * 0.5f + 0.4f;
            r.DrawLine(m, m + Vec2{std::cos(a), std::sin(a)} * 24, 3, H(0xFFFFFF, 0.85f));
        }
    });
    // The end post of a saw's track.
    SpriteInfo post;
    post.size = {0.5f, 0.5f};
    Sprites::Register("track_post", post, [](Renderer& r, Vec2 c) {
        Vec2 m = c * 0.5f;
        r.FillCircle(m, 12 + LINE, INK);
        r.FillCircle(m, 12, Paint::Radial(m + Vec2{-3, -3}, 14, H(0xC3CAD8), H(0x4A5163)));
        r.FillCircle(m, 4, INK);
    });
}

}  // namespace GameArt
