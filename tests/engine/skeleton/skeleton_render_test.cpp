/*
 * Draws skeleton figures with the software renderer and judges the pixels, so colours, marks,
 * poses and placement are tested without stored reference images. PoseAt() steps an AnimationState
 * to a moment and returns the pose, DrawFigure() places it in pixels, and Render() wraps the
 * drawing in a frame and reads back RGBA bytes for the counting helpers. The component tests draw
 * through SkeletonAnimation with a camera and SkeletonGraphic with a rectangle instead. The sheet
 * tests lay out many figures per image and can save them for viewing.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/software_renderer.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_graphic.h"
#include "engine/skeleton/skeleton_painter.h"
#include "support/engine_fixture.h"

using namespace Engine;

namespace {

// Tests below recognise untouched pixels by this colour's red channel, 0x8E, so changing it means
// changing them too.
const Color BACKGROUND = Color::FromRGBA(0x8ED6F2FF);

std::shared_ptr<const SkeletonData> Ball() { return SkeletonData::Load("skeleton/ball.json"); }

// The pose the ball shows `seconds` into `overlay` played over its base loop.
SkeletonPose PoseAt(const std::string& overlay, bool loop, float seconds) {
    AnimationState state(Ball());
    state.SetAnimation(0, "special_anim_mix", true);
    // The overlay goes on track 1 above the base loop on track 0. An empty name leaves the base
    // playing alone.
    if (!overlay.empty()) state.SetAnimation(1, overlay, loop);
    // Time advances in 60 Hz steps, as in the game loop: 0.2 s takes 12 updates. The small margin
    // stops rounding in the summed t from adding one step too many.
    for (float t = 0; t < seconds - 1e-6f; t += 1.0f / 60.0f) state.Update(1.0f / 60.0f);
    return state.Pose();
}

// Draws one figure with body radius `radius` pixels centred at `centre` (y down).
void DrawFigure(Renderer& r, const SkeletonSkin& skin, const SkeletonPose& pose, Vec2 centre, float radius,
                FigureFrame frame = {}) {
    // The painter works in units of the body radius with y up. The negative y scale turns that
    // into pixels with y down: a point one unit above the centre lands at centre.y - radius.
    r.PushTransform(Affine2D{radius, 0, 0, -radius, centre.x, centre.y});
    SkeletonPainter::Draw(r, skin, pose, frame);
    // Pops what was pushed, because the sheets draw many figures on one renderer and a transform
    // left behind would shift the next.
    r.PopTransform();
}

std::vector<uint8_t> Render(int w, int h, const std::function<void(Renderer&)>& draw) {
    SoftwareRenderer r(w, h);
    r.BeginFrame(BACKGROUND);
    draw(r);
    r.EndFrame();
    std::vector<uint8_t> rgba;
    Size2i size;
    // EXPECT is used because ASSERT cannot appear in a function that returns a value.
    EXPECT_TRUE(r.ReadPixels(rgba, size));
    return rgba;
}

// Counts pixels whose red, green and blue differences add up to more than the tolerance; alpha is
// ignored. Differences of 10, 8 and 6 sum to 24 and do not count, which lets slight edge shading
// pass.
int CountDifferent(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int tolerance = 24) {
    int n = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        int d = std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]);
        if (d > tolerance) ++n;
    }
    return n;
}

// Near-white pixels inside a box (the whites of open eyes).
int CountWhite(const std::vector<uint8_t>& px, int width, Rect box) {
    // The box must lie inside the image, since its coordinates index the buffer directly. Its
    // right and bottom edges are exclusive.
    int n = 0;
    for (int y = int(box.y); y < int(box.y + box.height); ++y) {
        for (int x = int(box.x); x < int(box.x + box.width); ++x) {
            const uint8_t* p = &px[(size_t(y) * width + x) * 4];
            if (p[0] > 215 && p[1] > 215 && p[2] > 215) ++n;
        }
    }
    return n;
}

// The channels are returned as int so that tests can subtract and compare them without unsigned
// bytes getting in the way.
std::array<int, 3> PixelAt(const std::vector<uint8_t>& px, int width, int x, int y) {
    const uint8_t* p = &px[(size_t(y) * width + x) * 4];
    return {p[0], p[1], p[2]};
}

TEST(SkeletonRenderTest, RedAndBlueVariantsDifferInColourAndMark) {
    const auto data = Ball();
    const SkeletonPose pose = PoseAt("idle", false, 0.2f);
    auto draw = [&](const SkeletonSkin& skin) {
        return Render(200, 200, [&](Renderer& r) { DrawFigure(r, skin, pose, {100, 110}, 70); });
    };
    const auto red = draw(*data->FindSkin("0_1"));
    const auto blue = draw(*data->FindSkin("0_2"));
    // A circle of radius 70 covers about 15,400 pixels, so 8000 is a little over half the body.
    EXPECT_GT(CountDifferent(red, blue), 8000);  // most of the body
    // (60, 150) is 40 pixels left of and 40 below the centre, about 57 away: inside the body of
    // radius 70 but clear of the face.
    const auto body = PixelAt(red, 200, 60, 150);
    EXPECT_GT(body[0], body[2] + 60);
    const auto bodyBlue = PixelAt(blue, 200, 60, 150);
    EXPECT_GT(bodyBlue[2], bodyBlue[0] + 60);

    // The mark alone changes pixels too, so the two balls differ in shape even without colour.
    SkeletonSkin roundMark = *data->FindSkin("0_1");
    // Copies of one skin that differ only in mark, so any changed pixel comes from it. The upper
    // limit catches a mark that spreads over the body.
    SkeletonSkin squareMark = roundMark;
    squareMark.mark = SkinMark::Square;
    const int markPixels = CountDifferent(draw(roundMark), draw(squareMark));
    EXPECT_GT(markPixels, 20);
    EXPECT_LT(markPixels, 1500);
}

TEST(SkeletonRenderTest, DeathCrossesOutTheEyes) {
    const SkeletonSkin& skin = *Ball()->FindSkin("0_1");
    // The two boxes mirror each other about x = 100, the centre of the figure, and leave out the
    // strip from 92 to 108.
    auto eyeWhites = [&](const SkeletonPose& pose) {
        const auto px = Render(200, 200, [&](Renderer& r) { DrawFigure(r, skin, pose, {100, 110}, 70); });
        // Where the eyes sit, upright or squashed flat (the mark between them is left out).
        return CountWhite(px, 200, Rect{56, 80, 36, 50}) + CountWhite(px, 200, Rect{108, 80, 36, 50});
    };
    const int idle = eyeWhites(PoseAt("idle", false, 0.2f));
    const int dead = eyeWhites(PoseAt("die", false, 1.5f));
    // The idle count needs a floor of its own; otherwise eyes that were never drawn could make the
    // comparison below meaningless.
    EXPECT_GT(idle, 400);
    EXPECT_LT(dead, idle / 4);
}

TEST(SkeletonRenderTest, WinRaisesArmsAboveTheBody) {
    const SkeletonSkin& skin = *Ball()->FindSkin("0_2");
    auto drawn = [&](const SkeletonPose& pose) {
        return Render(240, 240, [&](Renderer& r) { DrawFigure(r, skin, pose, {120, 150}, 60); });
    };
    const auto idle = drawn(PoseAt("idle", false, 0.2f));
    const auto win = drawn(PoseAt("win", true, 0.7f));
    // Left of the body, where a raised arm is and a resting ball is not.
    int changed = 0;
    // The body is centred at x = 120 with radius 60, so its left edge is at 60. The scanned
    // columns stop at 55, and only something reaching beyond the body can change them.
    for (int y = 60; y < 140; ++y) {
        for (int x = 10; x < 56; ++x) {
            const size_t i = (size_t(y) * 240 + x) * 4;
            if (std::abs(idle[i] - win[i]) + std::abs(idle[i + 1] - win[i + 1]) + std::abs(idle[i + 2] - win[i + 2]) > 30) ++changed;
        }
    }
    EXPECT_GT(changed, 150);
}

// The components live on game objects, so these tests need the engine set up, unlike those above
// that call the painter directly.
class SkeletonComponentRenderTest : public TestSupport::EngineTest {};

TEST_F(SkeletonComponentRenderTest, WorldFigureDrawsAtItsObjectThroughTheCamera) {
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->tag = "MainCamera";
    Camera* cam = camObj->AddComponent<Camera>();
    // Half the view height is 2 units, so 4 units fill 200 pixels, 50 per unit. The ball at x = 1
    // is then 50 pixels right of the image centre.
    cam->orthographicSize = 2;
    GameObject* ball = GameObject::Create("Red");
    ball->transform().SetPosition(Vec2{1, 0});
    auto* anim = ball->AddComponent<SkeletonAnimation>();
    anim->skeletonDataFile = "skeleton/ball.json";
    anim->initialSkinName = "0_1";
    anim->startingAnimation = "special_anim_mix";
    anim->Rebuild();

    auto frame = [&] {
        return Render(200, 200, [&](Renderer& r) {
            r.PushAbsoluteTransform(cam->WorldToScreenMatrix(r.OutputSize()), true);
            anim->Draw(r, *cam);
            r.PopTransform();
        });
    };
    // 50 pixels per unit: the body (radius 0.5) is centred at pixel (150, 100).
    auto px = frame();
    // 10 pixels left of and below the body's centre, well inside its 25 pixel radius. High red
    // with low blue shows the red skin there.
    auto centre = PixelAt(px, 200, 140, 110);
    EXPECT_GT(centre[0], 150);
    EXPECT_LT(centre[2], 110);
    // One unit left of the view centre, far from the ball, so the background must show through.
    auto left = PixelAt(px, 200, 50, 100);
    EXPECT_NEAR(left[0], 0x8E, 3);

    Rect bounds;
    ASSERT_TRUE(anim->WorldBounds(bounds));
    EXPECT_TRUE(bounds.Contains({1, 0}));
    // 0.45 is just under the body radius of 0.5, so the bounds have to reach nearly to the top of
    // the ball.
    EXPECT_TRUE(bounds.Contains({1, 0.45f}));

    // Facing left (a mirrored object) draws the same ball, mirrored, in the same place.
    ball->transform().SetLocalScale({-1, 1, 1});
    px = frame();
    // The probe moves to the other side of x = 150, where mirroring puts the part sampled before.
    centre = PixelAt(px, 200, 160, 110);
    EXPECT_GT(centre[0], 150);
}

TEST_F(SkeletonComponentRenderTest, GraphicDrawsInsideItsRectangle) {
    GameObject* ui = GameObject::Create("Menu Ball");
    auto* graphic = ui->AddComponent<SkeletonGraphic>();
    graphic->skeletonDataFile = "skeleton/ball.json";
    graphic->initialSkinName = "0_2";
    graphic->startingAnimation = "idle";
    graphic->Rebuild();
    const Rect slot{120, 40, 100, 100};
    const auto px = Render(300, 200, [&](Renderer& r) { graphic->Draw(r, slot); });
    const Vec2 c = SkeletonGraphic::BodyCentreFor(slot);
    // The probe is an offset from BodyCentreFor(), so it follows the layout if the body's place in
    // the slot changes.
    const auto body = PixelAt(px, 300, int(c.x) - 12, int(c.y) + 14);
    EXPECT_GT(body[2], body[0] + 40);  // blue ball
    // Far from the slot nothing is drawn.
    for (auto [x, y] : {std::pair{10, 10}, std::pair{290, 190}, std::pair{20, 150}}) {
        EXPECT_NEAR(PixelAt(px, 300, x, y)[0], 0x8E, 3) << x << "," << y;
    }
    // Half of the 100 pixel slot is 50, so a smaller radius leaves room around the body.
    EXPECT_LT(SkeletonGraphic::BodyRadiusFor(slot), 50.0f);

    // Drawn in a canvas element's y-up space, the same slot gives the same picture.
    const auto flipped = Render(300, 200, [&](Renderer& r) {
        // Maps y to 200 - y. The slot covering 40 to 140 from the top becomes 60 to 160 in y-up
        // space, and the last argument of Draw() tells the graphic which way is up. A few pixels
        // may differ where edges are sampled from the other side.
        r.PushTransform(Affine2D{1, 0, 0, -1, 0, 200});
        graphic->Draw(r, Rect{slot.x, 200 - slot.y - slot.height, slot.width, slot.height}, true);
        r.PopTransform();
    });
    EXPECT_LT(CountDifferent(px, flipped), 40);
}

// The skin sheets: every skin resting and celebrating, and a few balls through all their animations, at a
// comfortable size and at phone size. Set TWINROLL_SKELETON_SHEET to a folder to get the PNGs; without it the
// sheets are still drawn, so every skin and pose at least renders.
void SaveSheet(SoftwareRenderer& r, const std::string& name) {
    std::vector<uint8_t> rgba;
    Size2i size;
    ASSERT_TRUE(r.ReadPixels(rgba, size));
    if (const char* dir = std::getenv("TWINROLL_SKELETON_SHEET")) SavePng(std::string(dir) + "/" + name, rgba.data(), size);
}

TEST(SkeletonRenderTest, SkinSheet) {
    const auto data = Ball();
    const int cols = 6, rows = 2, cellW = 250, cellH = 170;
    const SkeletonPose idle = PoseAt("idle", false, 0.4f), win = PoseAt("win", true, 0.55f);
    const size_t perSheet = cols * rows;
    // Twelve skins fit on a sheet, and the last sheet may be partly filled. Skin 13, counting from
    // 0, goes on sheet 1 with k = 1: second column, first row, at x = 250.
    for (size_t first = 0, sheet = 0; first < data->skins().size(); first += perSheet, ++sheet) {
        SoftwareRenderer r(cols * cellW, rows * cellH);
        r.BeginFrame(BACKGROUND);
        for (size_t i = first; i < std::min(first + perSheet, data->skins().size()); ++i) {
            const size_t k = i - first;
            const float x = float(k % cols) * cellW, y = float(k / cols) * cellH;
            DrawFigure(r, data->skins()[i], idle, {x + 65, y + 108}, 48);
            DrawFigure(r, data->skins()[i], win, {x + 185, y + 108}, 48);
        }
        r.EndFrame();
        SaveSheet(r, "skins_" + std::to_string(sheet) + ".png");
    }
}

TEST(SkeletonRenderTest, PoseSheet) {
    const auto data = Ball();
    // An empty name shows the base loop alone, and 'die' appears twice, early and at its end. The
    // loop below takes two halves of 7, so the list must keep 14 entries unless that split changes
    // too.
    const std::vector<std::pair<std::string, float>> poses = {
        {"", 0.5f},         {"idle", 0.5f},     {"idle_look", 0.4f}, {"idle_blink", 0.4f}, {"run", 0.3f},
        {"jump", 0.1f},     {"fall", 0.3f},     {"call", 0.25f},     {"call_wave", 0.3f},  {"win", 0.4f},
        {"win_spin", 0.35f}, {"celebrate", 0.3f}, {"die", 0.2f},     {"die", 2.0f}};
    const char* skins[] = {"0_1", "0_2", "6_2", "8_2"};
    for (size_t half = 0; half < 2; ++half) {
        const size_t from = half * 7, count = 7;
        // Four rows of 160 pixels hold the large figures, one per skin, and four rows of 60 below
        // them hold the small ones. The small rows therefore start at y = 640.
        SoftwareRenderer sheet(int(count) * 140, 4 * 160 + 4 * 60);
        sheet.BeginFrame(BACKGROUND);
        for (size_t s = 0; s < 4; ++s) {
            const SkeletonSkin& skin = *data->FindSkin(skins[s]);
            for (size_t p = from; p < from + count; ++p) {
                // Dying and jumping are played once and so hold their end, while the other
                // overlays repeat.
                const bool loop = poses[p].first != "die" && poses[p].first != "jump";
                const SkeletonPose pose = PoseAt(poses[p].first, loop, poses[p].second);
                const float x = float(p - from) * 140 + 70;
                DrawFigure(sheet, skin, pose, {x, float(s) * 160 + 100}, 42);
                // Phone size: a ball about 40 pixels across.
                DrawFigure(sheet, skin, pose, {x, 640 + float(s) * 60 + 36}, 20);
            }
        }
        sheet.EndFrame();
        SaveSheet(sheet, "poses_" + std::to_string(half) + ".png");
    }
    // Close up, where every edge shows.
    SoftwareRenderer close(960, 400);
    close.BeginFrame(BACKGROUND);
    DrawFigure(close, *data->FindSkin("0_1"), PoseAt("idle", false, 0.4f), {160, 290}, 110);
    DrawFigure(close, *data->FindSkin("0_2"), PoseAt("win", true, 0.3f), {480, 290}, 110);
    DrawFigure(close, *data->FindSkin("6_1"), PoseAt("die", false, 2.0f), {800, 290}, 110);
    close.EndFrame();
    SaveSheet(close, "closeup.png");
}

}  // namespace
