// The save's notices reach the player through the popup layer of whichever scene is up: the menu's titled
// notification, a level's one-line notice. One is shown at a time; one posted before any scene waits.
#include <gtest/gtest.h>

#include "../ui/ui_game_fixture.h"
#include "game/player_data/save_notices.h"
#include "game/ui/game_play_popup_controller.h"
#include "game/ui/menu_popup_controller.h"
#include "game/ui/notification_in_game.h"
#include "game/ui/notification_popup.h"

namespace UITest {
namespace {

using UIController::GamePlayPopupController;
using UIController::MenuPopupController;
using UserDataModel::SaveNotices;
using Vantor::PopUpController::NotificationInGame;
using Vantor::PopUpController::NotificationPopup;

class SaveNoticesShownTest : public GameUITest {
protected:
    NotificationPopup& MenuWithNotification() {
        auto& registry = MakeLayer<MenuPopupController>();
        auto& n = MakePopup<NotificationPopup>(registry.gameObject(), "Notification");
        n.titleTxt = MakeText(n.gameObject(), "Title").SelfRef<Engine::Text>();
        n.descriptionTxt = MakeText(n.gameObject(), "Text").SelfRef<Engine::Text>();
        registry.notificationPopup = n.SelfRef<NotificationPopup>();
        return n;
    }
};

TEST_F(SaveNoticesShownTest, TheMenuShowsThemOneAfterAnotherAsTitledNotifications) {
    // Posted at start, before the menu exists (the store was recovered while opening).
    SaveNotices::Post({SaveNotices::REPAIRED_TITLE, SaveNotices::STORE_RECOVERED_TEXT});
    SaveNotices::Post({SaveNotices::NOT_SAVED_TITLE, SaveNotices::NOT_SAVED_TEXT});
    Frames(2);
    NotificationPopup& n = MenuWithNotification();
    Frames(1);
    ASSERT_TRUE(n.gameObject().activeSelf());
    EXPECT_EQ(n.titleTxt->text, SaveNotices::REPAIRED_TITLE);
    EXPECT_EQ(n.descriptionTxt->text, SaveNotices::STORE_RECOVERED_TEXT);
    Frames(3);
    EXPECT_EQ(n.descriptionTxt->text, SaveNotices::STORE_RECOVERED_TEXT);  // the second waits its turn
    n.Close();
    Seconds(1.0f);
    ASSERT_TRUE(n.gameObject().activeSelf());
    EXPECT_EQ(n.descriptionTxt->text, SaveNotices::NOT_SAVED_TEXT);
    EXPECT_FALSE(SaveNotices::HasPending());
}

TEST_F(SaveNoticesShownTest, ALevelShowsThemAsTheOneLineNotice) {
    auto& registry = MakeLayer<GamePlayPopupController>();
    auto& notice = MakePopup<NotificationInGame>(registry.gameObject(), "Notice");
    notice.descriptionTxt = MakeText(notice.gameObject(), "Text").SelfRef<Engine::Text>();
    registry.notificationInGame = notice.SelfRef<NotificationInGame>();
    Frames(1);
    EXPECT_FALSE(notice.gameObject().activeSelf());
    // A save that fails during play.
    SaveNotices::Post({SaveNotices::NOT_SAVED_TITLE, SaveNotices::NOT_SAVED_TEXT});
    Frames(1);
    ASSERT_TRUE(notice.gameObject().activeSelf());
    EXPECT_EQ(notice.descriptionTxt->text, SaveNotices::NOT_SAVED_TEXT);
    EXPECT_FALSE(SaveNotices::HasPending());
}

}  // namespace
}  // namespace UITest
