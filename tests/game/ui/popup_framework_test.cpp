// The popup framework: drawing orders of a stack, the backdrop, display types and their animations in real
// time, the back key, the double-close guard, and the two notification popups.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "game/ui/notification_in_game.h"
#include "game/ui/notification_popup.h"
#include "ui_game_fixture.h"

namespace UITest {
namespace {

using Engine::Vec3;
using Vantor::PopUpController::BasePopup;
using Vantor::PopUpController::NotificationInGame;
using Vantor::PopUpController::NotificationPopup;
using Vantor::PopUpController::PopupController;
using Vantor::PopUpController::PopupDisplayType;

// Counts the four callbacks of a popup.
struct Calls {
    int open = 0, openComplete = 0, close = 0, closeComplete = 0;
    // The callbacks keep a pointer to this object, so it must stay alive for as long as the popup
    // can still open or close. Assigning them replaces any actions the popup had. Counting starts
    // here, so a call made after the popup has opened leaves that opening out.
    void Watch(BasePopup& p) {
        p.openAction = [this] { ++open; };
        p.openCompleteAction = [this] { ++openComplete; };
        p.closeAction = [this] { ++close; };
        p.closeCompleteAction = [this] { ++closeComplete; };
    }
};

// Leaves z out, because the slides differ in x and y alone. The tolerance of 0.01 absorbs rounding
// at the end of an animation.
void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-2);
    EXPECT_NEAR(a.y, b.y, 1e-2);
}

// Puts three closed popups on one layer. The tests open them in index order, so popups[0] lies at
// the bottom of the stack and popups[2] on top.
class PopupFrameworkTest : public GameUITest {
protected:
    void SetUp() override {
        GameUITest::SetUp();
        layer = &MakeLayer<PopupController>();
        for (int i = 0; i < 3; ++i) popups.push_back(&MakePopup(layer->gameObject(), "Popup" + std::to_string(i + 1)));
    }

    // Position of a canvas in drawing order (bottom first), -1 when it does not draw.
    static int DrawIndex(Engine::Canvas& canvas) {
        auto all = Engine::Canvas::ActiveCanvases();
        auto it = std::find(all.begin(), all.end(), &canvas);
        return it == all.end() ? -1 : static_cast<int>(it - all.begin());
    }
    Engine::Canvas& CanvasOf(BasePopup& p) { return *p.GetComponent<Engine::Canvas>(); }
    Engine::GameObject& Backdrop() { return *layer->backdrop.Get(); }

    PopupController* layer = nullptr;
    std::vector<BasePopup*> popups;
};

TEST_F(PopupFrameworkTest, StackedPopupsDrawTenApartWithTheBackdropDirectlyUnderTheTopOne) {
    EXPECT_FALSE(Backdrop().activeSelf());
    // No time passes between the shows: the orders below are given out by the show itself and do
    // not wait for the animations.
    for (BasePopup* p : popups) Open(*p, *layer);
    EXPECT_EQ(popups[0]->GetSortingOrder(), 10);
    EXPECT_EQ(popups[1]->GetSortingOrder(), 20);
    EXPECT_EQ(popups[2]->GetSortingOrder(), 30);
    // The backdrop takes the top popup's order less 10, here 30 - 10 = 20.
    EXPECT_EQ(layer->BackdropOrder(), 20);
    EXPECT_TRUE(Backdrop().activeSelf());
    // The backdrop shares order 20 with the second popup but must cover it.
    Engine::Canvas& backdrop = layer->CanvasPopup();
    EXPECT_GT(DrawIndex(backdrop), DrawIndex(CanvasOf(*popups[1])));
    EXPECT_LT(DrawIndex(backdrop), DrawIndex(CanvasOf(*popups[2])));

    popups[2]->Close();
    Seconds(BasePopup::DURATION);
    EXPECT_FALSE(popups[2]->gameObject().activeSelf());
    // popups[1], at 20, is now on top, so the backdrop moves down to 20 - 10 = 10, level with
    // popups[0] but drawn over it.
    EXPECT_EQ(layer->BackdropOrder(), 10);
    EXPECT_GT(DrawIndex(backdrop), DrawIndex(CanvasOf(*popups[0])));
    EXPECT_LT(DrawIndex(backdrop), DrawIndex(CanvasOf(*popups[1])));

    // Both close animations run side by side. The layer has to come out empty although two popups
    // leave it at the same time.
    popups[1]->Close();
    popups[0]->Close();
    Seconds(BasePopup::DURATION);
    EXPECT_TRUE(layer->stack().empty());
    EXPECT_EQ(layer->BackdropOrder(), 0);
    EXPECT_FALSE(Backdrop().activeSelf());

    // Another round starts from the bottom again.
    Open(*popups[1], *layer);
    EXPECT_EQ(popups[1]->GetSortingOrder(), 10);
    // 10 - 10 = 0 is the same number as for an empty stack, so the order alone does not tell
    // whether the backdrop is showing; its active flag does.
    EXPECT_EQ(layer->BackdropOrder(), 0);
}

