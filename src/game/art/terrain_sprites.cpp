// The terrain specials' sprites, in the level's look (64 layout units per world unit, y down, navy outlines):
// the ice block (nine-sliced, so a level sizes it freely), the rope bridge's plank and posts, the hanging
// rope's link and the hinged bridge's plank.
#include <cmath>
#include <vector>

#include "engine/render/sprites.h"
#include "game/art/art_palette.h"

namespace GameArt {

using namespace Engine;

namespace {
const float LINE = 2.5f;

// Wood grain across a plank.
void Grain(Renderer& r, Rect box) {
    for (float y = box.y + box.height * 0.35f; y < box.y + box.height - 4; y += box.height * 0.3f) {
        r.DrawLine({box.x + 6, y}, {box.x + box.width - 10, y + 1.5f}, 1.5f, H(0x7A4E22, 0.55f));
    }
}

// A band of rope wound round a plank at x.
void Lashing(Renderer& r, float x, float top, float bottom) {
    r.FillRoundedRect({x - 4, top - 2, 8, bottom - top + 4}, 3, Vertical(top, bottom, H(0xF1D9A6), H(0xC29A5B)));
    for (float y = top + 2; y < bottom; y += 4) r.DrawLine({x - 4, y}, {x + 4, y + 2}, 1.2f, H(0x8E6A38, 0.9f));
    r.StrokeRoundedRect({x - 4, top - 2, 8, bottom - top + 4}, 3, 1.5f, INK);
}

void RegisterTerrainSprites() {
    // Clear blue ice with a bright rim and frost streaks; the rim is the nine-slice border.
    SpriteInfo ice;
    ice.size = {1, 1};
    ice.border = {0.25f, 0.25f, 0.25f, 0.25f};
    Sprites::Register("ice_block", ice, [](Renderer& r, Vec2 c) {
        Rect box{2, 2, c.x - 4, c.y - 4};
        r.FillRoundedRect(box, 10, Vertical(0, c.y, H(0xE8FBFF), H(0x7FD0F0)));
        r.FillRoundedRect({6, 5, c.x - 12, 7}, 3.5f, H(0xFFFFFF, 0.9f));
        r.DrawLine({14, 40}, {28, 24}, 2.2f, H(0xFFFFFF, 0.75f));
        r.DrawLine({36, 52}, {50, 38}, 2, H(0xFFFFFF, 0.6f));
        r.FillRect({4, c.y - 12, c.x - 8, 6}, H(0x4AA8D8, 0.45f));
        r.StrokeRoundedRect(box, 10, LINE, H(0x1F5C80));
    });

    // A wooden plank of the rope bridge, lashed at both ends.
    SpriteInfo plank;
    plank.size = {1, 0.3125f};
    Sprites::Register("rope_plank", plank, [](Renderer& r, Vec2 c) {
        Rect box{1.5f, 2, c.x - 3, c.y - 4};
        r.FillRoundedRect(box, 4, Vertical(box.y, box.y + box.height, H(0xD99A56), H(0x9C5E2A)));
        r.FillRect({box.x + 3, box.y + 2, box.width - 6, 2.5f}, H(0xFFFFFF, 0.3f));
        Grain(r, box);
        r.StrokeRoundedRect(box, 4, 2, INK);
        Lashing(r, 9, box.y, box.y + box.height);
        Lashing(r, c.x - 9, box.y, box.y + box.height);
    });

    // The post a rope bridge or hanging rope is tied to: a round-topped log with a knot of rope.
    SpriteInfo post;
    post.size = {0.5f, 1.5f};
    post.pivot = {0.5f, 0};
    Sprites::Register("rope_post", post, [](Renderer& r, Vec2 c) {
        Rect log{6, 6, c.x - 12, c.y - 8};
        r.FillRoundedRect(log, 9, Paint::Linear({log.x, 0}, {log.x + log.width, 0}, H(0xB87A3E), H(0x6E4420)));
        r.FillRect({log.x + 4, log.y + 8, 3, log.height - 16}, H(0xFFFFFF, 0.25f));
        r.StrokeRoundedRect(log, 9, LINE, INK);
        Rect knot{3, 14, c.x - 6, 12};
        r.FillRoundedRect(knot, 5, Vertical(knot.y, knot.y + knot.height, H(0xF1D9A6), H(0xC29A5B)));
        for (float x = knot.x + 3; x < knot.x + knot.width; x += 5) {
            r.DrawLine({x, knot.y + 1}, {x + 3, knot.y + knot.height - 1}, 1.2f, H(0x8E6A38));
        }
        r.StrokeRoundedRect(knot, 5, 1.8f, INK);
    });

    // One link of a hanging rope: twisted strands, drawn upright.
    SpriteInfo link;
    link.size = {0.25f, 0.5f};
    Sprites::Register("rope_link", link, [](Renderer& r, Vec2 c) {
        Rect body{3, 0, c.x - 6, c.y};
        r.FillRect(body, Paint::Linear({body.x, 0}, {body.x + body.width, 0}, H(0xF1D9A6), H(0xB08850)));
        for (float y = -6; y < c.y + 6; y += 7) {
            r.FillPolygon({{body.x, y}, {body.x, y + 3}, {body.x + body.width, y + 9}, {body.x + body.width, y + 6}},
                          H(0x8E6A38, 0.85f));
        }
        r.FillRect({1, 0, 2.5f, c.y}, INK);
        r.FillRect({c.x - 3.5f, 0, 2.5f, c.y}, INK);
    });

    // The hinged bridge: a heavy plank bound with two steel bands and a hinge eye at its left end.
    SpriteInfo bridge;
    bridge.size = {4, 0.5f};
    Sprites::Register("bridge_plank", bridge, [](Renderer& r, Vec2 c) {
        Rect box{2, 3, c.x - 4, c.y - 6};
        r.FillRoundedRect(box, 6, Vertical(box.y, box.y + box.height, H(0xD99A56), H(0x8E5224)));
        r.FillRect({box.x + 4, box.y + 3, box.width - 8, 3}, H(0xFFFFFF, 0.3f));
        Grain(r, box);
        for (float x : {c.x * 0.3f, c.x * 0.72f}) {
            r.FillRect({x - 5, box.y, 10, box.height}, Vertical(box.y, box.y + box.height, H(0xC5CDD9), H(0x6B7486)));
            r.StrokeRect({x - 5, box.y, 10, box.height}, 1.5f, INK);
            r.FillCircle({x, c.y * 0.5f}, 2.2f, H(0xF2F4F8));
        }
        r.StrokeRoundedRect(box, 6, LINE, INK);
        r.FillCircle({14, c.y * 0.5f}, 9, Vertical(4, c.y - 4, H(0xC5CDD9), H(0x5E6678)));
        r.StrokeCircle({14, c.y * 0.5f}, 9, 2, INK);
        r.FillCircle({14, c.y * 0.5f}, 3, INK);
    });
}

// Registered when the game is linked in, like the rest of the art.
const bool registered = (RegisterTerrainSprites(), true);
}  // namespace

}  // namespace GameArt
