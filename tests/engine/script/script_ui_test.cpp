// UI steps: taps and held fingers find elements by name and reach the buttons of a canvas built here, several
// fingers at once; an element that is hidden or covered fails the step with what was found instead.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/script/script_controls.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "script_fixture.h"

using namespace Engine;

namespace {

// What one button has reported since the scene was built. A click is counted apart from press and
// release, so a test can tell a full tap from a finger that is still down.
struct Counts {
    int clicks = 0, presses = 0, releases = 0;
};

// Builds a canvas with three buttons before each test and counts their events, so a test can check
// both what the script reported and what the buttons felt.
class ScriptUiTest : public ScriptTestSupport::ScriptTest {
protected:
    // The tests' own setup comes after the base class's, which prepares the engine the objects are
    // created in. The table test below calls this again for each row, so everything here has to
    // start from nothing.
    void SetUp() override {
        ScriptTest::SetUp();
        // Zeroed before the buttons are made, as the counters are members that outlast a rebuilt
        // scene.
        leftCounts = rightCounts = jumpCounts = {};
        GameObject* root = GameObject::Create("HUD");
        canvas = root->AddComponent<Canvas>();
        left = MakeButton("LeftButton", {-600, -300}, leftCounts);
        right = MakeButton("RightButton", {-300, -300}, rightCounts);
        jump = MakeButton("JumpButton", {600, -300}, jumpCounts);
    }

