// The UI templates and the UI fixture scene load from content and come up wired: the stack of the fixture
// draws at 10, 20, 30 with the backdrop at 20, and the counters show the scratch record.
#include <gtest/gtest.h>

#include "engine/content/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "game/ui/coin_controller.h"
#include "game/ui/game_play_popup_controller.h"
#include "game/ui/life_controller.h"
#include "game/ui/magnetic_controller.h"
#include "game/ui/menu_popup_controller.h"
#include "game/ui/notification_in_game.h"
#include "game/ui/notification_popup.h"
#include "ui_game_fixture.h"

namespace UITest {
namespace {

using UIController::MenuPopupController;

// Loads UI content by name, with the scene loader installed on top of the game UI set-up, and
// checks that references are wired and values show. One test makes each listed template under a
// bare canvas; the other loads the fixture scene, reads the popup stack, then lets the counters
// run before reading their texts.
class UIContentTest : public GameUITest {
protected:
    void SetUp() override {
        GameUITest::SetUp();
        Engine::SceneLoader::Install();
    }
};

TEST_F(UIContentTest, EveryUITemplateCanBeMade) {
    Engine::RectTransform& canvas = Engine::RectTransform::Create("Canvas", nullptr);
    canvas.gameObject().AddComponent<Engine::Canvas>();
    for (const char* name : {"ui/popup_body", "ui/notification_popup", "ui/notification_in_game", "ui/flying_coin",
                             "ui/coin_counter", "ui/life_counter", "ui/magnet_badge"}) {
        // Puts the template's name in a failure message, which otherwise would not tell the round
        // of the loop.
        SCOPED_TRACE(name);
        EXPECT_NE(Engine::SceneLoader::InstantiatePrefab(name, &canvas.gameObject()), nullptr);
    }
    auto* notification = canvas.gameObject().GetComponentInChildren<Vantor::PopUpController::NotificationPopup>(true);
    ASSERT_NE(notification, nullptr);
    // Making the template proves little about its references, so those of the notification popup
    // are checked here.
    EXPECT_TRUE(notification->container && notification->titleTxt && notification->descriptionTxt &&
                notification->closeButton && notification->xButton);
}

TEST_F(UIContentTest, TheFixtureStacksThreePopupsOverTheBackdropAndRunsTheCounters) {
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("ui_fixture")) << Engine::SceneManager::LastError();
    // One frame lets the loaded components start up before their instances are read.
    Frames(1);
    MenuPopupController* layer = MenuPopupController::Instance();
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->stack().size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(layer->stack()[i]->GetSortingOrder(), 10 * (i + 1));
    // The backdrop shares the order of the second popup, so the top one at 30 stays in front of
    // it.
    EXPECT_EQ(layer->BackdropOrder(), 20);
    EXPECT_EQ(layer->TopPopup()->TypeName(), "NotificationPopup");

    auto* level = UIController::GamePlayPopupController::Instance();
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->notificationInGame->gameObject().activeSelf());

    // One wait covers both the counters and the notice's own closing, which is checked last.
    Seconds(3.5f);
    EXPECT_EQ(UIController::CoinController::Instance()->coinText->text, "1400");
    EXPECT_EQ(UIController::LifeController::Instance()->totalLifeText->text, "4");
    EXPECT_EQ(UIController::MagneticController::Instance()->durationText->text, "00:42");
    EXPECT_FALSE(level->notificationInGame->gameObject().activeSelf());  // the notice closed itself
}

}  // namespace
}  // namespace UITest
