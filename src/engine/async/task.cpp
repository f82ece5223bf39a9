/*
 * Stops tasks and frees their frames. Cancelling sets a flag that the scheduler checks before it
 * resumes anything; an unfinished frame is then destroyed through the graveyard, because it may be
 * running at that moment.
 */
#include "engine/async/task.h"

#include <spdlog/spdlog.h>

#include "engine/async/graveyard.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace Engine {

namespace detail {

void CancelChain(TaskState& state) {
    // Marking the root is enough, as Cancelled() looks up through the parents. Destroying the
    // root's frame releases the task it awaits, which is buried in turn.
    TaskState* root = state.Root();
    root->cancelled = true;
    if (root->detached && root->frameAlive) Graveyard::Bury(*root);
}

// The error ends here: a task awaiting the failed one resumes as if it had finished normally.
void ReportTaskException(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        spdlog::error("A game task failed: {}", e.what());
    } catch (...) {
        spdlog::error("A game task failed with an unknown error");
    }
}

}  // namespace detail

Task& Task::BindTo(std::weak_ptr<const void> owner) & {
    if (_handle) {
        auto& st = *_handle.promise().state;
        st.owner = std::move(owner);
        // An unset weak_ptr also reads as expired, so a flag tells "no owner" from "owner gone".
        st.hasOwner = true;
    }
    return *this;
}

Task& Task::BindTo(const Component& owner) & { return BindTo(owner.Lifetime()); }
Task& Task::BindTo(const GameObject& owner) & { return BindTo(owner.Lifetime()); }

void Task::Cancel() {
    if (!_handle || _handle.done()) return;
    _handle.promise().state->cancelled = true;
}

void Task::Release() {
    if (!_handle) return;
    if (_handle.done()) {
        _handle.destroy();
    } else {
        auto& p = _handle.promise();
        // If not buried below, the task runs on and FinalAwaiter destroys its frame at the end.
        p.state->detached = true;
        // Awaited by a frame that is going away, or stopped: nobody will ever resume it.
        if (p.continuation || p.state->Cancelled()) {
            p.state->cancelled = true;
            detail::Graveyard::Bury(*p.state);
        }
    }
    _handle = {};
}

}  // namespace Engine