TEST_F(PopupFrameworkTest, ClosingAPopupBelowTheTopLeavesTheTopOnTheStack) {
    // An offer closing while the reward confirmation it opened is already over it.
    Open(*popups[0], *layer);
    Open(*popups[1], *layer);
    popups[0]->Close();
    Seconds(BasePopup::DURATION);
    // The closing popup must take out its own entry. Simply dropping the last one would remove
    // popups[1], which is still on screen.
    ASSERT_EQ(layer->stack().size(), 1u);
    EXPECT_EQ(layer->stack().back().Get(), popups[1]);
    EXPECT_FALSE(popups[0]->gameObject().activeSelf());
    // Compared with the popup's own order and not with a fixed number, so the check is about the
    // distance of 10 between the two.
    EXPECT_EQ(layer->BackdropOrder(), popups[1]->GetSortingOrder() - 10);
    // The back key still reaches the popup the player sees.
    EXPECT_EQ(layer->TopPopup(), popups[1]);
}

TEST_F(PopupFrameworkTest, ARandomPopupDrawsItsTypeAtTheFirstShowAndKeepsIt) {
    std::set<PopupDisplayType> drawn;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        Engine::Random::Seed(seed);
        BasePopup& p = *popups[0];
        // Set back to Random for each seed, because the first show overwrites the field with the
        // type it drew.
        p.displayType = PopupDisplayType::Random;
        Open(p, *layer);
        const PopupDisplayType first = p.displayType;
        // The field must now hold a drawn type, from 1 to 6. Left at Random, it could be drawn
        // again at the next show and the popup would change its animation.
        EXPECT_GE(static_cast<int>(first), 1);
        EXPECT_LE(static_cast<int>(first), 6);
        p.Close();
        Seconds(BasePopup::DURATION);
        EXPECT_FALSE(p.gameObject().activeSelf());
        Open(p, *layer);
        EXPECT_EQ(p.displayType, first);
        p.Close();
        Seconds(BasePopup::DURATION);
        drawn.insert(first);
    }
    // Twelve seeds must give at least three different types. The loose bound shows that the draw
    // varies without tying the test to one random sequence.
    EXPECT_GT(drawn.size(), 2u);
}

TEST_F(PopupFrameworkTest, ANonePopupShowsAtOnceNeverCompletesItsOpeningAndClosesAtOnce) {
    // A stand-alone canvas plays the scene lock. It starts out enabled, so the test can see
    // whether a show releases it.
    Engine::Canvas& lock = *Engine::GameObject::Create("Lock")->AddComponent<Engine::Canvas>();
    layer->lockSceneCanvas = lock.SelfRef<Engine::Canvas>();
    BasePopup& p = *popups[0];
    p.displayType = PopupDisplayType::None;
    Calls calls;
    calls.Watch(p);
    Open(p, *layer);
    // Waiting a full second shows that the completion callback is not just late.
    Seconds(1.0f);
    EXPECT_EQ(calls.open, 1);
    EXPECT_EQ(calls.openComplete, 0);
    // The lock is released when a show completes. This type never reaches that point, so the lock
    // stays on.
    EXPECT_TRUE(lock.enabled());
    EXPECT_EQ(p.transform().localScale(), Vec3(1, 1, 1));

    p.Close();  // finishes before returning
    EXPECT_EQ(calls.close, 1);
    EXPECT_EQ(calls.closeComplete, 1);
    EXPECT_FALSE(p.gameObject().activeSelf());
    EXPECT_TRUE(layer->stack().empty());
}

