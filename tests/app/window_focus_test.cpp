// A level in a window that loses focus or is minimised pauses with its pause popup, as a phone's game does
// on a call; the keys held at that moment are let go.
#include <gtest/gtest.h>

#include <SDL2/SDL_events.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/audio/audio.h"
#include "engine/content/scene_loader.h"
#include "engine/input/event_pump.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "game/level_play/game_play_controller.h"
#include "game/ui/pause_popup.h"
#include "game/ui/ui_game_fixture.h"

namespace AppTest {
namespace {

using GamePlay::GamePlayController;

UIController::Popup::PausePopup* FindPausePopup() {
    for (Engine::GameObject* root : Engine::SceneManager::ActiveScene().roots()) {
        auto found = root->GetComponentsInChildren<UIController::Popup::PausePopup>(true);
        if (!found.empty()) return found.front();
    }
    return nullptr;
}

void WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    Engine::EventPump::Handle(e);
}

struct FocusCase {
    std::string name;
    std::function<void()> loseFocus;
};
// A failure names the case, not the bytes of the struct.
void PrintTo(const FocusCase& c, std::ostream* os) { *os << c.name; }

class WindowFocusTest : public UITest::GameUITest, public ::testing::WithParamInterface<FocusCase> {
protected:
    void SetUp() override {
        GameUITest::SetUp();
        Engine::SceneLoader::Install();
        ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Level 1")) << Engine::SceneManager::LastError();
        Frames(UITest::FramesFor(1.0f));
    }
};

TEST_P(WindowFocusTest, ThePlayingLevelPausesWithItsPopupAndLetsGoOfTheKeys) {
    GamePlayController* level = GamePlayController::Instance();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->gameState(), GamePlay::GameState::Playing);
    auto* popup = FindPausePopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_FALSE(popup->gameObject().activeInHierarchy());

    Engine::Input::SimulateKeyDown(Engine::Key::Right);
    Frames(5);
    GetParam().loseFocus();
    Frames(3);

    EXPECT_EQ(level->levelState(), GamePlay::LevelState::Paused);
    EXPECT_TRUE(popup->gameObject().activeInHierarchy());
    EXPECT_FALSE(Engine::Input::GetKey(Engine::Key::Right));
    // The music goes on, ducked, under the pause.
    EXPECT_FLOAT_EQ(Engine::Audio::GroupVolume(Engine::AudioGroup::Music), Engine::Audio::DUCKED_VOLUME);

    // A second loss of focus while paused leaves the one popup open.
    GetParam().loseFocus();
    Frames(3);
    EXPECT_EQ(level->levelState(), GamePlay::LevelState::Paused);
    EXPECT_TRUE(popup->gameObject().activeInHierarchy());

    popup->Resume();
    Frames(UITest::FramesFor(1.0f));
    EXPECT_EQ(level->levelState(), GamePlay::LevelState::Playing);
    EXPECT_FLOAT_EQ(Engine::Audio::GroupVolume(Engine::AudioGroup::Music), 1);
}

INSTANTIATE_TEST_SUITE_P(Window, WindowFocusTest,
                         ::testing::Values(FocusCase{"FocusLost", [] { WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); }},
                                           FocusCase{"Minimised", [] { WindowEvent(SDL_WINDOWEVENT_MINIMIZED); }},
                                           FocusCase{"Simulated", [] { Engine::Input::SimulateFocusLost(); }}),
                         [](const ::testing::TestParamInfo<FocusCase>& info) { return info.param.name; });

}  // namespace
}  // namespace AppTest
