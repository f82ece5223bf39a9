#pragma once
// What a task can wait for: a delay in scaled or real time, the next frame, or a condition. All of them are
// resumed by the frame loop (after Update), never from another thread.
#include <coroutine>
#include <functional>
#include <memory>

#include "engine/async/task.h"

namespace Engine {

namespace detail {
void ScheduleDelay(std::shared_ptr<TaskState> state, std::coroutine_handle<> h, float seconds, TimeMode mode);
void ScheduleNextFrame(std::shared_ptr<TaskState> state, std::coroutine_handle<> h);
void ScheduleWaitUntil(std::shared_ptr<TaskState> state, std::coroutine_handle<> h, std::function<bool()> pred);
}  // namespace detail

struct Delay {
    float seconds;
    TimeMode mode = TimeMode::Scaled;
    explicit Delay(float s, TimeMode m = TimeMode::Scaled) : seconds(s), mode(m) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Task::promise_type> h) const {
        detail::ScheduleDelay(h.promise().state, h, seconds, mode);
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Task::promise_type> h) const {
        detail::ScheduleNextFrame(h.promise().state, h);
    }
    void await_resume() const noexcept {}
};

// Resumes on the first frame (after this one) on which the condition holds; does not wait at all when it
// already holds.
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate(); }
    void await_suspend(std::coroutine_handle<Task::promise_type> h) {
        detail::ScheduleWaitUntil(h.promise().state, h, std::move(predicate));
    }
    void await_resume() const noexcept {}
};

inline WaitUntil WaitWhile(std::function<bool()> p) {
    return WaitUntil([p = std::move(p)] { return !p(); });
}

}  // namespace Engine