TEST_F(PopupFrameworkTest, EveryDisplayTypeAnimatesInRealTimeWhileTheGameIsPaused) {
    struct Case {
        PopupDisplayType type;
        Vec3 slideStart;  // from the 1920x1080 popup layer
    };
    // Each slide starts a full layer length plus 100 from the centre: 1920 + 100 = 2020 sideways
    // and 1080 + 100 = 1180 up or down. Zoom and FadeIn keep the zero vector, which the checks
    // below read as "does not slide".
    const Case cases[] = {
        {PopupDisplayType::Zoom, {}},
        {PopupDisplayType::LeftToRight, {-2020, 0, 0}},
        {PopupDisplayType::RightToLeft, {2020, 0, 0}},
        {PopupDisplayType::UptoBottom, {0, 1180, 0}},
        {PopupDisplayType::BottomToUp, {0, -1180, 0}},
        {PopupDisplayType::FadeIn, {}},
    };
    Engine::Canvas& lock = *Engine::GameObject::Create("Lock")->AddComponent<Engine::Canvas>();
    layer->lockSceneCanvas = lock.SelfRef<Engine::Canvas>();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // The previous round's show released the lock, so it is put back on; otherwise the check
        // after the opening would prove nothing.
        lock.SetEnabled(true);
        Engine::Time::SetTimeScale(0);
        // A new popup for each type, so that no scale, alpha or position left by the last close
        // can pass for a correct start.
        BasePopup& p = MakePopup(layer->gameObject(), "Animated", c.type);
        Calls calls;
        calls.Watch(p);
        Engine::CanvasGroup& group = *p.GetComponent<Engine::CanvasGroup>();
        Engine::Transform& t = p.transform();

        Open(p, *layer);
        // Checked before any frame runs: Open itself must apply the starting pose, or the popup
        // would appear for a moment at full size, fully opaque or in its final place.
        if (c.type == PopupDisplayType::Zoom) {
            EXPECT_EQ(t.localScale(), Vec3(0, 0, 0));
        }
        if (c.type == PopupDisplayType::FadeIn) {
            EXPECT_FLOAT_EQ(group.alpha, 0);
        }
        if (c.slideStart != Vec3()) ExpectNear(t.localPosition(), c.slideStart);

        Seconds(BasePopup::DURATION);
        EXPECT_EQ(calls.openComplete, 1);
        EXPECT_FALSE(lock.enabled());  // the show's end releases the scene lock
        // Whatever the type animates, all three values must end at rest: full size, opaque and
        // centred.
        EXPECT_EQ(t.localScale(), Vec3(1, 1, 1));
        EXPECT_FLOAT_EQ(group.alpha, 1);
        ExpectNear(t.localPosition(), {});

        p.Close();
        Seconds(BasePopup::DURATION);
        EXPECT_EQ(calls.closeComplete, 1);
        EXPECT_FALSE(p.gameObject().activeSelf());
        // The close plays the opening backwards, so each type ends in the pose it started from.
        if (c.type == PopupDisplayType::Zoom) {
            EXPECT_EQ(t.localScale(), Vec3(0, 0, 0));
        }
        if (c.type == PopupDisplayType::FadeIn) {
            EXPECT_FLOAT_EQ(group.alpha, 0);
        }
        if (c.slideStart != Vec3()) ExpectNear(t.localPosition(), c.slideStart);
        EXPECT_EQ(Engine::Time::time(), 0.0);  // game time never moved
    }
}

