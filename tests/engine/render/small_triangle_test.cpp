// Small triangles (a skeleton's joints, far sparks, slivers) cover exactly the pixel centres inside them:
// a centre on an edge belongs to the triangle only on its left or top edges, so two triangles sharing that
// edge draw the centre once. Each triangle is drawn alone, with fast spans and without, and every pixel is
// checked against that rule worked out here in the same 1/256-pixel units the corners are placed on.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/software_renderer.h"

using namespace Engine;

namespace {

constexpr int SIZE = 12;
constexpr int64_t UNIT = 256;  // corners lie on 1/256 of a pixel, which the rasteriser keeps exactly

struct Corner {
    int64_t x, y;  // in 1/256 pixel
};

// Whether the centre of pixel (px, py) belongs to the triangle.
bool Covers(Corner a, Corner b, Corner c, int px, int py) {
    int64_t area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (area == 0) return false;
    if (area < 0) std::swap(b, c);
    const Corner k[3] = {a, b, c};
    const int64_t cx = px * UNIT + UNIT / 2, cy = py * UNIT + UNIT / 2;
    for (int e = 0; e < 3; ++e) {
        const Corner p = k[e], q = k[(e + 1) % 3];
        const int64_t dx = q.x - p.x, dy = q.y - p.y;
        const int64_t side = dx * (cy - p.y) - dy * (cx - p.x);
        const bool ownsEdge = dy > 0 || (dy == 0 && dx < 0);
        if (side < 0 || (side == 0 && !ownsEdge)) return false;
    }
    return true;
}

// Corners near the middle pixels: anywhere in 1/256 steps, or exactly on a pixel centre or corner (the
// slivers and the triangles whose only centres sit on their edges).
Corner RandomCorner(std::mt19937& rng, Corner near) {
    std::uniform_int_distribution<int64_t> offset(-2 * UNIT, 2 * UNIT), kind(0, 3), whole(-2, 2);
    switch (kind(rng)) {
        case 0: return {near.x + whole(rng) * UNIT + UNIT / 2, near.y + whole(rng) * UNIT + UNIT / 2};
        case 1: return {near.x + whole(rng) * UNIT, near.y + whole(rng) * UNIT};
        case 2: return {near.x + whole(rng) * UNIT + UNIT / 2, near.y + offset(rng)};  // on a centre's column
        default: return {near.x + offset(rng), near.y + offset(rng)};
    }
}

void CheckSmallTriangles(bool fastSpans) {
    SoftwareRenderer r(SIZE, SIZE);
    r.SetStaticLayerCache(false);
    r.SetFastSpans(fastSpans);
    std::mt19937 rng(4242);
    const Pixel white = PackPixel(255, 255, 255, 255);
    int coveringNothing = 0, covering = 0;
    for (int t = 0; t < 4000; ++t) {
        const Corner middle{6 * UNIT, 6 * UNIT};
        const Corner a = RandomCorner(rng, middle), b = RandomCorner(rng, a), c = RandomCorner(rng, a);
        r.BeginFrame(Color(0, 0, 0, 1));
        std::vector<MeshVertex> v(3);
        const Corner k[3] = {a, b, c};
        for (int i = 0; i < 3; ++i) v[size_t(i)].position = {float(k[i].x) / UNIT, float(k[i].y) / UNIT};
        r.DrawMesh(v, {0, 1, 2});
        r.EndFrame();
        int expectedPixels = 0;
        for (int py = 0; py < SIZE; ++py) {
            for (int px = 0; px < SIZE; ++px) {
                const bool expected = Covers(a, b, c, px, py);
                expectedPixels += expected;
                const bool drawn = r.pixels()[size_t(py * SIZE + px)] == white;
                ASSERT_EQ(drawn, expected) << "triangle " << t << " (" << a.x << "," << a.y << ") (" << b.x << ","
                                           << b.y << ") (" << c.x << "," << c.y << ") /256, pixel " << px << ","
                                           << py;
            }
        }
        (expectedPixels == 0 ? coveringNothing : covering)++;
    }
    // Both kinds occur often enough to mean something.
    EXPECT_GT(coveringNothing, 500);
    EXPECT_GT(covering, 500);
}

TEST(SmallTriangles, CoverExactlyTheirPixelCentresWithFastSpans) { CheckSmallTriangles(true); }

TEST(SmallTriangles, CoverExactlyTheirPixelCentresWithThePlainPath) { CheckSmallTriangles(false); }

}  // namespace
