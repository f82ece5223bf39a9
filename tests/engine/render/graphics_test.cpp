/*
 * Checks Graphics in offscreen, null and window mode through saved screenshots and frame counters,
 * and checks the camera's mapping between world and screen. The drawing tests call Graphics::Init,
 * build a small scene, step it with Frames and then read a PNG or the statistics. A screenshot is
 * a request that a later frame fulfils, so Frames has to run between RequestScreenshot and reading
 * the file. The fixture shuts Graphics down after each test, so each drawing test chooses its own
 * mode. The camera tests work without Init, because they pass the screen size themselves or only
 * ask which camera is the main one.
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/core/time.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/window.h"
#include "render_test_support.h"
#include "support/temp_dir.h"

using namespace Engine;
using namespace RenderTestSupport;

namespace {

// The size of a saved image and its middle pixel, which is enough to tell whether the background
// was drawn.
struct PngInfo {
    int width = 0, height = 0;
    Rgba center;
};

// Returns false when the file cannot be decoded or converted, and then leaves out as it was. Both
// surfaces are freed on the paths that created them.
bool ReadPng(const std::filesystem::path& path, PngInfo& out) {
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    if (!loaded) return false;
    // RGBA32 puts the bytes in memory as red, green, blue, alpha on any byte order, so the pixel
    // can be read byte by byte whatever format the PNG was decoded to.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return false;
    out.width = s->w;
    out.height = s->h;
    // Rows are stepped by pitch, their length in bytes, because a row may end in padding. In a
    // 320x180 image this is the pixel at (160, 90).
    const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + (s->h / 2) * s->pitch + (s->w / 2) * 4;
    out.center = {p[0], p[1], p[2], p[3]};
    SDL_FreeSurface(s);
    return true;
}

// Counts the times it is asked to draw.
struct CountingDrawable : Drawable {
    int draws = 0;
    void Draw(Renderer&, const Camera&) override { ++draws; }
};

class ScreenshotTest : public TestSupport::EngineTest {
protected:
    void TearDown() override {
        // Graphics stays up until the engine fixture has finished its own teardown.
        EngineTest::TearDown();
        Graphics::Shutdown();
    }
    // The red box stands six units to the right, so the middle of the image shows the bare
    // background colour that the PNG tests read back.
    void AddScene(Color background) {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->AddComponent<Camera>()->backgroundColor = background;
        GameObject* box = GameObject::Create("Box");
        box->transform().SetPosition(Vec2{6, 0});
        auto* s = box->AddComponent<ShapeRenderer>();
        s->shape = ShapeType::Box;
        s->color = RED;
    }
    TestSupport::TempDir dir;
};

TEST_F(ScreenshotTest, OffscreenRunSavesThePngAtTheRequestedFrame) {
    Graphics::Init(GraphicsMode::Offscreen(320, 180));
    AddScene(BLUE);
    // The folder "shots" does not exist yet, so saving the image has to create it.
    auto path = dir.path() / "shots" / "frame3.png";
    std::vector<std::pair<std::string, bool>> reports;
    Graphics::screenshotTaken().AddListener([&](const std::string& p, bool ok) { reports.push_back({p, ok}); });
    // The frame number is absolute, hence the current count plus 3: after two frames there must be
    // no file, after the third there must be one.
    Graphics::RequestScreenshot(path.string(), Time::frameCount() + 3);
    Frames(2);
    EXPECT_FALSE(std::filesystem::exists(path));
    Frames(1);
    ASSERT_TRUE(std::filesystem::exists(path));
    PngInfo png;
    ASSERT_TRUE(ReadPng(path, png));
    EXPECT_EQ(png.width, 320);
    EXPECT_EQ(png.height, 180);
    EXPECT_TRUE(Near(png.center, BLUE)) << Describe(png.center);
    EXPECT_EQ(png.center.a, 255);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].second);
    EXPECT_EQ(Graphics::PendingScreenshots(), 0u);
}

TEST_F(ScreenshotTest, NullModeStillDrawsTheRequestedFrameAt1280x720) {
    Graphics::Init(GraphicsMode::Null());
    AddScene(GREEN);
    auto path = dir.path() / "null.png";
    // With no frame number given, the next frame is the one saved, even in a mode that otherwise
    // draws nothing.
    Graphics::RequestScreenshot(path.string());
    Frames(1);
    PngInfo png;
    ASSERT_TRUE(ReadPng(path, png));
    EXPECT_EQ(png.width, 1280);
    EXPECT_EQ(png.height, 720);
    EXPECT_TRUE(Near(png.center, GREEN));
}

TEST_F(ScreenshotTest, UnwritablePathIsReportedAndTheRunGoesOn) {
    Graphics::Init(GraphicsMode::Offscreen(64, 36));
    AddScene(BLUE);
    // An ordinary file stands where the path needs a folder, so the PNG cannot be created below
    // it.
    std::filesystem::path blocker = dir.Write("file", "not a folder");
    // saved starts as true, so the later check passes only if the listener really received false.
    bool reported = false, saved = true;
    Graphics::screenshotTaken().AddListener([&](const std::string&, bool ok) {
        reported = true;
        saved = ok;
    });
    Graphics::RequestScreenshot((blocker / "shot.png").string());
    Frames(2);
    EXPECT_TRUE(reported);
    EXPECT_FALSE(saved);
    // A failed request has to leave the queue as well.
    EXPECT_EQ(Graphics::PendingScreenshots(), 0u);
}

TEST_F(ScreenshotTest, NullBackendDrawsNothingAndCostsNothing) {
    Graphics::Init(GraphicsMode::Null());
    // Sprites are cached across tests, so without this "circle" might already be rasterised by an
    // earlier one.
    Sprites::ClearCache();
    AddScene(BLUE);
    auto* counter = GameObject::Create("Counter")->AddComponent<CountingDrawable>();
    auto* sprite = GameObject::Create("Disc")->AddComponent<SpriteRenderer>("circle");
    Frames(5);
    EXPECT_FALSE(Graphics::renderer().Draws());
    EXPECT_EQ(counter->draws, 0);
    EXPECT_FALSE(sprite->GetSprite()->rasterized());  // no sprite was even rasterised
    const RenderStats& st = Graphics::renderer().stats();
    // Counts do not go below zero, so a sum of zero means that all three are zero.
    EXPECT_EQ(st.drawCalls + st.triangles + st.drawables, 0);
    // Direct calls on the null renderer do no work either.
    Renderer& r = Graphics::renderer();
    r.BeginFrame(Color::Black());
    r.FillCircle({10, 10}, 5, RED);
    r.DrawText("nothing", {0, 0}, {});
    r.EndFrame();
    EXPECT_EQ(r.lastFrameStats().triangles, 0);
}

TEST_F(ScreenshotTest, OffscreenFramesDrawEveryVisibleDrawableOnce) {
    Graphics::Init(GraphicsMode::Offscreen(64, 36));
    AddScene(BLUE);
    auto* counter = GameObject::Create("Counter")->AddComponent<CountingDrawable>();
    Frames(3);
    EXPECT_EQ(counter->draws, 3);
    EXPECT_GT(Graphics::LastFrameStats().triangles, 0);
}

TEST_F(ScreenshotTest, OffscreenCullsDrawablesOutsideTheView) {
    Graphics::Init(GraphicsMode::Offscreen(64, 36));
    AddScene(BLUE);  // the box at x = 6 is inside the 17.8-unit-wide view
    // With a view 17.8 units wide the right edge is at about x = 8.9, so x = 40 is far outside it.
    GameObject* far = GameObject::Create("Far");
    far->transform().SetPosition(Vec2{40, 0});
    far->AddComponent<ShapeRenderer>();
    Frames(1);
    // A culled object is counted under culled and not under drawables: the box gives 1 and the far
    // shape gives the other 1.
    EXPECT_EQ(Graphics::LastFrameStats().drawables, 1);
    EXPECT_EQ(Graphics::LastFrameStats().culled, 1);
    // x = -8 is inside the left edge at about -8.9, so the next frame has to draw both shapes.
    far->transform().SetPosition(Vec2{-8, 0});
    Frames(1);
    EXPECT_EQ(Graphics::LastFrameStats().drawables, 2);
    EXPECT_EQ(Graphics::LastFrameStats().culled, 0);
}

TEST_F(ScreenshotTest, WindowModeOpensOrFallsBackAndStillDraws) {
    // The final 0 keeps a driver already chosen in the environment; otherwise SDL's dummy driver
    // is used, which needs no display.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    bool windowed = Graphics::Init(GraphicsMode::Window(320, 180));
    AddScene(BLUE);
    // Both outcomes of Init are accepted, as a machine may be unable to open a window; the
    // screenshot below has to work in either case.
    if (windowed) {
        ASSERT_NE(Graphics::MainWindow(), nullptr);
        EXPECT_EQ(Graphics::MainWindow()->Size(), (Size2i{320, 180}));
        Graphics::MainWindow()->OnResized(400, 200);
        EXPECT_EQ(Graphics::MainWindow()->Size(), (Size2i{400, 200}));
    } else {
        EXPECT_EQ(Graphics::Mode(), GraphicsMode::Kind::Offscreen);
    }
    auto path = dir.path() / "window.png";
    Graphics::RequestScreenshot(path.string());
    Frames(1);
    PngInfo png;
    ASSERT_TRUE(ReadPng(path, png));
    // The size depends on which branch ran, so it is compared with ScreenSize and not with fixed
    // numbers.
    EXPECT_EQ((Size2i{png.width, png.height}), Graphics::ScreenSize());
}

// One camera placement and screen; size goes into orthographicSize, which is half the height of
// the view in world units.
struct ViewCase {
    Vec2 position;
    float rotation, size;
    Size2i screen;
};

class CameraMathTest : public TestSupport::EngineTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(CameraMathTest, ScreenAndWorldRoundTrip) {
    const ViewCase& c = GetParam();
    auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    cam->transform().SetPosition(c.position);
    cam->transform().SetRotation(c.rotation);
    cam->orthographicSize = c.size;
    // (-40, 17) lies off the screen in each of the cases, so the mapping must not clamp to the
    // screen's edges.
    for (Vec2 w : {Vec2{0, 0}, Vec2{3.5f, -2}, Vec2{-40, 17}, c.position}) {
        Vec2 back = cam->ScreenToWorld(cam->WorldToScreen(w, c.screen), c.screen);
        EXPECT_NEAR(back.x, w.x, 1e-3f);
        EXPECT_NEAR(back.y, w.y, 1e-3f);
    }
    // The camera's position is the centre of the screen; orthographicSize units above it is the top edge.
    Vec2 center = cam->WorldToScreen(c.position, c.screen);
    EXPECT_NEAR(center.x, c.screen.width * 0.5f, 1e-3f);
    EXPECT_NEAR(center.y, c.screen.height * 0.5f, 1e-3f);
    // The offset is turned with the camera, since "up" on the screen follows its rotation. With
    // size 5 and a 1280x720 screen, 5 units cover 360 pixels, from the centre at y = 360 to the
    // top edge at y = 0.
    Vec2 up = Vec2{0, c.size}.Rotated(c.rotation);
    Vec2 top = cam->WorldToScreen(c.position + up, c.screen);
    EXPECT_NEAR(top.x, c.screen.width * 0.5f, 1e-2f);
    EXPECT_NEAR(top.y, 0, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraMathTest,
                         ::testing::Values(ViewCase{{0, 0}, 0, 5, {1280, 720}}, ViewCase{{12, -3}, 0, 7.5f, {1920, 1080}},
                                           ViewCase{{-4, 9}, 30, 2, {720, 1280}}, ViewCase{{1, 1}, -90, 5, {200, 100}}));

TEST_F(ScreenshotTest, MainCameraPrefersTheTaggedOne) {
    auto* plain = GameObject::Create("Plain")->AddComponent<Camera>();
    GameObject* tagged = GameObject::Create("Tagged");
    tagged->tag = "MainCamera";
    auto* main = tagged->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), main);
    // With the tagged object inactive the untagged camera takes over; once that one is disabled
    // too, there is no main camera and the result is null.
    tagged->SetActive(false);
    EXPECT_EQ(Camera::main(), plain);
    plain->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
