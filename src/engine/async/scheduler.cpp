/*
 * Holds suspended coroutines and resumes those whose wait is over. The Schedule functions add an
 * entry when a task starts waiting; Update goes through the entries once a frame and resumes,
 * keeps or drops each. Frames of cancelled tasks are queued in the graveyard, which Update empties
 * before and after its pass but not during it.
 */
#include "engine/async/scheduler.h"

#include <vector>

#include "engine/async/awaitables.h"
#include "engine/async/graveyard.h"
#include "engine/async/routines.h"
#include "engine/core/time.h"

namespace Engine {
namespace {

enum class Kind { Delay, NextFrame, WaitUntil };

struct Entry {
    std::shared_ptr<detail::TaskState> state;
    std::coroutine_handle<> handle;
    Kind kind;
    float remaining = 0;
    TimeMode mode = TimeMode::Scaled;
    std::function<bool()> predicate;
    // The frame the wait began on; Add sets it, whatever the caller passed.
    int64_t frame = 0;
};

struct State {
    std::vector<Entry> entries;
    std::vector<std::shared_ptr<detail::TaskState>> graveyard;
};

State& S() {
    static State s;
    return s;
}

void Add(Entry e) {
    e.frame = Time::frameCount();
    S().entries.push_back(std::move(e));
}

}  // namespace

namespace detail {

void ScheduleDelay(std::shared_ptr<TaskState> state, std::coroutine_handle<> h, float seconds, TimeMode mode) {
    Add({std::move(state), h, Kind::Delay, seconds, mode, {}, 0});
}
void ScheduleNextFrame(std::shared_ptr<TaskState> state, std::coroutine_handle<> h) {
    Add({std::move(state), h, Kind::NextFrame, 0, TimeMode::Scaled, {}, 0});
}
void ScheduleWaitUntil(std::shared_ptr<TaskState> state, std::coroutine_handle<> h, std::function<bool()> pred) {
    Add({std::move(state), h, Kind::WaitUntil, 0, TimeMode::Scaled, std::move(pred), 0});
}

void Graveyard::Bury(TaskState& state) {
    for (auto& s : S().graveyard) {
        if (s.get() == &state) return;
    }
    // The state is shared with the promise; find the owning pointer through the handle's promise.
    auto h = std::coroutine_handle<Task::promise_type>::from_address(state.handle.address());
    S().graveyard.push_back(h.promise().state);
}

void Graveyard::Flush() {
    auto& g = S().graveyard;
    // Destroying a frame may bury the tasks it was awaiting; keep going until none are left.
    while (!g.empty()) {
        auto batch = std::move(g);
        g.clear();
        for (auto& st : batch) {
            // A task buried while running may have reached its end since and freed its own frame.
            if (st->frameAlive) st->handle.destroy();
        }
    }
}

size_t Graveyard::Size() { return S().graveyard.size(); }

}  // namespace detail

void Scheduler::Update(float scaledDelta, float unscaledDelta) {
    detail::Graveyard::Flush();
    auto& s = S();
    // Moved out because a resumed coroutine may wait again, and adding to the vector being walked
    // would invalidate the loop.
    std::vector<Entry> due = std::move(s.entries);
    s.entries.clear();
    std::vector<Entry> kept;
    kept.reserve(due.size());
    const int64_t frame = Time::frameCount();
    // Read once: a pause set by a coroutine resumed below takes effect from the next Update.
    const bool routinesPaused = Routines::IsPaused();
    for (auto& e : due) {
        if (!e.state->frameAlive) continue;
        if (e.state->Cancelled() || !e.state->OwnerAlive()) {
            detail::CancelChain(*e.state);
            continue;
        }
        // A wait never ends on the frame it began, nor does that frame count towards a delay. At
        // 60 frames a second, a 0.05 s delay begun on frame 10 is counted down on 11, 12 and 13
        // and resumes on 13.
        if (e.frame == frame || (routinesPaused && e.state->Root()->isRoutine)) {
            kept.push_back(std::move(e));
            continue;
        }
        bool ready = false;
        switch (e.kind) {
            case Kind::Delay:
                e.remaining -= e.mode == TimeMode::Scaled ? scaledDelta : unscaledDelta;
                // Float steps never sum exactly; a tenth of a millisecond is "now".
                ready = e.remaining <= 1e-4f;
                break;
            case Kind::NextFrame:
                ready = true;
                break;
            case Kind::WaitUntil:
                ready = e.predicate();
                break;
        }
        if (ready) {
            e.handle.resume();
        } else {
            kept.push_back(std::move(e));
        }
    }
    // Waits that began during this pass go after the older ones.
    kept.insert(kept.end(), std::make_move_iterator(s.entries.begin()), std::make_move_iterator(s.entries.end()));
    s.entries = std::move(kept);
    detail::Graveyard::Flush();
}

size_t Scheduler::PendingCount() { return S().entries.size(); }

void Scheduler::Clear() {
    auto entries = std::move(S().entries);
    S().entries.clear();
    for (auto& e : entries) {
        if (e.state->frameAlive) detail::CancelChain(*e.state);
    }
    // CancelChain buries only detached tasks. Routines are still held by their entries, so these
    // must be released, which buries them, before the flush can destroy their frames.
    Routines::Clear();
    detail::Graveyard::Flush();
}

}  // namespace Engine
