// A level drawn offscreen by the game's software renderer (fast spans, kept pixels, changed rows only) looks
// exactly as the same frames drawn another way, compared pixel for pixel every few frames (tolerance 0):
//  - against a renderer drawing everything each frame, while Level 8's solution plays (balls rolling, gates
//    opening, the camera following), and the kept pixels were used;
//  - against the plain one-pixel-at-a-time path that also draws everything (sky gradient, hill and cloud
//    images, tinted sprites, feathered shapes);
//  - against a renderer drawing everything while the level rests (only its sparks and moving parts change),
//    and only the changed rows were drawn again.
#include <gtest/gtest.h>

#include "content_run_fixture.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"
#include "engine/render/software_renderer.h"
#include "engine/script/script_driver.h"

namespace {

struct DrawingCase {
    const char* name;
    bool plainSpans;  // the renderer compared against draws one pixel at a time
    bool playSolution;
    int every;        // frames between comparisons
    int frames;       // at most
    int minCompared;
};

void PrintTo(const DrawingCase& c, std::ostream* os) { *os << c.name; }

class LevelDrawingPathsTest : public TestSupport::ContentRunTest, public testing::WithParamInterface<DrawingCase> {
protected:
    void TearDown() override {
        Engine::Graphics::Shutdown();
        ContentRunTest::TearDown();
    }
};

TEST_P(LevelDrawingPathsTest, ALevelLooksAsDrawnInFull) {
    const DrawingCase& c = GetParam();
    Engine::Graphics::Init(Engine::GraphicsMode::Offscreen(480, 270));
    auto* game = dynamic_cast<Engine::SoftwareRenderer*>(&Engine::Graphics::renderer());
    ASSERT_NE(game, nullptr);
    Engine::SoftwareRenderer full(480, 270);
    full.SetStaticLayerCache(false);
    full.SetFastSpans(!c.plainSpans);
    UserDataModel::UserDataController::LoadUserData();
    if (c.playSolution) {
        std::string error;
        ASSERT_TRUE(GamePlay::ScriptRun::StartScript(
            Engine::Paths::Content("levels/solutions/level_8.script").string(), {.quitWhenFinished = true}, error))
            << error;
    }
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Level 8"));
    int compared = 0;
    for (int frame = 1; frame <= c.frames && (!c.playSolution || GamePlay::ScriptRun::driver().IsRunning());
         ++frame) {
        Engine::Application::StepFrames(1);
        if (frame % c.every != 0) continue;
        Engine::Camera* cam = Engine::Camera::main();
        ASSERT_NE(cam, nullptr);
        full.BeginFrame(cam->backgroundColor);
        Engine::Graphics::DrawFrame(full);
        full.EndFrame();
        size_t differing = 0;
        for (size_t i = 0; i < full.pixels().size(); ++i) differing += game->pixels()[i] != full.pixels()[i];
        EXPECT_EQ(differing, 0u) << "frame " << frame;
        ++compared;
    }
    EXPECT_GT(compared, c.minCompared);
    if (!c.plainSpans) {
        EXPECT_GT(game->staticLayerHits(), compared);
    }
    if (!c.playSolution) {
        EXPECT_GT(game->changedRowFrames(), compared);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Level8, LevelDrawingPathsTest,
    testing::Values(DrawingCase{"KeptPixelsWhileTheSolutionPlays", false, true, 25, 1500, 20},
                    DrawingCase{"FastSpansAgainstThePlainPath", true, true, 30, 1500, 15},
                    DrawingCase{"ChangedRowsWhileTheLevelRests", false, false, 10, 400, 30}),
    [](const testing::TestParamInfo<DrawingCase>& info) { return std::string(info.param.name); });

}  // namespace
