/*
 * Keeps tasks in a map under their owning component, so they can be looked up by name and
 * cancelled together. Finished tasks stay listed until Start, IsRunning or Count next goes through
 * their list. Cancelling only marks a task; releasing its entry then hands the frame to the
 * graveyard. The pause is just a flag here, which Scheduler::Update reads.
 */
#include "engine/async/routines.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/lifecycle.h"

namespace Engine {
namespace {

struct Entry {
    std::string name;
    Task task;
};

struct State {
    std::map<const Component*, std::vector<Entry>> byOwner;
    bool paused = false;
    bool listening = false;
};

State& S() {
    static State s;
    return s;
}

void Prune(std::vector<Entry>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const Entry& e) { return e.task.IsDone(); }), list.end());
}

}  // namespace

void Routines::Start(Component& owner, Task task, const std::string& name) {
    auto& s = S();
    if (!s.listening) {
        // Hiding or destroying an object stops its routines.
        Lifecycle::SetDeactivationListener([](Component* c) { Routines::StopAll(*c); });
        s.listening = true;
    }
    if (!owner.isActiveAndEnabled()) {
        task.Cancel();
        return;
    }
    // A task runs to its first wait before it gets here, so it may already have ended.
    if (task.IsDone()) return;
    // The scheduler checks this flag on the root of a chain, so a task awaited inside a routine
    // pauses with it.
    if (auto st = task.State()) st->isRoutine = true;
    task.BindTo(owner);
    auto& list = s.byOwner[&owner];
    Prune(list);
    list.push_back({name, std::move(task)});
}

bool Routines::IsRunning(const Component& owner, const std::string& name) {
    auto it = S().byOwner.find(&owner);
    if (it == S().byOwner.end()) return false;
    Prune(it->second);
    // Prune keeps a cancelled task that has not ended, hence the extra check; it has dropped empty
    // tasks, so State() is not null.
    return std::any_of(it->second.begin(), it->second.end(), [&](const Entry& e) {
        return (name.empty() || e.name == name) && !e.task.State()->Cancelled();
    });
}

void Routines::Stop(const Component& owner, const std::string& name) {
    auto it = S().byOwner.find(&owner);
    if (it == S().byOwner.end()) return;
    std::vector<Entry> stopped;
    auto& list = it->second;
    for (auto e = list.begin(); e != list.end();) {
        // An empty name matches only unnamed routines here, not all of them as in IsRunning.
        if (e->name == name) {
            e->task.Cancel();
            stopped.push_back(std::move(*e));
            e = list.erase(e);
        } else {
            ++e;
        }
    }
    // Released here, after the list is consistent again.
}

void Routines::StopAll(const Component& owner) {
    auto it = S().byOwner.find(&owner);
    if (it == S().byOwner.end()) return;
    // Unlinked first, so the map no longer holds these tasks when they are released on return.
    auto list = std::move(it->second);
    S().byOwner.erase(it);
    for (auto& e : list) e.task.Cancel();
}

void Routines::PauseAll() { S().paused = true; }
void Routines::ResumeAll() { S().paused = false; }
bool Routines::IsPaused() { return S().paused; }

size_t Routines::Count() {
    size_t n = 0;
    for (auto& [owner, list] : S().byOwner) {
        Prune(list);
        n += list.size();
    }
    return n;
}

void Routines::Clear() {
    auto all = std::move(S().byOwner);
    S().byOwner.clear();
    for (auto& [owner, list] : all) {
        for (auto& e : list) e.task.Cancel();
    }
    S().paused = false;
}

}  // namespace Engine
