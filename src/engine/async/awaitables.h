#pragma once
// What a task can wait for: a delay in scaled or real time, the next frame, or a condition. All of them are
// resumed by the frame loop (after Update), never from another thread.
#include <coroutine>
#include <functional>
#include <memory>
#include <type_traits>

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
//
// GCC 12 destroys a temporary that owns resources twice when it sits in a co_await expression, so a
// condition that captures anything but plain pointers and values must be a named variable:
//     auto gone = [effect] { return !effect; };
//     co_await Engine::WaitUntil(gone);
struct WaitUntil {
    std::function<bool()> predicate;
    template <class F>
    explicit WaitUntil(F&& p) : predicate(std::forward<F>(p)) {
        static_assert(std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>,
                      "name a condition that captures owning values before co_await-ing it (see WaitUntil)");
    }
    bool await_ready() const { return predicate(); }
    void await_suspend(std::coroutine_handle<Task::promise_type> h) {
        detail::ScheduleWaitUntil(h.promise().state, h, std::move(predicate));
    }
    void await_resume() const noexcept {}
};

// The same rule as WaitUntil applies to the condition.
template <class F>
WaitUntil WaitWhile(F&& p) {
    static_assert(std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>,
                  "name a condition that captures owning values before co_await-ing it (see WaitUntil)");
    std::function<bool()> negated = [q = std::function<bool()>(std::forward<F>(p))] { return !q(); };
    return WaitUntil(negated);
}

}  // namespace Engine
