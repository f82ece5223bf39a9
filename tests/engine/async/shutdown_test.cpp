#include <gtest/gtest.h>

#include "engine/app/application.h"
#include "engine/async/awaitables.h"
#include "engine/async/routines.h"
#include "engine/async/scheduler.h"
#include "engine/core/game_object.h"
#include "support/engine_fixture.h"

using namespace Engine;

namespace {

class ShutdownTest : public TestSupport::EngineTest {};

// Lives in a task's frame; its destructor runs only when that frame is freed.
struct FrameProbe {
    int* freed;
    ~FrameProbe() { ++*freed; }
};

Task WaitLong(int* freed) {
    FrameProbe probe{freed};
    co_await Delay(1e6f);
}

Task WaitForNever(int* freed) {
    FrameProbe probe{freed};
    co_await WaitUntil([] { return false; });
}

Task AwaitLongChild(int* freed) {
    FrameProbe probe{freed};
    co_await WaitLong(freed);
}

struct Looper : Component {
    int* freed = nullptr;
    Task Loop() {
        FrameProbe probe{freed};
        while (true) co_await NextFrame();
    }
};

// Every kind of wait a task can be suspended in when the run ends (a popup's countdown, a sound waiting for
// its clip, a routine of an object in the scene) is freed by the end of the run, so nothing is left for the
// leak checker of a sanitizer run.
TEST_F(ShutdownTest, EndOfRunFreesTheFramesOfEveryWaitingTask) {
    int freed = 0;
    WaitLong(&freed);
    WaitForNever(&freed);
    AwaitLongChild(&freed);  // two frames: the parent and the child it awaits
    auto* looper = GameObject::Create("looper")->AddComponent<Looper>();
    looper->freed = &freed;
    Routines::Start(*looper, looper->Loop(), "loop");
    Frames(3);
    ASSERT_EQ(freed, 0);

    Application::Shutdown();

    EXPECT_EQ(freed, 5);
    EXPECT_EQ(Scheduler::PendingCount(), 0u);
    EXPECT_EQ(Routines::Count(), 0u);
}

}  // namespace
