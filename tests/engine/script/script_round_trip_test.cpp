// A recording played back as a script: the game receives the same input on the same frames, and the UI
// reacts the same way.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "engine/input/input_recorder.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "script_fixture.h"

using namespace Engine;

namespace {

// Plays a script twice in the same surroundings, once while recording it and once from the
// recording, and keeps what happened in each run for comparison.
class ScriptRoundTripTest : public ScriptTestSupport::ScriptTest {
protected:
    // What the run looked like: every applied event and every button event.
    struct Run {
        std::vector<std::string> input;
        std::vector<std::string> buttons;
    };

    // The listeners hold on to log by reference, so it has to stay in place for as long as frames
    // are stepped.
    void BuildHud(std::vector<std::string>& log) {
        GameObject* root = GameObject::Create("HUD");
        root->AddComponent<Canvas>();
        int i = 0;
        for (const char* name : {"LeftButton", "RightButton", "JumpButton"}) {
            RectTransform& rt = RectTransform::Create(name, root);
            // The x positions come out as -600, 0 and 600. With a width of 200 that leaves a gap
            // of 400 between neighbours, so a finger on one button cannot touch another.
            rt.anchoredPosition = {-600.0f + 600.0f * float(i++), -300};
            rt.sizeDelta = {200, 200};
            rt.gameObject().AddComponent<Image>();
            auto* b = rt.gameObject().AddComponent<Button>();
            std::string n = name;
            // The frame number is part of the entry, so comparing two logs checks when each event
            // came as well as the order.
            b->onPress.AddListener([&log, n] { log.push_back(std::to_string(Time::frameCount()) + " press " + n); });
            b->onRelease.AddListener([&log, n] { log.push_back(std::to_string(Time::frameCount()) + " release " + n); });
            b->onClick.AddListener([&log, n] { log.push_back(std::to_string(Time::frameCount()) + " click " + n); });
        }
    }

    // Both runs start from a reset application and input, otherwise frame numbers or held keys
    // from the first would shift the second. Without a stream to record to, the recorder is left
    // unstarted.
    Run Play(const std::string& script, int frames, std::ostream* record = nullptr) {
        Application::ResetForTests();
        Input::ResetForTests();
        applied.clear();
        ListenToInput();
        Run run;
        BuildHud(run.buttons);
        InputRecorder recorder;
        if (record) {
            // A script's input is simulated and comes from no device, so the recorder has to be
            // told to take it.
            recorder.SetRecordSimulated(true);
            // Recording begins before the script does, so that input from its very first frame is
            // not missed.
            recorder.Start(*record);
        }
        Start(script);
        Frames(frames);
        recorder.Stop();
        // Copied out, because the next call clears the list.
        run.input = applied;
        return run;
    }
};

// The first run goes: Right and its button down at frame 2, Space at 6 and again at 8, JumpButton
// from 9 to 10, Left from 10 to 13, both releases at 13, then frames 20 and 21. Playing 25 frames
// leaves room after the last.
TEST_F(ScriptRoundTripTest, ARecordingPlaysBackFrameForFrame) {
    const std::string session =
        "at frame 2 press Right\n"
        "press \"RightButton\"\n"
        "wait 4 frames\n"
        "tap Space\n"
        "tap Space\n"            // the second press waits a frame behind the first release
        "tap \"JumpButton\"\n"   // while the right button is held
        "hold Left for 3 frames\n"
        "release \"RightButton\"\n"
        "release Right\n"
        "frame 20 mouse move 30 40\n"
        "frame 21 text hi # there\n";
    std::ostringstream recording;
    Run original = Play(session, 25, &recording);
    ASSERT_EQ(driver.outcome(), ScriptOutcome::Passed) << LastReport();
    // Two empty logs would be equal too, so the first run must be seen to have done something
    // before the comparison means anything.
    ASSERT_GT(original.input.size(), 10u);
    ASSERT_FALSE(original.buttons.empty());

    // What the recorder wrote is itself a script of "frame N ..." lines and is played without any
    // conversion.
    Run replay = Play(recording.str(), 25);
    EXPECT_EQ(driver.outcome(), ScriptOutcome::Passed) << LastReport();
    EXPECT_EQ(replay.input, original.input);
    EXPECT_EQ(replay.buttons, original.buttons);
}

}  // namespace
