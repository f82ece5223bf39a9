#pragma once
// Engine::Task: the coroutine type of every awaited game sequence. A task starts at once and runs until its
// first co_await; the frame loop resumes it later. Nobody has to keep the Task object: a dropped task runs
// on to its end. A task bound to an owner is dropped (never resumed, no callback) once the owner is gone.
//
//   Engine::Task GamePlayController::Win() {
//       co_await Engine::Delay(0.5f);   // scaled game time: stalls while the time scale is 0
//       ForceWin();
//   }
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace Engine {

class Component;
class GameObject;

enum class TimeMode { Scaled, Real };

namespace detail {

// What the frame loop needs to know about a suspended coroutine, kept apart from the frame so it can be
// checked after the frame is gone.
struct TaskState {
    std::coroutine_handle<> handle;
    std::shared_ptr<TaskState> parent;  // the task awaiting this one
    std::weak_ptr<const void> owner;
    bool hasOwner = false;
    bool frameAlive = true;
    bool detached = false;  // nobody holds the Task object; the frame frees itself
    bool cancelled = false;
    bool isRoutine = false;

    bool OwnerAlive() const {
        for (const TaskState* s = this; s; s = s->parent.get()) {
            if (s->hasOwner && s->owner.expired()) return false;
        }
        return true;
    }
    bool Cancelled() const {
        for (const TaskState* s = this; s; s = s->parent.get()) {
            if (s->cancelled) return true;
        }
        return false;
    }
    TaskState* Root() {
        TaskState* s = this;
        while (s->parent) s = s->parent.get();
        return s;
    }
};

// Drops a chain of tasks whose owner is gone or that was stopped.
void CancelChain(TaskState& state);
void ReportTaskException(std::exception_ptr error);

}  // namespace detail

class Task {
public:
    struct promise_type {
        std::shared_ptr<detail::TaskState> state = std::make_shared<detail::TaskState>();
        std::coroutine_handle<> continuation;

        ~promise_type() { state->frameAlive = false; }
        Task get_return_object() {
            auto h = std::coroutine_handle<promise_type>::from_promise(*this);
            state->handle = h;
            return Task(h);
        }
        std::suspend_never initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.continuation) return p.continuation;
                if (p.state->detached) h.destroy();
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { detail::ReportTaskException(std::current_exception()); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : _handle(h) {}
    Task(Task&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Release();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Release(); }

    bool IsDone() const { return !_handle || _handle.done(); }
    bool IsValid() const { return static_cast<bool>(_handle); }

    // Binds the task to an owner: once the owner is destroyed the task is never resumed again.
    Task& BindTo(std::weak_ptr<const void> owner) &;
    Task&& BindTo(std::weak_ptr<const void> owner) && { return std::move(BindTo(std::move(owner))); }
    Task& BindTo(const Component& owner) &;
    Task&& BindTo(const Component& owner) && { return std::move(BindTo(owner)); }
    Task& BindTo(const GameObject& owner) &;
    Task&& BindTo(const GameObject& owner) && { return std::move(BindTo(owner)); }

    // Stops the task: it is never resumed again.
    void Cancel();

    std::shared_ptr<detail::TaskState> State() const { return _handle ? _handle.promise().state : nullptr; }

    // Awaiting a task resumes the awaiting coroutine when the task ends.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        template <class P>
        void await_suspend(std::coroutine_handle<P> parent) noexcept {
            child.promise().continuation = parent;
            child.promise().state->parent = parent.promise().state;
        }
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const& noexcept { return {_handle}; }
    Awaiter operator co_await() const&& noexcept { return {_handle}; }

private:
    void Release();
    Handle _handle;
};

}  // namespace Engine
