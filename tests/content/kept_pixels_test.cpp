// A level drawn offscreen frame after frame with the software renderer's kept pixels (the part a frame begins
// with that the last frame began with too) looks exactly as the same frames drawn in full: Level 8 while its
// solution plays (balls rolling, gates opening, the camera following), compared pixel for pixel every few
// frames (tolerance 0), and the kept pixels were used.
#include <gtest/gtest.h>

#include "content_run_fixture.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"
#include "engine/render/software_renderer.h"
#include "engine/script/script_driver.h"

namespace {

class KeptPixelsTest : public TestSupport::ContentRunTest {
protected:
    void TearDown() override {
        Engine::Graphics::Shutdown();
        ContentRunTest::TearDown();
    }
};

TEST_F(KeptPixelsTest, ALevelDrawnWithKeptPixelsLooksAsDrawnInFull) {
    Engine::Graphics::Init(Engine::GraphicsMode::Offscreen(480, 270));
    auto* kept = dynamic_cast<Engine::SoftwareRenderer*>(&Engine::Graphics::renderer());
    ASSERT_NE(kept, nullptr);
    Engine::SoftwareRenderer plain(480, 270);
    plain.SetStaticLayerCache(false);
    std::string error;
    UserDataModel::UserDataController::LoadUserData();
    ASSERT_TRUE(GamePlay::ScriptRun::StartScript(
        Engine::Paths::Content("levels/solutions/level_8.script").string(), {.quitWhenFinished = true}, error))
        << error;
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Level 8"));
    int compared = 0;
    for (int frame = 1; frame <= 1500 && GamePlay::ScriptRun::driver().IsRunning(); ++frame) {
        Engine::Application::StepFrames(1);
        if (frame % 25 != 0) continue;
        Engine::Camera* cam = Engine::Camera::main();
        ASSERT_NE(cam, nullptr);
        plain.BeginFrame(cam->backgroundColor);
        Engine::Graphics::DrawFrame(plain);
        plain.EndFrame();
        size_t differing = 0;
        for (size_t i = 0; i < plain.pixels().size(); ++i) differing += kept->pixels()[i] != plain.pixels()[i];
        EXPECT_EQ(differing, 0u) << "frame " << frame;
        ++compared;
    }
    EXPECT_GT(compared, 20);
    EXPECT_GT(kept->staticLayerHits(), compared);
}

}  // namespace
