// A level drawn offscreen with the software rasteriser's fast spans looks exactly as drawn by the plain
// one-pixel-at-a-time path: Level 8 while its solution plays (sky gradient, hill and cloud images, tinted
// sprites, feathered shapes, the balls rolling and the camera following), compared pixel for pixel every few
// frames (tolerance 0), the plain renderer also drawing everything without the kept pixels.
#include <gtest/gtest.h>

#include "content_run_fixture.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"
#include "engine/render/software_renderer.h"
#include "engine/script/script_driver.h"

namespace {

class FastSpansLevelTest : public TestSupport::ContentRunTest {
protected:
    void TearDown() override {
        Engine::Graphics::Shutdown();
        ContentRunTest::TearDown();
    }
};

TEST_F(FastSpansLevelTest, ALevelDrawnWithTheFastSpansLooksAsDrawnByThePlainPath) {
    Engine::Graphics::Init(Engine::GraphicsMode::Offscreen(480, 270));
    auto* fast = dynamic_cast<Engine::SoftwareRenderer*>(&Engine::Graphics::renderer());
    ASSERT_NE(fast, nullptr);
    Engine::SoftwareRenderer plain(480, 270);
    plain.SetStaticLayerCache(false);
    plain.SetFastSpans(false);
    std::string error;
    UserDataModel::UserDataController::LoadUserData();
    ASSERT_TRUE(GamePlay::ScriptRun::StartScript(
        Engine::Paths::Content("levels/solutions/level_8.script").string(), {.quitWhenFinished = true}, error))
        << error;
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Level 8"));
    int compared = 0;
    for (int frame = 1; frame <= 1500 && GamePlay::ScriptRun::driver().IsRunning(); ++frame) {
        Engine::Application::StepFrames(1);
        if (frame % 30 != 0) continue;
        Engine::Camera* cam = Engine::Camera::main();
        ASSERT_NE(cam, nullptr);
        plain.BeginFrame(cam->backgroundColor);
        Engine::Graphics::DrawFrame(plain);
        plain.EndFrame();
        size_t differing = 0;
        for (size_t i = 0; i < plain.pixels().size(); ++i) differing += fast->pixels()[i] != plain.pixels()[i];
        EXPECT_EQ(differing, 0u) << "frame " << frame;
        ++compared;
    }
    EXPECT_GT(compared, 15);
}

}  // namespace