TEST_F(PopupFrameworkTest, TheBackKeyClosesOnlyTheTopPopupAndWithNoneOpenReleasesTheLock) {
    Engine::Canvas& lock = *Engine::GameObject::Create("Lock")->AddComponent<Engine::Canvas>();
    layer->lockSceneCanvas = lock.SelfRef<Engine::Canvas>();
    for (BasePopup* p : popups) Open(*p, *layer);
    Seconds(BasePopup::DURATION);

    Engine::Input::SimulateKeyPress(Engine::Key::Escape);
    // Each press is given time to finish its close. A press that comes sooner would reach the
    // popup that is already closing and be ignored, so three quick presses would not close three
    // popups.
    Seconds(BasePopup::DURATION + 0.1f);
    EXPECT_TRUE(popups[0]->gameObject().activeSelf());
    EXPECT_TRUE(popups[1]->gameObject().activeSelf());
    EXPECT_FALSE(popups[2]->gameObject().activeSelf());
    EXPECT_EQ(layer->stack().size(), 2u);

    Engine::Input::SimulateKeyPress(Engine::Key::Escape);
    Seconds(BasePopup::DURATION + 0.1f);
    Engine::Input::SimulateKeyPress(Engine::Key::Escape);
    Seconds(BasePopup::DURATION + 0.1f);
    EXPECT_TRUE(layer->stack().empty());

    // Switched on again after the shows have released it, so that finding it off can only be the
    // work of the key press with an empty stack.
    lock.SetEnabled(true);
    Engine::Input::SimulateKeyPress(Engine::Key::Escape);
    Frames(3);
    EXPECT_FALSE(lock.enabled());
}

TEST_F(PopupFrameworkTest, ASecondCloseDuringTheCloseAnimationIsIgnored) {
    for (BasePopup* p : popups) Open(*p, *layer);
    Seconds(BasePopup::DURATION);
    // Watched after the opening, so the counts cover the closing alone.
    Calls calls;
    calls.Watch(*popups[2]);

    popups[2]->Close();
    // Five frames land inside the animation, where the popup is closing but still on the stack.
    Frames(5);
    EXPECT_TRUE(popups[2]->IsClosing());
    popups[2]->Close();
    // The back key reaches the same closing popup: still only one close.
    Engine::Input::SimulateKeyPress(Engine::Key::Escape);
    Seconds(BasePopup::DURATION);

    EXPECT_EQ(calls.close, 1);
    EXPECT_EQ(calls.closeComplete, 1);
    // One popup has gone, not two or three: the repeated requests neither removed another entry
    // nor passed on to popups[1].
    ASSERT_EQ(layer->stack().size(), 2u);
    EXPECT_EQ(layer->TopPopup(), popups[1]);
    EXPECT_TRUE(popups[1]->gameObject().activeSelf());
    EXPECT_EQ(layer->BackdropOrder(), 10);
}

TEST_F(PopupFrameworkTest, ShowingAPopupAgainDuringItsCloseReopensItWithOneStackEntry) {
    Open(*popups[0], *layer);
    Open(*popups[1], *layer);
    Seconds(BasePopup::DURATION);
    // Attached once both popups are open, so the single openComplete expected below belongs to the
    // reopening.
    Calls calls;
    calls.Watch(*popups[1]);
    popups[1]->Close();
    Frames(10);
    Open(*popups[1], *layer);
    // Twice DURATION covers the new opening and leaves time to spare, in which a close that had
    // not been cancelled would finish and hide the popup again.
    Seconds(BasePopup::DURATION * 2);

    EXPECT_TRUE(popups[1]->gameObject().activeSelf());
    EXPECT_EQ(popups[1]->transform().localScale(), Vec3(1, 1, 1));
    // The interrupted close must never report its end, or code waiting for the popup to go would
    // run while it is on screen.
    EXPECT_EQ(calls.closeComplete, 0);
    EXPECT_EQ(calls.openComplete, 1);
    // The old entry had not left the stack yet, so it is used again. A second one would make the
    // size 3 and the order 30.
    ASSERT_EQ(layer->stack().size(), 2u);
    EXPECT_EQ(popups[1]->GetSortingOrder(), 20);
    EXPECT_EQ(layer->BackdropOrder(), 10);
}

// ---- The notification popups ----

class NotificationTest : public GameUITest {
protected:
    // Builds the popup and fills in by hand the references that the show uses. The layer must know
    // it as notificationPopup, because ShowNotification finds it there.
    NotificationPopup& MakeNotification(PopupController& layer) {
        auto& n = MakePopup<NotificationPopup>(layer.gameObject(), "Notification");
        Engine::GameObject& root = n.gameObject();
        // The body is a separate child because the notification scales this container in and out,
        // as the test below checks.
        n.container = Engine::RectTransform::Create("Body", &root).SelfRef<Engine::RectTransform>();
        n.titleTxt = MakeText(root, "Title").SelfRef<Engine::Text>();
        n.descriptionTxt = MakeText(root, "Text").SelfRef<Engine::Text>();
        n.closeButton = Engine::RectTransform::Create("Ok", &root).gameObject().AddComponent<Engine::Button>()->SelfRef<Engine::Button>();
        n.xButton = Engine::RectTransform::Create("X", &root).gameObject().AddComponent<Engine::Button>()->SelfRef<Engine::Button>();
        layer.notificationPopup = n.SelfRef<NotificationPopup>();
        return n;
    }
};