    // The listeners keep a reference to counts, so it must live as long as the button does; the
    // callers pass members of the fixture. Positions are measured from the middle of the canvas
    // with y upwards: {600, -300} is reported as (1560, 840) below, which is 960 + 600 and 540 +
    // 300.
    Button* MakeButton(const std::string& name, Vec2 at, Counts& counts) {
        RectTransform& rt = RectTransform::Create(name, &canvas->gameObject());
        rt.anchoredPosition = at;
        rt.sizeDelta = {200, 200};
        rt.gameObject().AddComponent<Image>();
        auto* b = rt.gameObject().AddComponent<Button>();
        b->onClick.AddListener([&counts] { ++counts.clicks; });
        b->onPress.AddListener([&counts] { ++counts.presses; });
        b->onRelease.AddListener([&counts] { ++counts.releases; });
        return b;
    }

public:  // the table of cases below arranges the scene through these
    Canvas* canvas = nullptr;
    Button *left = nullptr, *right = nullptr, *jump = nullptr;
    Counts leftCounts, rightCounts, jumpCounts;
};

TEST_F(ScriptUiTest, ATapClicksTheButtonOfThatName) {
    // The first tap is down at frame 1 and up at 2, the second down at 4 and up at 5, well inside
    // the 8 frames. The second names the button by its path, which must lead to the same one.
    ASSERT_TRUE(Start("tap \"JumpButton\"\nwait 2 frames\ntap \"HUD/JumpButton\"\n"));
    Frames(8);
    EXPECT_EQ(jumpCounts.clicks, 2);
    EXPECT_EQ(jumpCounts.presses, 2);
    EXPECT_EQ(jumpCounts.releases, 2);
    EXPECT_EQ(leftCounts.clicks + rightCounts.clicks, 0);
    EXPECT_EQ(driver.outcome(), ScriptOutcome::Passed);
    // A finger left down here would go on pressing for the rest of the run.
    EXPECT_TRUE(Input::touches().empty());
}

TEST_F(ScriptUiTest, TwoFingersHoldTwoButtonsAtOnce) {
    // Both presses happen in frame 1, as a press takes no time. The tap on JumpButton is down at 6
    // and up at 7, and the wait of 2 counts from there, which puts the last release at 9.
    ASSERT_TRUE(Start(
        "press \"LeftButton\"\n"
        "press \"RightButton\"\n"
        "wait 5 frames\n"
        "release \"LeftButton\"\n"    // frame 6
        "tap \"JumpButton\"\n"        // while Right is still held
        "wait 2 frames\n"
        "release \"RightButton\"\n"));  // frame 9
    Frames(3);
    EXPECT_TRUE(left->IsHeld());
    EXPECT_TRUE(right->IsHeld());
    // Stops the test if a finger is missing, since the next line reads both by index.
    ASSERT_EQ(Input::touchCount(), 2);
    // Sharing one id would make the second press move the first finger and let go of the left
    // button.
    EXPECT_NE(Input::touches()[0].id, Input::touches()[1].id);

    Frames(4);  // frame 7
    EXPECT_FALSE(left->IsHeld());
    EXPECT_TRUE(right->IsHeld());
    EXPECT_EQ(leftCounts.releases, 1);
    EXPECT_EQ(rightCounts.releases, 0);

    Frames(3);  // frame 10
    EXPECT_FALSE(right->IsHeld());
    EXPECT_EQ(jumpCounts.clicks, 1);
    EXPECT_EQ(leftCounts.presses, 1);
    EXPECT_EQ(rightCounts.presses, 1);
    EXPECT_EQ(rightCounts.releases, 1);
}

TEST_F(ScriptUiTest, AHoldOnAnElementLastsItsTime) {
    ASSERT_TRUE(Start("hold \"RightButton\" for 10 frames\n"));
    // The finger goes down in frame 1 and 10 frames later is frame 11, so the button is still held
    // after 10 frames and free after one more.
    Frames(10);
    EXPECT_TRUE(right->IsHeld());
    Frames(1);
    EXPECT_FALSE(right->IsHeld());
    EXPECT_EQ(rightCounts.releases, 1);
}

TEST_F(ScriptUiTest, AControlBoundToAnElementTapsIt) {
    // The same word can stand for a key or, as here, for an element; the script says just "tap
    // jump" and does not need to know which.
    ScriptControls::BindElement("jump", "JumpButton");
    ASSERT_TRUE(Start("tap jump\n"));
    Frames(3);
    EXPECT_EQ(jumpCounts.clicks, 1);
}

// One way for a touch to go wrong: arrange spoils the freshly built scene, script is then played,
// and report is the whole message expected.
struct MissCase {
    const char* name;
    // Takes the fixture as an argument and looks up the buttons when it is called. The table is
    // filled before the scenes are built, so a pointer captured there would belong to an earlier
    // scene.
    std::function<void(ScriptUiTest&)> arrange;
    const char* script;
    const char* report;
};

TEST_F(ScriptUiTest, AnElementThatCannotBeTouchedFailsTheStep) {
    const MissCase cases[] = {
        {"hidden", [](ScriptUiTest& t) { t.jump->gameObject().SetActive(false); }, "tap \"JumpButton\"",
         "script: line 1: expected an active UI element \"JumpButton\", got it hidden (or on a hidden canvas)"},
        {"unknown", [](ScriptUiTest&) {}, "tap \"StartButton\"",
         "script: line 1: expected an active UI element \"StartButton\", got none by that name"},
        {"canvas off", [](ScriptUiTest& t) { t.canvas->SetEnabled(false); }, "press \"LeftButton\"",
         "script: line 1: expected an active UI element \"LeftButton\", got it hidden (or on a hidden canvas)"},
        {"covered",
         [](ScriptUiTest& t) {
             // Made after the buttons and stretched over the canvas, so it lies on top of them and
             // takes the touch at their centres.
             RectTransform& backdrop = RectTransform::Create("Backdrop", &t.canvas->gameObject());
             backdrop.Stretch();
             backdrop.gameObject().AddComponent<Image>();
         },
         "tap \"JumpButton\"",
         "script: line 1: expected \"JumpButton\" to take a finger at its centre, got \"Backdrop\" on top of it at "
         "(1560, 840)"},
        {"off screen",
         [](ScriptUiTest& t) { t.jump->GetComponent<RectTransform>()->anchoredPosition = {2000, 0}; },
         "tap \"JumpButton\"",
         "script: line 1: expected \"JumpButton\" to take a finger at its centre, got its centre off screen at "
         "(2960, 540)"},
        {"release without press", [](ScriptUiTest&) {}, "release \"LeftButton\"",
         "script: line 1: expected a finger held on \"LeftButton\" (press \"LeftButton\" first), got none"},
        {"pressed twice", [](ScriptUiTest&) {}, "press \"LeftButton\"\npress \"LeftButton\"",
         "script: line 2: expected \"LeftButton\" to be free, got it already held by finger 0 (release it first)"},
    };
    for (const auto& c : cases) {
        // Gives each row a scene of its own. The order balances with the framework's calls: its
        // SetUp is undone by the first TearDown here, and the last SetUp here by its closing
        // TearDown.
        TearDown();
        SetUp();
        c.arrange(*this);
        // Every script in the table is well formed and must start; the element is looked up when
        // the step runs, so the failure shows in the report and not here.
        ASSERT_TRUE(Start(c.script));
        Frames(3);
        EXPECT_EQ(LastReport(), c.report) << c.name;
        EXPECT_EQ(driver.ExitCode(), ScriptDriver::FAILURE_EXIT_CODE) << c.name;
        EXPECT_EQ(jumpCounts.clicks, 0) << c.name;
        // The failure let go of what the script held.
        EXPECT_TRUE(Input::touches().empty()) << c.name;
        EXPECT_FALSE(left->IsHeld()) << c.name;
    }
}

}  // namespace
