// The in-level notice ("Ads is still coming...") over a level that a popup has stopped: it must go by
// itself on real time and hand the popup back, buttons and all.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/notification_in_game.h"
#include "pause_lose_fixture.h"

namespace UITest {
namespace {

using Engine::AdViewerPolicy;
using GamePlay::GameState;
using Vantor::PopUpController::BasePopup;
using Vantor::PopUpController::NotificationInGame;

class NoticeOverStoppedLevel : public LevelPopupsTest {
protected:
    NotificationInGame& notice() { return *popups->notificationInGame.Get(); }

    // Whether a finger on the button's centre reaches the button (not a backdrop over it).
    static bool Reachable(Engine::Button& button) {
        const Engine::Vec2 centre = Engine::RectTransform::Of(button.gameObject()).ScreenCenter();
        for (Engine::GameObject* o = Engine::EventSystem::Pick(centre); o; o = o->parent()) {
            if (o == &button.gameObject()) return true;
        }
        return false;
    }

    // Presses until the notice comes up (an ad closed early may first be shown again); true when it did.
    bool PressUntilNotice(Engine::Button& button) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            button.Press();
            Seconds(AD_SECONDS);
            if (Active(&notice())) return true;
        }
        return false;
    }
};

TEST_F(NoticeOverStoppedLevel, ALostLevelsPopupIsUsableAgainOnceTheNoticeOfAnAdClosedEarlyHasGone) {
    StartAds(AdViewerPolicy::CloseEarly);
    StopLevel(GameState::End);
    popups->ShowLosePopup();
    Seconds(BasePopup::DURATION);
    ASSERT_TRUE(PressUntilNotice(*lose().addLifeButton));
    EXPECT_FALSE(Reachable(*lose().addLifeButton));  // the backdrop sits over the lose popup meanwhile

    Seconds(notice().stayDuration + 2 * BasePopup::DURATION);
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);  // the level is still stopped
    EXPECT_FALSE(Active(&notice()));
    ASSERT_EQ(popups->stack().size(), 1u);
    EXPECT_EQ(popups->stack().back().Get(), &lose());
    Seconds(4.0f);  // the lose popup's own countdown wakes its replay button
    for (Engine::Button* b : {lose().addLifeButton.Get(), lose().replayButton.Get(), lose().closeButton.Get()}) {
        SCOPED_TRACE(b->gameObject().name);
        EXPECT_TRUE(Reachable(*b));
    }
}

TEST_F(NoticeOverStoppedLevel, APausedLevelsPopupIsUsableAgainOnceTheNoticeOfAMissingAdHasGone) {
    StartAds(AdViewerPolicy::NotReady);
    ASSERT_NE(level->pauseButton.Get(), nullptr);
    level->pauseButton->Press();
    Seconds(BasePopup::DURATION);
    ASSERT_EQ(Engine::Time::timeScale(), 0.0f);
    ASSERT_TRUE(PressUntilNotice(*pause().skipButton));

    Seconds(notice().stayDuration + 2 * BasePopup::DURATION);
    EXPECT_FALSE(Active(&notice()));
    ASSERT_EQ(popups->stack().size(), 1u);
    EXPECT_EQ(popups->stack().back().Get(), &pause());
    for (Engine::Button* b : {pause().continueButton.Get(), pause().restartButton.Get(), pause().homeButton.Get(),
                              pause().skipButton.Get()}) {
        SCOPED_TRACE(b->gameObject().name);
        EXPECT_TRUE(Reachable(*b));
    }
    pause().continueButton->Press();
    Seconds(BasePopup::DURATION + 0.1f);
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(level->gameState(), GameState::Playing);
}

}  // namespace
}  // namespace UITest
