/*
 * Checks when tasks run, wait, resume and are dropped, by stepping the engine a known number of
 * frames. Small coroutines note their progress in an int or a list owned by the test; a call runs
 * one at once up to its first wait, and Frames then resumes it when that wait is over. Further
 * tests bind a task to an object or start it as a routine of a component, and check that it ends
 * with its owner. Progress is written through plain pointers, so the target has to outlive the
 * task.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "engine/async/awaitables.h"
#include "engine/async/main_thread.h"
#include "engine/async/routines.h"
#include "engine/async/scheduler.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "support/engine_fixture.h"

using namespace Engine;

namespace {

class TaskTest : public TestSupport::EngineTest {};

Task WaitThenMark(float seconds, TimeMode mode, int* marker) {
    co_await Delay(seconds, mode);
    *marker += 1;
}

TEST_F(TaskTest, ScaledDelayCountsGameTimeAndStallsAtTimeScaleZero) {
    int scaled = 0, real = 0;
    WaitThenMark(0.5f, TimeMode::Scaled, &scaled);
    WaitThenMark(0.5f, TimeMode::Real, &real);
    // No frame has run yet, so the scaled delay has counted nothing when time stops. The 120
    // frames are 2 s of real time, enough for the real delay of 0.5 s.
    Time::SetTimeScale(0);
    Frames(120);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(real, 1);
    Time::SetTimeScale(1);
    Frames(29);
    EXPECT_EQ(scaled, 0);
    Frames(1);  // 30 frames of 1/60 s = 0.5 s
    EXPECT_EQ(scaled, 1);
}

// Taking a weak_ptr matters: a shared_ptr parameter would live in the waiting task and keep the
// value alive, and the condition would never come true.
Task WaitForRelease(std::weak_ptr<int> watched, int* resumed) {
    auto released = [watched] { return watched.expired(); };
    co_await WaitUntil(released);
    ++*resumed;
}

TEST_F(TaskTest, ConditionsThatOwnCapturesAreReleasedExactlyOnce) {
    auto value = std::make_shared<int>(1);
    std::weak_ptr<int> probe = value;
    int resumed = 0;
    WaitForRelease(value, &resumed);
    WaitForRelease(value, &resumed);
    Frames(2);
    // This was the last owner, so both waiting tasks find the value gone at the next check.
    value.reset();
    Frames(1);
    EXPECT_EQ(resumed, 2);
    // A second task is dropped while waiting; its captured handle must be released once, not twice.
    auto other = std::make_shared<int>(2);
    std::weak_ptr<int> otherProbe = other;
    WaitForRelease(other, &resumed);
    Frames(1);
    Scheduler::Clear();
    EXPECT_EQ(other.use_count(), 1);
    EXPECT_FALSE(otherProbe.expired());
}

TEST_F(TaskTest, TaskBoundToDestroyedOwnerIsNeverResumed) {
    auto* owner = GameObject::Create("owner");
    int marker = 0;
    // The task has already run to its delay when it is bound. The delay is 6 frames long, so 30
    // frames would show a task that was still alive.
    WaitThenMark(0.1f, TimeMode::Scaled, &marker).BindTo(*owner);
    Destroy(owner);
    Frames(30);
    EXPECT_EQ(marker, 0);
    EXPECT_EQ(Scheduler::PendingCount(), 0u);
}

Task Inner(std::vector<int>* log) {
    log->push_back(1);
    co_await NextFrame();
    log->push_back(2);
}
// The list shows the order: 1 at the call, then 2 and 3 in the same frame, as the end of Inner
// resumes its caller. With three entries the condition is false; the 4 added by the test makes it
// true and 5 follows.
Task Outer(std::vector<int>* log) {
    co_await Inner(log);
    log->push_back(3);
    co_await WaitUntil([log] { return log->size() > 3; });
    log->push_back(5);
}

TEST_F(TaskTest, AwaitedTasksResumeTheirCallerAndConditionsAreCheckedEachFrame) {
    std::vector<int> log;
    Outer(&log);
    EXPECT_EQ(log, (std::vector<int>{1}));  // runs at once up to the first wait
    Frames(1);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
    log.push_back(4);
    Frames(1);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(TaskTest, OwnerOfOuterTaskAlsoStopsTheTaskItAwaits) {
    auto* owner = GameObject::Create("owner");
    std::vector<int> log;
    Outer(&log).BindTo(*owner);
    // Outer is suspended inside Inner here, and only Outer was bound. Were Inner left waiting, the
    // next frame would add a 2.
    DestroyImmediate(owner);
    Frames(3);
    EXPECT_EQ(log, (std::vector<int>{1}));
    EXPECT_EQ(Scheduler::PendingCount(), 0u);
}

struct Counter : Component {
    int ticks = 0;
    Task Count() {
        while (true) {
            co_await Delay(1.0f);
            ++ticks;
        }
    }
};

TEST_F(TaskTest, RoutinesPauseTogetherAndStopWhenTheirObjectIsHidden) {
    auto* go = GameObject::Create("counter");
    auto* counter = go->AddComponent<Counter>();
    Routines::Start(*counter, counter->Count(), "count");
    EXPECT_TRUE(Routines::IsRunning(*counter, "count"));
    // One frame more than the 60 of the first delay, so the second delay has begun when the pause
    // comes.
    Frames(61);
    EXPECT_EQ(counter->ticks, 1);

    Routines::PauseAll();
    // Three seconds pass while paused; without the pause they would bring three more ticks.
    Frames(180);
    EXPECT_EQ(counter->ticks, 1);
    Routines::ResumeAll();
    Frames(60);
    EXPECT_EQ(counter->ticks, 2);

    go->SetActive(false);
    EXPECT_FALSE(Routines::IsRunning(*counter, "count"));
    // Hiding ended the routine for good. Showing the object again does not restart it, so the
    // count stays at 2.
    go->SetActive(true);
    Frames(180);
    EXPECT_EQ(counter->ticks, 2);
}

struct SelfStopper : Component {
    int steps = 0;
    Task Run() {
        co_await NextFrame();
        ++steps;
        // The code after this call still runs up to the next wait, but the second step is never
        // reached.
        Routines::StopAll(*this);  // stopping the routine we are running in must be safe
        co_await NextFrame();
        ++steps;
    }
};

TEST_F(TaskTest, ARoutineMayStopItself) {
    auto* s = GameObject::Create("s")->AddComponent<SelfStopper>();
    Routines::Start(*s, s->Run());
    Frames(5);
    EXPECT_EQ(s->steps, 1);
    EXPECT_EQ(Routines::Count(), 0u);
}

TEST_F(TaskTest, WorkPostedFromAnotherThreadRunsOnTheMainThreadNextFrame) {
    std::atomic<bool> ranOnMain{false};
    std::atomic<int> runs{0};
    std::thread worker([&] {
        MainThread::Post([&] {
            ranOnMain = MainThread::IsMainThread();
            ++runs;
        });
    });
    worker.join();
    // The worker has finished by now, so a count of 0 shows that Post only queues the work and
    // does not run it on the calling thread.
    EXPECT_EQ(runs.load(), 0);
    Frames(1);
    EXPECT_EQ(runs.load(), 1);
    EXPECT_TRUE(ranOnMain.load());
}

}  // namespace
