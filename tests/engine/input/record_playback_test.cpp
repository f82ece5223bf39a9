/*
 * Feeds a scripted set of SDL events through EventPump for a fixed number of frames while an
 * InputRecorder writes text, then resets the engine and lets InputPlayback drive the same number
 * of frames from that text. Each frame of both runs is turned into a string, and the strings are
 * compared pairwise. Both runs share the same frame loop, and the reset between them matters
 * because the input state is global. Two smaller tests cover simulated keys and an output path
 * that cannot be opened.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/input/event_pump.h"
#include "engine/input/input.h"
#include "engine/input/input_playback.h"
#include "engine/input/input_recorder.h"
#include "input_fixture.h"

using namespace Engine;

namespace {

using RecordPlaybackTest = TestSupport::InputTest;

// Everything the game could read in one frame, as text, so two runs can be compared frame by frame.
std::string Snapshot() {
    std::ostringstream out;
    for (Key key : {Key::Left, Key::Right, Key::Space, Key::Escape, Key::A}) {
        out << KeyName(key) << Input::GetKey(key) << Input::GetKeyDown(key) << Input::GetKeyUp(key) << ' ';
    }
    out << "mouse " << Input::mousePosition().x << ',' << Input::mousePosition().y << ' '
        << Input::GetMouseButton(MouseButton::Right) << " back " << Input::backKeyPressed()
        << Input::backKeyReleased() << " text '" << Input::inputString() << "' |";
    for (const auto& p : Input::touches()) {
        out << ' ' << p.id << ':' << PointerPhaseName(p.phase) << '@' << p.position.x << ',' << p.position.y
            << " d" << p.delta.x << ',' << p.delta.y;
    }
    return out.str();
}

// From here on, plain Key finds this function, so Snapshot, which declares variables of the enum
// type, has to stay above it. Key::Left still works below because lookup before :: ignores
// functions.
SDL_Event Key(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    return e;
}
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 3;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event Mouse(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, so the coordinates go into the member that matches the type. The
    // button argument is unused for motion.
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// A short session of real device events: which SDL events arrive before which frame.
std::map<int, std::vector<SDL_Event>> Session() {
    // By the time focus is lost in frame 12, A, the right mouse button and finger 78 have gone
    // down without a matching release, so the recording must also reproduce what the loss does to
    // held input.
    SDL_Event focusLost{};
    focusLost.type = SDL_WINDOWEVENT;
    focusLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The zeroed event supplies the terminator after this single character.
    text.text.text[0] = 'r';
    return {
        {2, {Key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT)}},
        {4, {Finger(SDL_FINGERDOWN, 77, 0.9f, 0.8f), Finger(SDL_FINGERDOWN, 78, 0.1f, 0.8f)}},
        // A tap within one frame, and a finger sliding.
        {5, {Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE), Key(SDL_KEYUP, SDL_SCANCODE_SPACE),
             Finger(SDL_FINGERMOTION, 77, 0.85f, 0.8f), text}},
        {7, {Finger(SDL_FINGERUP, 77, 0.85f, 0.8f), Key(SDL_KEYUP, SDL_SCANCODE_RIGHT)}},
        {8, {Mouse(SDL_MOUSEMOTION, 0, 100, 100), Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 110, 100)}},
        {9, {Mouse(SDL_MOUSEMOTION, 0, 130, 90), Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 130, 90)}},
        {10, {Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 130, 90), Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE)}},
        {11, {Key(SDL_KEYUP, SDL_SCANCODE_ESCAPE), Key(SDL_KEYDOWN, SDL_SCANCODE_A)}},
        {12, {focusLost}},
    };
}

// The last scripted events arrive in frame 12, which leaves four quiet frames to compare
// afterwards.
constexpr int FRAMES = 16;

std::vector<std::string> RunFrames(const std::function<void(int frame)>& beforeFrame) {
    std::vector<std::string> frames;
    for (int f = 1; f <= FRAMES; ++f) {
        beforeFrame(f);
        // Events are handed over before the step, so the snapshot taken after it shows their
        // effect in the same frame. Entry i of the result belongs to frame i + 1.
        Application::StepFrames(1);
        frames.push_back(Snapshot());
    }
    return frames;
}

TEST_F(RecordPlaybackTest, PlayingARecordingBackReproducesEveryFrame) {
    EventPump::SetWindowSize(1000, 500);
    std::ostringstream recording;
    InputRecorder recorder;
    recorder.Start(recording);
    auto session = Session();
    auto live = RunFrames([&](int frame) {
        // For a frame without events, operator[] inserts an empty list and the loop does nothing.
        for (const auto& e : session[frame]) EventPump::Handle(e);
    });
    recorder.Stop();

    // A fresh engine, driven by the recording alone.
    Application::ResetForTests();
    Input::ResetForTests();
    InputPlayback playback;
    std::string error;
    ASSERT_TRUE(playback.LoadFromString(recording.str(), "recording", error)) << error << "\n" << recording.str();
    playback.Start();
    auto replayed = RunFrames([](int) {});

    EXPECT_TRUE(playback.IsFinished());
    ASSERT_EQ(live.size(), replayed.size());
    for (size_t i = 0; i < live.size(); ++i) {
        EXPECT_EQ(live[i], replayed[i]) << "frame " << i + 1 << "\n" << recording.str();
    }
    // The tap was split over two frames in the live run and so in the recording.
    EXPECT_NE(recording.str().find("frame 5 key down Space\n"), std::string::npos) << recording.str();
    EXPECT_NE(recording.str().find("frame 6 key up Space\n"), std::string::npos) << recording.str();
    // Finger 77 is written as pointer 0, and its position in window pixels: 0.9 * 1000 = 900 and
    // 0.8 * 500 = 400.
    EXPECT_NE(recording.str().find("frame 4 pointer down 0 900 400\n"), std::string::npos) << recording.str();
}

TEST_F(RecordPlaybackTest, SimulatedInputIsNotRecorded) {
    std::ostringstream recording;
    InputRecorder recorder;
    recorder.Start(recording);
    // This key goes straight into Input, while the next one passes through EventPump. Only the
    // second may reach the recording, hence exactly one line.
    Input::SimulateKeyDown(Key::Left);
    EventPump::Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT));
    Application::StepFrames(1);
    recorder.Stop();
    EXPECT_EQ(recorder.linesWritten(), 1);
    EXPECT_NE(recording.str().find("frame 1 key down Right\n"), std::string::npos);
    EXPECT_EQ(recording.str().find("Left"), std::string::npos);
}

TEST_F(RecordPlaybackTest, RecorderReportsAFileItCannotWrite) {
    InputRecorder recorder;
    EXPECT_FALSE(recorder.Start("/nonexistent/dir/rec.txt"));
    EXPECT_FALSE(recorder.IsRecording());
}

}  // namespace
