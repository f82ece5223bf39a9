// The registries: the Show recipe with and without its guard, who is Instance, and the ad service's notices.
#include <gtest/gtest.h>

#include "engine/services/network.h"
#include "engine/ui/button.h"
#include "game/services/net_work_helper.h"
#include "game/ui/game_play_popup_controller.h"
#include "game/ui/menu_popup_controller.h"
#include "game/ui/notification_in_game.h"
#include "game/ui/notification_popup.h"
#include "ui_game_fixture.h"

namespace UITest {
namespace {

using UIController::GamePlayPopupController;
using UIController::MenuPopupController;
using Vantor::PopUpController::BasePopup;
using Vantor::PopUpController::NotificationInGame;
using Vantor::PopUpController::NotificationPopup;
using Vantor::PopUpController::PopupController;
using Vantor::Services::Ad::NetWorkHelper;

// A registry with one guarded and one unguarded Show, the way the scene registries write theirs.
class TestRegistry : public PopupController {
public:
    // Null stands for a popup the scene does not have, which the last part of the guard test uses.
    BasePopup* popup = nullptr;
    // Counts how often the fill-in callback ran, which tells a refused show from one that filled
    // the popup again.
    int initialised = 0;
    void ShowGuarded() {
        // The third argument is the guard. With true, a popup that is already showing is neither
        // filled nor pushed; with false, both happen on each call.
        ShowPopup(popup, "popup", true, [this](BasePopup&) { ++initialised; });
    }
    void ShowUnguarded() {
        ShowPopup(popup, "popup", false, [this](BasePopup&) { ++initialised; });
    }
};

class RegistryTest : public GameUITest {
protected:
    void TearDown() override {
        // Reachability is shared by the whole process, so a test that turns it off must not leave
        // it off for the next one. Done here, it is restored even when an assertion ends the test
        // early.
        Engine::Network::SetReachable(true);
        GameUITest::TearDown();
    }
};

TEST_F(RegistryTest, AGuardedShowOpensOnceAnUnguardedOnePushesAgain) {
    auto& registry = MakeLayer<TestRegistry>();
    registry.popup = &MakePopup(registry.gameObject(), "Popup");

    registry.ShowGuarded();
    registry.ShowGuarded();
    EXPECT_EQ(registry.initialised, 1);  // not even filled again
    EXPECT_EQ(registry.stack().size(), 1u);
    EXPECT_TRUE(registry.popup->gameObject().activeSelf());

    registry.ShowUnguarded();
    EXPECT_EQ(registry.initialised, 2);
    EXPECT_EQ(registry.stack().size(), 2u);
    // The order comes from the new second entry, 2 x 10 = 20, although both entries are the same
    // popup.
    EXPECT_EQ(registry.popup->GetSortingOrder(), 20);

    registry.popup = nullptr;  // a popup missing from the scene is reported, not a crash
    registry.ShowUnguarded();
    EXPECT_EQ(registry.stack().size(), 2u);
}

TEST_F(RegistryTest, ALivingRegistryKeepsInstanceAndTheNextSceneTakesOverOnceItIsGone) {
    auto& first = MakeLayer<MenuPopupController>("First");
    auto& second = MakeLayer<MenuPopupController>("Second");
    EXPECT_EQ(MenuPopupController::Instance(), &first);
    EXPECT_TRUE(second.isActiveAndEnabled());  // a registry never removes itself

    Engine::Destroy(&first.gameObject());
    Frames(1);
    // The second registry is still alive but does not inherit the place. Instance stays null until
    // another registry is created, so callers have to allow for null in between.
    EXPECT_EQ(MenuPopupController::Instance(), nullptr);
    auto& third = MakeLayer<MenuPopupController>("Third");
    EXPECT_EQ(MenuPopupController::Instance(), &third);
    // Each registry class has its own Instance; the menu's registries do not fill the level's.
    EXPECT_EQ(GamePlayPopupController::Instance(), nullptr);
}

TEST_F(RegistryTest, InALevelTheAdNoticeShowsAsTheOneLineNoticeEachTimeItIsAsked) {
    auto& registry = MakeLayer<GamePlayPopupController>();
    auto& notice = MakePopup<NotificationInGame>(registry.gameObject(), "Notice");
    notice.descriptionTxt = MakeText(notice.gameObject(), "Text").SelfRef<Engine::Text>();
    registry.notificationInGame = notice.SelfRef<NotificationInGame>();

    // Being offline sends the ad request straight to the notice, so no ad service has to be set
    // up.
    Engine::Network::SetReachable(false);
    NetWorkHelper::ShowRewardedAdInGame("Rewarded_Test");
    EXPECT_TRUE(notice.gameObject().activeSelf());
    EXPECT_EQ(notice.descriptionTxt->text, NetWorkHelper::NO_CONNECTION_TEXT);
    // The first notice is still up when the second is asked for, so the text is replaced in place.
    registry.ShowNotificationText(NetWorkHelper::AD_NOT_AVAILABLE_TEXT);
    EXPECT_EQ(notice.descriptionTxt->text, NetWorkHelper::AD_NOT_AVAILABLE_TEXT);
    EXPECT_EQ(registry.stack().size(), 2u);  // no guard: shown twice, pushed twice
}

TEST_F(RegistryTest, InTheMenuTheAdNoticeIsTheTitledNotification) {
    auto& registry = MakeLayer<MenuPopupController>();
    auto& n = MakePopup<NotificationPopup>(registry.gameObject(), "Notification");
    n.titleTxt = MakeText(n.gameObject(), "Title").SelfRef<Engine::Text>();
    n.descriptionTxt = MakeText(n.gameObject(), "Text").SelfRef<Engine::Text>();
    registry.notificationPopup = n.SelfRef<NotificationPopup>();

    Engine::Network::SetReachable(false);
    NetWorkHelper::ShowRewardedAdInMenu("Rewarded_Test");
    EXPECT_TRUE(n.gameObject().activeSelf());
    // Unlike the one-line notice in a level, this popup takes both a title and a text.
    EXPECT_EQ(n.titleTxt->text, NetWorkHelper::NO_CONNECTION_TITLE);
    EXPECT_EQ(n.descriptionTxt->text, NetWorkHelper::NO_CONNECTION_TEXT);
    // The first and only entry on the stack, so it gets the lowest order, 10.
    EXPECT_EQ(n.GetSortingOrder(), 10);
}

}  // namespace
}  // namespace UITest