TEST_F(NotificationTest, TheActionButtonRunsTheLatestActionAndClosesTheDismissButtonOnlyCloses) {
    auto& layer = MakeLayer<PopupController>();
    NotificationPopup& n = MakeNotification(layer);
    int sceneWired = 0;
    // A listener that was on the button beforehand. It must be gone once a notification has been
    // shown, hence the expected count of 0 at the end.
    n.closeButton->onClick.AddBoundListener([&] { ++sceneWired; });

    int first = 0, second = 0;
    layer.ShowNotification("NO CONNECTION", "No internet connection. Make sure to turn on your Wifi/Mobile data.",
                           [&] { ++first; });
    EXPECT_EQ(n.titleTxt->text, "NO CONNECTION");
    EXPECT_EQ(n.container->transform().localScale(), Vec3(0, 0, 0));
    Seconds(BasePopup::DURATION);
    EXPECT_EQ(n.container->transform().localScale(), Vec3(1, 1, 1));
    n.xButton->Press();
    Seconds(BasePopup::DURATION);
    EXPECT_FALSE(n.gameObject().activeSelf());
    // Dismissing with the X drops the action without running it.
    EXPECT_EQ(first, 0);

    layer.ShowNotification("AD NOT AVAILABLE", "Ads is still coming. Please try again later.", [&] { ++second; });
    EXPECT_EQ(n.descriptionTxt->text, "Ads is still coming. Please try again later.");
    Seconds(BasePopup::DURATION);
    n.closeButton->Press();
    EXPECT_EQ(n.container->transform().localScale(), Vec3(1, 1, 1));  // shrinking starts next frame
    Seconds(BasePopup::DURATION);
    EXPECT_FALSE(n.gameObject().activeSelf());
    // The second show replaced the first action. Had the listeners piled up, this press would have
    // run both and first would be 1.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(sceneWired, 0);
    EXPECT_TRUE(layer.stack().empty());
}

TEST_F(NotificationTest, AnInLevelNoticeWaitsOnRealTimeAndClosesItselfEvenOverAStoppedLevel) {
    auto& layer = MakeLayer<PopupController>();
    auto& notice = MakePopup<NotificationInGame>(layer.gameObject(), "Notice");
    notice.descriptionTxt = MakeText(notice.gameObject(), "Text").SelfRef<Engine::Text>();
    notice.stayDuration = 1.0f;

    Engine::Time::SetTimeScale(0);  // a lose or pause popup stopped the level
    notice.gameObject().SetActive(true);
    notice.Initialized("Ads is still coming. Please try again later.");
    notice.Show(layer);
    Seconds(BasePopup::DURATION);
    EXPECT_TRUE(notice.gameObject().activeSelf());
    const float left = notice.remainingStay();
    // A full DURATION has passed since the show, yet over 0.9 of the 1.0 s stay remains, so the
    // stay is counted from the end of the opening.
    EXPECT_GT(left, 0.9f);  // waiting, though the game's clock stands still

    // The two waits add up to exactly the time left. With 0.95 s left, say, the notice must still
    // be there after 0.85 s and start closing within the last 0.1 s.
    Seconds(left - 0.1f);
    EXPECT_TRUE(notice.gameObject().activeSelf());
    EXPECT_FALSE(notice.IsClosing());
    Seconds(0.1f);
    EXPECT_TRUE(notice.IsClosing());
    Seconds(BasePopup::DURATION);
    EXPECT_FALSE(notice.gameObject().activeSelf());
    EXPECT_TRUE(layer.stack().empty());
    EXPECT_EQ(notice.descriptionTxt->text, "Ads is still coming. Please try again later.");
}

}  // namespace
}  // namespace UITest
