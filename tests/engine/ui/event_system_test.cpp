/*
 * Exercises pointer routing from simulated input to UI objects: which object a screen point picks,
 * and which enter, exit, down, up, click and drag hooks run, in what order. Cases build boxes or
 * buttons on a canvas, run a frame, feed in finger or mouse input and step frames before checking
 * what was heard. Boxes carrying a recorder append to one log held by the fixture, which is read
 * and emptied between steps so that an expectation covers just its own step; button cases count
 * listener calls instead. Routing is reached through static calls, so a case that installs a hold
 * condition or switches routing off undoes that before it ends.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "ui_test_support.h"

using namespace Engine;

namespace {

// Writes every pointer hook it gets as "<object>:<event>#<pointer>".
class Recorder : public UIBehaviour,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    // The log is borrowed, not owned, and several recorders share it. That sharing is what lets a
    // test check the order of events across objects, such as A's exit before B's enter.
    explicit Recorder(std::vector<std::string>* log) : _log(log) {}
    void OnPointerEnter(PointerEventData& e) override { Add("enter", e); }
    void OnPointerExit(PointerEventData& e) override { Add("exit", e); }
    void OnPointerDown(PointerEventData& e) override { Add("down", e); }
    void OnPointerUp(PointerEventData& e) override { Add("up", e); }
    void OnPointerClick(PointerEventData& e) override { Add("click", e); }
    void OnBeginDrag(PointerEventData& e) override { Add("begin", e); }
    void OnDrag(PointerEventData& e) override {
        Add("drag", e);
        // Kept apart from the log, which holds no coordinates, so a test can check where the drag
        // was reported.
        lastDrag = e.position;
    }
    void OnEndDrag(PointerEventData& e) override { Add("end", e); }
    Vec2 lastDrag;

private:
    void Add(const char* what, PointerEventData& e) {
        _log->push_back(name() + ":" + what + "#" + std::to_string(e.pointerId));
    }
    std::vector<std::string>* _log;
};

class EventSystemTest : public UITestSupport::UITest {
protected:
    // Use this for a box whose events matter. A plain MakeBox can still be picked, but it writes
    // nothing to the log.
    RectTransform& Box(const std::string& name, GameObject& parent, Vec2 pos, Vec2 size) {
        RectTransform& rt = MakeBox(name, parent, pos, size);
        rt.gameObject().AddComponent<Recorder>(&log);
        return rt;
    }
    // Screen point of canvas units from the centre of a 1920x1080 screen (y up).
    static Vec2 P(float x, float y) { return {960 + x, 540 - y}; }
    // Copies the log and then clears it in place, so the pointers held by the recorders stay
    // valid.
    std::vector<std::string> Take() {
        auto out = log;
        log.clear();
        return out;
    }
    // A button held down by finger 0, counting its releases.
    struct HeldButton {
        RectTransform* rect;
        Button* button;
        // Shared with the listener, so the count outlives both HoldAButton's stack frame and the
        // button itself.
        std::shared_ptr<int> releases;
    };
    HeldButton HoldAButton() {
        Canvas& canvas = MakeCanvas();
        RectTransform& rt = MakeBox("Right", canvas.gameObject(), {0, 0}, {300, 300});
        auto* button = rt.gameObject().AddComponent<Button>();
        auto releases = std::make_shared<int>(0);
        // Captures the shared pointer by value; a reference to the local would dangle as soon as
        // this function returned.
        button->onRelease.AddListener([releases] { ++*releases; });
        Frames(1);
        Down(0, Center(rt));
        // Routes the press, so callers start with the button already held by finger 0 and a
        // release count of zero.
        Frames(1);
        return {&rt, button, releases};
    }

    using Log = std::vector<std::string>;
    Log log;
};

TEST_F(EventSystemTest, TopMostIsTheHighestCanvasThenTheLastDrawn) {
    Canvas& low = MakeCanvas("Low", 0);
    Canvas& high = MakeCanvas("High", 5);
    RectTransform& a = MakeBox("A", low.gameObject(), {0, 0}, {400, 400});
    MakeBox("B", a.gameObject(), {50, 0}, {100, 100});      // a child draws over its parent
    MakeBox("C", low.gameObject(), {-150, 0}, {100, 100});  // a later sibling draws over an earlier one
    MakeBox("D", high.gameObject(), {300, 0}, {300, 300});  // a higher canvas wins over everything
    Frames(1);

    // Gives "-" for a point with nothing under it, so a miss shows up as a failed comparison
    // instead of a null dereference.
    auto pick = [](Vec2 p) {
        GameObject* o = EventSystem::Pick(p);
        return o ? o->name : std::string("-");
    };
    EXPECT_EQ(pick(P(50, 0)), "B");
    EXPECT_EQ(pick(P(-150, 0)), "C");
    // A covers -200 to 200 on both axes, while C reaches only 50 units up and B starts at x = 0,
    // so A is alone here.
    EXPECT_EQ(pick(P(-100, 150)), "A");
    // D spans x from 150 to 450 and A ends at 200, so 175 lies in the strip they share.
    EXPECT_EQ(pick(P(175, 0)), "D");  // A is below it
    EXPECT_EQ(pick(P(800, 400)), "-");

    // Everything under the point, top-most first.
    auto hits = EventSystem::RaycastAll(P(180, 0));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject->name, "D");
    EXPECT_EQ(hits[1].gameObject->name, "A");

    // Sorting orders can change at any time.
    high.SetSortingOrder(-1);
    // No frame is run after the order changes: the pick must use the current sorting order, which
    // now puts High below Low's 0.
    EXPECT_EQ(pick(P(175, 0)), "A");
}

TEST_F(EventSystemTest, WhatCannotBeHitFallsThrough) {
    Canvas& canvas = MakeCanvas();
    MakeBox("Under", canvas.gameObject(), {0, 0}, {400, 400});
    RectTransform& label = MakeBox("Label", canvas.gameObject(), {0, 0}, {200, 200});
    Frames(1);
    EXPECT_EQ(EventSystem::Pick(P(0, 0))->name, "Label");

    // The switches below are each followed directly by a pick, with no frame between, so hit
    // testing has to read the live state.
    label.gameObject().GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(EventSystem::Pick(P(0, 0))->name, "Under");
    label.gameObject().GetComponent<Image>()->raycastTarget = true;
    label.gameObject().SetActive(false);
    EXPECT_EQ(EventSystem::Pick(P(0, 0))->name, "Under");
    label.gameObject().SetActive(true);
    // The image stays disabled for the rest of the test, which is why Under, not Label, is the
    // answer while the caption is not yet a target.
    label.gameObject().GetComponent<Image>()->SetEnabled(false);
    EXPECT_EQ(EventSystem::Pick(P(0, 0))->name, "Under");

    // Text is not a target unless asked.
    auto* text = RectTransform::Create("Caption", &canvas.gameObject()).gameObject().AddComponent<Text>("Hello");
    EXPECT_EQ(EventSystem::Pick(P(0, 0))->name, "Under");
    text->raycastTarget = true;
    EXPECT_EQ(EventSystem::Pick(P(0, 0))->name, "Caption");
}

TEST_F(EventSystemTest, ClickNeedsDownAndUpOnTheSameElement) {
    Canvas& canvas = MakeCanvas();
    RectTransform& a = Box("A", canvas.gameObject(), {-200, 0}, {200, 200});
    RectTransform& b = Box("B", canvas.gameObject(), {200, 0}, {200, 200});
    Frames(1);

    Tap(0, Center(a));
    // A finger has no hover once lifted, so its enter and exit bracket the tap. The release comes
    // before the click, and the exit comes last.
    EXPECT_EQ(Take(), (Log{"A:enter#0", "A:down#0", "A:up#0", "A:click#0", "A:exit#0"}));

    // Pressed on A, released on B: the press's element hears the release (and, being draggable, was
    // dragged), nobody clicks.
    Down(0, Center(a));
    Frames(1);
    Move(0, Center(b));
    Frames(1);
    Up(0, Center(b));
    Frames(1);
    // Hover follows the finger from A to B while the press stays with A. Within the move frame the
    // hover change is reported before the drag begins, and at the release A's up precedes its end.
    // B hears no up, since it was never pressed.
    EXPECT_EQ(Take(), (Log{"A:enter#0", "A:down#0", "A:exit#0", "B:enter#0", "A:begin#0", "A:drag#0", "A:up#0",
                           "A:end#0", "B:exit#0"}));

    // Pressed on empty space, released on A: no click either.
    Down(0, P(0, 400));
    Frames(1);
    Move(0, Center(a));
    Frames(1);
    Up(0, Center(a));
    Frames(1);
    EXPECT_EQ(Take(), (Log{"A:enter#0", "A:exit#0"}));
}

// A full-screen ad covers the game: what is held under it is let go, and taps meant for the ad press
// nothing underneath; once it is gone the UI answers again.
TEST_F(EventSystemTest, WhileHeldPointersReachNoUIAndWhatWasHeldIsLetGo) {
    Canvas& canvas = MakeCanvas();
    RectTransform& a = Box("A", canvas.gameObject(), {0, 0}, {300, 300});
    Frames(1);
    bool covered = false;
    // The condition refers to a local variable, so it has to be replaced before this test returns.
    EventSystem::HoldWhile([&covered] { return covered; });

    Down(0, Center(a));
    Frames(1);
    Take();
    covered = true;
    Frames(1);
    // The finger is still down on A at this point. The press is ended for it with an up and an
    // exit but no click, so an interrupted press does not count as a tap.
    EXPECT_EQ(Take(), (Log{"A:up#0", "A:exit#0"}));
    // The real release arrives after A was already let go, and must not produce a second up.
    Up(0, Center(a));
    Frames(1);
    Tap(1, Center(a));
    EXPECT_EQ(Take(), Log{});

    covered = false;
    Tap(1, Center(a));
    EXPECT_EQ(Take(), (Log{"A:enter#1", "A:down#1", "A:up#1", "A:click#1", "A:exit#1"}));
    // An empty condition removes the hold, leaving nothing that refers to the local.
    EventSystem::HoldWhile({});
}

TEST_F(EventSystemTest, ThePressGoesToTheNearestAncestorThatTakesIt) {
    Canvas& canvas = MakeCanvas();
    RectTransform& button = MakeBox("Button", canvas.gameObject(), {0, 0}, {300, 120});
    auto* b = button.gameObject().AddComponent<Button>();
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    // The icon is a raycast target with no handlers of its own.
    MakeBox("Icon", button.gameObject(), {-100, 0}, {80, 80});
    Frames(1);
    // The icon spans x from -140 to -60 inside the button, so it is the object hit; the press then
    // climbs to its parent, which handles it.
    Tap(0, P(-100, 0));
    EXPECT_EQ(clicks, 1);
    const PointerEventData* mouse = EventSystem::GetPointerData(0);
    EXPECT_EQ(mouse, nullptr);  // a lifted finger is forgotten
}

TEST_F(EventSystemTest, MouseHoverEntersAndExitsAlongTheHierarchy) {
    Canvas& canvas = MakeCanvas();
    RectTransform& panel = Box("Panel", canvas.gameObject(), {0, 0}, {800, 400});
    RectTransform& left = Box("Left", panel.gameObject(), {-200, 0}, {200, 200});
    RectTransform& right = Box("Right", panel.gameObject(), {200, 0}, {200, 200});
    Frames(1);

    Input::SimulateMouseMove(Center(left));
    Frames(1);
    // Enter is reported to the innermost object first and then to its ancestors. The mouse uses
    // pointer id -1, apart from the finger ids.
    EXPECT_EQ(Take(), (Log{"Left:enter#-1", "Panel:enter#-1"}));
    Input::SimulateMouseMove(Center(right));
    Frames(1);
    EXPECT_EQ(Take(), (Log{"Left:exit#-1", "Right:enter#-1"}));  // still inside the panel
    // Left ends at x = -100 and Right starts at 100, so the centre is bare panel. The panel was
    // entered earlier and is not entered again.
    Input::SimulateMouseMove(P(0, 0));
    Frames(1);
    EXPECT_EQ(Take(), (Log{"Right:exit#-1"}));
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
    Input::SimulateMouseMove(P(900, 500));
    Frames(1);
    EXPECT_EQ(Take(), (Log{"Panel:exit#-1"}));
    EXPECT_FALSE(EventSystem::IsPointerOverUI());

    // A click with the mouse keeps hovering after the release.
    Input::SimulateMouseMove(Center(left));
    Frames(1);
    Take();
    Input::SimulateMouseButtonDown(MouseButton::Left, Center(left));
    Frames(1);
    Input::SimulateMouseButtonUp(MouseButton::Left, Center(left));
    Frames(2);
    // Unlike a finger, the mouse is still there after the release, so no exit follows even with an
    // extra frame.
    EXPECT_EQ(Take(), (Log{"Left:down#-1", "Left:up#-1", "Left:click#-1"}));
}

TEST_F(EventSystemTest, DragStartsPastTheThresholdAndEndsAtTheRelease) {
    Canvas& canvas = MakeCanvas();
    RectTransform& card = Box("Card", canvas.gameObject(), {0, 0}, {400, 400});
    auto* rec = card.gameObject().GetComponent<Recorder>();
    Frames(1);
    Vec2 start = Center(card);
    Down(0, start);
    Frames(1);
    // Four pixels stay under the drag threshold and the 60 below pass it, so the threshold may
    // change between those bounds without touching this test.
    Move(0, start + Vec2{4, 0});  // a wobble of the finger
    Frames(1);
    EXPECT_EQ(Take(), (Log{"Card:enter#0", "Card:down#0"}));
    Move(0, start + Vec2{60, 0});
    Frames(1);
    EXPECT_EQ(Take(), (Log{"Card:begin#0", "Card:drag#0"}));
    // The first drag reports the finger's full position; the threshold distance is not taken off.
    EXPECT_EQ(rec->lastDrag, (start + Vec2{60, 0}));
    Frames(1);  // held still: nothing
    EXPECT_TRUE(Take().empty());
    // The card reaches 200 from its centre, so 300 is outside. Hover is lost, but drag events keep
    // going to the card that was pressed.
    Move(0, start + Vec2{300, 0});  // off the card: the drag goes on
    Frames(1);
    Up(0, start + Vec2{300, 0});
    Frames(1);
    // The exit came with the move, so there is none after the release, and no click follows
    // because the finger lifted off the card.
    EXPECT_EQ(Take(), (Log{"Card:exit#0", "Card:drag#0", "Card:up#0", "Card:end#0"}));
}

TEST_F(EventSystemTest, HoldingOneButtonWhileTappingAnother) {
    Canvas& canvas = MakeCanvas();
    RectTransform& rightRt = MakeBox("Right", canvas.gameObject(), {-600, -300}, {200, 200});
    RectTransform& jumpRt = MakeBox("Jump", canvas.gameObject(), {600, -300}, {200, 200});
    auto* right = rightRt.gameObject().AddComponent<Button>();
    auto* jump = jumpRt.gameObject().AddComponent<Button>();
    Log events;
    right->onPress.AddListener([&] { events.push_back("right pressed"); });
    right->onRelease.AddListener([&] { events.push_back("right released"); });
    right->onClick.AddListener([&] { events.push_back("right clicked"); });
    jump->onPress.AddListener([&] { events.push_back("jump pressed"); });
    jump->onRelease.AddListener([&] { events.push_back("jump released"); });
    jump->onClick.AddListener([&] { events.push_back("jump clicked"); });
    Frames(1);

    Down(0, Center(rightRt));
    Frames(3);
    EXPECT_TRUE(right->IsHeld());
    // Another finger's taps must leave the first finger's hold alone; presses are tracked per
    // pointer.
    Tap(1, Center(jumpRt));
    Tap(1, Center(jumpRt));
    EXPECT_TRUE(right->IsHeld());
    EXPECT_EQ(right->currentState(), SelectionState::Pressed);
    Up(0, Center(rightRt));
    Frames(1);
    EXPECT_EQ(events, (Log{"right pressed", "jump pressed", "jump released", "jump clicked", "jump pressed",
                           "jump released", "jump clicked", "right released", "right clicked"}));

    // Both pressed in the same frame.
    events.clear();
    Down(0, Center(rightRt));
    Down(1, Center(jumpRt));
    Frames(1);
    EXPECT_EQ(events, (Log{"right pressed", "jump pressed"}));
    Up(0, Center(rightRt));
    Up(1, Center(jumpRt));
    Frames(1);
    // Two presses, two releases and two clicks. The order of the last four is left open here.
    EXPECT_EQ(events.size(), 6u);
}

TEST_F(EventSystemTest, TwoFingersOnOneButtonReleaseItWithTheLast) {
    Canvas& canvas = MakeCanvas();
    RectTransform& rt = MakeBox("Left", canvas.gameObject(), {0, 0}, {300, 300});
    auto* left = rt.gameObject().AddComponent<Button>();
    int presses = 0, releases = 0;
    left->onPress.AddListener([&] { ++presses; });
    left->onRelease.AddListener([&] { ++releases; });
    Frames(1);
    Down(0, Center(rt) - Vec2{50, 0});
    Frames(1);
    Down(1, Center(rt) + Vec2{50, 0});
    Frames(1);
    Up(0, Center(rt));
    Frames(1);
    // The second finger lands on a button that is already held, so it raises no new press, and
    // lifting the first one leaves the button held.
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 0);
    Up(1, Center(rt));
    Frames(1);
    EXPECT_EQ(releases, 1);
}

TEST_F(EventSystemTest, AHeldButtonThatIsHiddenIsReleased) {
    HeldButton held = HoldAButton();
    RectTransform& rt = *held.rect;
    int& releases = *held.releases;
    rt.gameObject().SetActive(false);
    // Checked before any frame runs: hiding the button raises the release within the SetActive
    // call itself.
    EXPECT_EQ(releases, 1);
    Up(0, Center(rt));
    Frames(1);
    // The finger lifts later, but its press is already over, so the count stays at one.
    EXPECT_EQ(releases, 1);

    // Destroyed while held (its scene closing): nothing is raised into listeners that may be gone.
    rt.gameObject().SetActive(true);
    Frames(1);
    Down(0, Center(rt));
    Frames(1);
    DestroyImmediate(&rt.gameObject());
    EXPECT_EQ(releases, 1);
}

TEST_F(EventSystemTest, CanvasGroupsLockAndUnblockBranches) {
    Canvas& canvas = MakeCanvas();
    RectTransform& under = Box("Under", canvas.gameObject(), {0, 0}, {600, 600});
    RectTransform& popup = RectTransform::Create("Popup", &canvas.gameObject());
    popup.Stretch();
    auto* group = popup.gameObject().AddComponent<CanvasGroup>();
    RectTransform& ok = Box("Ok", popup.gameObject(), {0, 0}, {200, 200});
    Frames(1);

    // Ok is still the object hit, so the tap is swallowed: neither Ok nor Under logs anything, not
    // even an enter.
    group->interactable = false;  // still in the way, but unusable
    Tap(0, Center(ok));
    EXPECT_TRUE(Take().empty());

    group->interactable = true;
    group->blocksRaycasts = false;  // invisible to pointers: what is under it is used
    Tap(0, Center(ok));
    EXPECT_EQ(Take(), (Log{"Under:enter#0", "Under:down#0", "Under:up#0", "Under:click#0", "Under:exit#0"}));

    group->blocksRaycasts = true;
    Tap(0, Center(ok));
    EXPECT_EQ(Take(), (Log{"Ok:enter#0", "Ok:down#0", "Ok:up#0", "Ok:click#0", "Ok:exit#0"}));
    (void)under;
}

TEST_F(EventSystemTest, LockingAGroupWhileHeldStillDeliversTheRelease) {
    Canvas& canvas = MakeCanvas();
    RectTransform& rt = Box("Ok", canvas.gameObject(), {0, 0}, {200, 200});
    auto* group = canvas.gameObject().AddComponent<CanvasGroup>();
    Frames(1);
    Down(0, Center(rt));
    Frames(1);
    // Locking in mid-press suppresses the click but not the up, so an element that reacted to the
    // down can still return to rest.
    group->interactable = false;
    Up(0, Center(rt));
    Frames(1);
    EXPECT_EQ(Take(), (Log{"Ok:enter#0", "Ok:down#0", "Ok:up#0", "Ok:exit#0"}));
}

TEST_F(EventSystemTest, APopupBackdropBlocksWhatIsBelowAndADisabledCanvasDoesNot) {
    Canvas& level = MakeCanvas("Level", 0);
    RectTransform& jump = Box("Jump", level.gameObject(), {600, -300}, {200, 200});
    Canvas& popup = MakeCanvas("Popup", 10);
    RectTransform& backdrop = RectTransform::Create("Backdrop", &popup.gameObject());
    backdrop.Stretch();
    // Hit testing ignores the colour's alpha, so a fully transparent image still stops the tap.
    backdrop.gameObject().AddComponent<Image>()->color = Color(0, 0, 0, 0);  // invisible, still a target
    Frames(1);
    Tap(0, Center(jump));
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(EventSystem::Pick(Center(jump))->name, "Backdrop");

    popup.SetEnabled(false);
    Tap(0, Center(jump));
    EXPECT_EQ(Take(), (Log{"Jump:enter#0", "Jump:down#0", "Jump:up#0", "Jump:click#0", "Jump:exit#0"}));
}

TEST_F(EventSystemTest, ScrollingAListFromAButtonDoesNotClickIt) {
    Canvas& canvas = MakeCanvas();
    RectTransform& view = MakeBox("View", canvas.gameObject(), {0, 0}, {400, 400});
    auto* scroll = view.gameObject().AddComponent<ScrollRect>();
    RectTransform& content = RectTransform::Create("Content", &view.gameObject());
    // Anchored along the view's top edge with a top pivot, the content grows downwards. At 1200
    // high in a 400 view it has 800 to scroll, so the 150 moved below stays in range.
    content.SetAnchors({0, 1}, {1, 1});
    content.pivot = {0.5f, 1};
    content.sizeDelta = {0, 1200};
    scroll->content = content.SelfRef<RectTransform>();
    scroll->horizontal = false;
    // Without inertia the content rests where the finger left it, which makes the exact offset
    // below checkable.
    scroll->inertia = false;
    RectTransform& item = MakeBox("Item", content.gameObject(), {0, -100}, {300, 150});
    auto* button = item.gameObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Frames(1);

    Vec2 start = Center(item);
    Down(0, start);
    Frames(1);
    Move(0, start + Vec2{0, -150});  // finger moves up: the list scrolls up
    Frames(1);
    Up(0, start + Vec2{0, -150});
    Frames(1);
    // The item travelled with the finger, so the release still lands on it. The click is absent
    // because the scroll drag took the press over, not because the finger ended up elsewhere.
    EXPECT_EQ(clicks, 0);
    // Screen y points down and canvas y up, so a move of -150 pixels becomes +150 in the anchored
    // position.
    EXPECT_NEAR(content.anchoredPosition.y, 150, 1e-3f);
    EXPECT_FALSE(button->IsHeld());

    Tap(0, Center(item));  // a still tap still clicks
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, InputResetLetsGoOfEverything) {
    HeldButton held = HoldAButton();
    Button* right = held.button;
    int& releases = *held.releases;
    // No Up follows: the cancel alone has to end the press and bring the button back to its normal
    // state.
    Input::SimulatePointerCancel(0);  // the window lost focus
    Frames(1);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(right->currentState(), SelectionState::Normal);
}

TEST_F(EventSystemTest, AHandlerCanSwitchRoutingOffMidPass) {
    Canvas& canvas = MakeCanvas();
    RectTransform& holdRt = MakeBox("Hold", canvas.gameObject(), {-300, 0}, {200, 200});
    RectTransform& offRt = MakeBox("Off", canvas.gameObject(), {300, 0}, {200, 200});
    auto* hold = holdRt.gameObject().AddComponent<Button>();
    auto* off = offRt.gameObject().AddComponent<Button>();
    int releases = 0;
    hold->onRelease.AddListener([&] { ++releases; });
    // Runs inside the routing pass while finger 0 still holds the other button, so held pointers
    // are dropped as the pass is under way.
    off->onPress.AddListener([] { EventSystem::SetEnabled(false); });
    Frames(1);
    Down(0, Center(holdRt));
    Frames(1);
    Down(1, Center(offRt));
    Frames(1);
    EXPECT_FALSE(EventSystem::enabled());
    EXPECT_EQ(releases, 1);  // everything held was let go once the pass ended
    EXPECT_EQ(EventSystem::GetPointerData(0), nullptr);
    // These lifts come while routing is off and must not count as releases, nor leave a press
    // behind for when it is switched on again.
    Up(0, Center(holdRt));
    Up(1, Center(offRt));
    Frames(1);
    EventSystem::SetEnabled(true);
    Tap(0, Center(holdRt));
    // One release from switching off and one from this tap, which also shows that the lifts in
    // between added none.
    EXPECT_EQ(releases, 2);
}

}  // namespace
