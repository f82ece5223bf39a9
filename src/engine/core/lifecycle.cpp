#include "engine/core/lifecycle.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <string_view>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/scene/scene.h"

namespace Engine {
namespace {

struct State {
    std::vector<Component*> live;  // awoken components, in wake order; null where destroyed
    size_t holes = 0;
    // Per frame phase (FixedUpdate, Update, LateUpdate): the places in live of the components that may have
    // that hook, in wake order. A component whose base hook ran (it does not override it) drops out at the
    // end of the frame. The same for the components not started yet.
    std::vector<size_t> phases[3];
    bool phaseDirty[3] = {false, false, false};
    std::vector<size_t> unstarted;
    std::vector<std::vector<Component*>> deferred;
    std::vector<std::weak_ptr<GameObject>> destroyObjects;
    std::vector<std::weak_ptr<Component>> destroyComponents;
    std::function<void(Component*)> onDeactivated;
    std::string startupFailure;
};

State& S() {
    static State s;
    return s;
}

// Runs a hook and keeps one faulty component from taking the whole frame down; a start-up step that fails
// to set up is kept for the frame loop, which ends the run.
template <class F>
void Guarded(Component* c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        std::string failure = fmt::format("{}.{} on '{}' failed: {}", c->TypeName(), hook, c->name(), e.what());
        spdlog::error("{}", failure);
        const std::string_view h = hook;
        const bool setUp = h == "Awake" || h == "OnEnable" || h == "Start";
        if (setUp && dynamic_cast<const StartupStep*>(c) && S().startupFailure.empty()) {
            S().startupFailure = std::move(failure);
        }
    }
}

}  // namespace

Lifecycle::DeferScope::DeferScope() : _exceptionsAtStart(std::uncaught_exceptions()) { S().deferred.emplace_back(); }

Lifecycle::DeferScope::~DeferScope() {
    auto& s = S();
    std::vector<Component*> pending = std::move(s.deferred.back());
    s.deferred.pop_back();
    if (std::uncaught_exceptions() > _exceptionsAtStart) {
        for (Component* c : pending) c->_awakePending = false;
        return;
    }
    if (!s.deferred.empty()) {
        // An inner load (a prefab inside a scene): let the outer scope wake everything together.
        auto& outer = s.deferred.back();
        outer.insert(outer.end(), pending.begin(), pending.end());
        return;
    }
    // Keep the components alive while waking: an Awake may destroy others.
    std::vector<std::shared_ptr<Component>> keep;
    keep.reserve(pending.size());
    for (Component* c : pending) keep.push_back(c->shared_from_this());
    for (Component* c : pending) c->_awakePending = false;
    for (Component* c : pending) {
        if (c->_destroyed || !c->_gameObject) continue;
        if (c->_gameObject->activeInHierarchy()) Wake(c);
    }
}

void Lifecycle::DiscardDeferred() {
    auto& s = S();
    if (s.deferred.empty()) return;
    for (Component* c : s.deferred.back()) c->_awakePending = false;
    s.deferred.back().clear();
}

void Lifecycle::Register(Component* c) {
    auto& s = S();
    const size_t at = s.live.size();
    c->_liveIndex = at;  // so leaving costs O(1)
    s.live.push_back(c);
    for (auto& list : s.phases) list.push_back(at);
    s.unstarted.push_back(at);
}

namespace {
constexpr unsigned char PHASE_BITS[3] = {1, 2, 4};  // Component::MISSING_FIXED_UPDATE, _UPDATE, _LATE_UPDATE
}

void Lifecycle::RebuildPhases(bool all) {
    auto& s = S();
    for (int p = 0; p < 3; ++p) {
        if (!all && !s.phaseDirty[p]) continue;
        s.phaseDirty[p] = false;
        auto& list = s.phases[p];
        list.clear();
        for (size_t i = 0; i < s.live.size(); ++i) {
            if (s.live[i] && !(s.live[i]->_missingHooks & PHASE_BITS[p])) list.push_back(i);
        }
    }
    if (!all) return;
    s.unstarted.clear();
    for (size_t i = 0; i < s.live.size(); ++i) {
        if (s.live[i] && !s.live[i]->_started) s.unstarted.push_back(i);
    }
}

void Lifecycle::Unregister(Component* c) {
    auto& s = S();
    const size_t at = c->_liveIndex;
    if (at >= s.live.size() || s.live[at] != c) return;
    s.live[at] = nullptr;
    c->_liveIndex = SIZE_MAX;
    ++s.holes;
}

void Lifecycle::Wake(Component* c) {
    if (!c->_awoken) {
        c->_awoken = true;
        Register(c);
        Guarded(c, "Awake", [&] { c->Awake(); });
    }
    if (!c->_destroyed && c->_enabled && !c->_enableInEffect && c->_gameObject->activeInHierarchy()) {
        c->_enableInEffect = true;
        Guarded(c, "OnEnable", [&] { c->OnEnable(); });
    }
}

void Lifecycle::OnAttached(Component* c) {
    auto& s = S();
    if (!s.deferred.empty()) {
        c->_awakePending = true;
        s.deferred.back().push_back(c);
        return;
    }
    if (c->_gameObject->activeInHierarchy()) Wake(c);
}

void Lifecycle::OnActivated(Component* c) {
    if (c->_awakePending || c->_destroyed) return;
    Wake(c);
}

void Lifecycle::OnDeactivated(Component* c) {
    if (c->_enableInEffect) {
        c->_enableInEffect = false;
        Guarded(c, "OnDisable", [&] { c->OnDisable(); });
    }
    if (S().onDeactivated && !c->_gameObject->activeInHierarchy()) S().onDeactivated(c);
}

void Lifecycle::SetDeactivationListener(std::function<void(Component*)> listener) {
    S().onDeactivated = std::move(listener);
}

template <class F>
void Lifecycle::ForPhase(int phase, F&& f) {
    auto& s = S();
    const auto& list = s.phases[phase];
    const size_t n = list.size();  // components woken during this pass wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        const size_t at = list[i];
        Component* c = s.live[at];
        if (!c || (c->_missingHooks & PHASE_BITS[phase]) || !c->_started || !c->isActiveAndEnabled()) continue;
        f(c);
        // Still alive (a destroyed component has left live) and found without the hook: leave it out.
        if (s.live[at] == c && (c->_missingHooks & PHASE_BITS[phase])) s.phaseDirty[phase] = true;
    }
}

void Lifecycle::RunPendingStarts() {
    auto& s = S();
    if (s.unstarted.empty()) return;
    const size_t n = s.unstarted.size();  // components woken during this pass wait for the next pass
    bool anyStarted = false;
    for (size_t i = 0; i < n; ++i) {
        Component* c = s.live[s.unstarted[i]];
        if (!c || c->_started || !c->isActiveAndEnabled()) continue;
        c->_started = true;
        anyStarted = true;
        Guarded(c, "Start", [&] { c->Start(); });
    }
    if (anyStarted || s.holes) {
        std::erase_if(s.unstarted, [&s](size_t at) { return !s.live[at] || s.live[at]->_started; });
    }
}

void Lifecycle::RunFixedUpdate() {
    RunPendingStarts();
    ForPhase(0, [](Component* c) { Guarded(c, "FixedUpdate", [&] { c->FixedUpdate(); }); });
}

void Lifecycle::RunStartAndUpdate() {
    RunPendingStarts();
    ForPhase(1, [](Component* c) { Guarded(c, "Update", [&] { c->Update(); }); });
}

void Lifecycle::RunLateUpdate() {
    ForPhase(2, [](Component* c) { Guarded(c, "LateUpdate", [&] { c->LateUpdate(); }); });
}

void Lifecycle::RequestDestroy(GameObject* o) {
    if (o->_destroyed || o->_pendingDestroy) return;
    o->_pendingDestroy = true;
    S().destroyObjects.push_back(o->weak_from_this());
}

void Lifecycle::RequestDestroy(Component* c) {
    if (c->_destroyed || c->_pendingDestroy) return;
    c->_pendingDestroy = true;
    S().destroyComponents.push_back(c->weak_from_this());
}

void Lifecycle::ProcessDestroyQueue() {
    auto& s = S();
    // OnDestroy handlers may ask for more destruction; keep going until the queue is empty.
    while (!s.destroyObjects.empty() || !s.destroyComponents.empty()) {
        auto comps = std::move(s.destroyComponents);
        s.destroyComponents.clear();
        for (auto& w : comps) {
            if (auto c = w.lock()) DestroyNow(c.get());
        }
        auto objs = std::move(s.destroyObjects);
        s.destroyObjects.clear();
        for (auto& w : objs) {
            if (auto o = w.lock()) DestroyNow(o.get());
        }
    }
    if (s.holes > 64 && s.holes * 4 > s.live.size()) {
        s.live.erase(std::remove(s.live.begin(), s.live.end(), nullptr), s.live.end());
        s.holes = 0;
        for (size_t i = 0; i < s.live.size(); ++i) s.live[i]->_liveIndex = i;
        RebuildPhases(true);
    } else {
        RebuildPhases(false);
    }
}

void Lifecycle::DestroyNow(Component* c) {
    if (c->_destroyed) return;
    auto keep = c->shared_from_this();
    if (c->_enableInEffect) {
        c->_enableInEffect = false;
        Guarded(c, "OnDisable", [&] { c->OnDisable(); });
    }
    if (S().onDeactivated) S().onDeactivated(c);
    if (c->_awoken) Guarded(c, "OnDestroy", [&] { c->OnDestroy(); });
    c->_destroyed = true;
    if (GameObject* o = c->_gameObject) o->ComponentsChanged();  // lookups skip it from now on
    Unregister(c);
    if (GameObject* o = c->_gameObject) {
        auto& list = o->_components;
        list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }), list.end());
    }
}

void Lifecycle::DestroyNow(GameObject* o) {
    if (o->_destroyed) return;
    auto keep = o->shared_from_this();
    o->_pendingDestroy = true;
    auto kids = o->_children;
    for (auto& child : kids) DestroyNow(child.get());
    auto comps = o->_components;
    for (auto& c : comps) DestroyNow(c.get());
    o->_destroyed = true;
    o->_activeInHierarchy = false;
    GameObject::TreeChanged();
    if (GameObject* p = o->_parent) {
        auto& siblings = p->_children;
        siblings.erase(std::remove_if(siblings.begin(), siblings.end(), [o](auto& s) { return s.get() == o; }),
                       siblings.end());
        o->_parent = nullptr;
    } else if (o->_scene) {
        o->_scene->DetachRoot(o);
    }
}

size_t Lifecycle::LiveComponentCount() { return S().live.size() - S().holes; }

std::string Lifecycle::TakeStartupFailure() { return std::exchange(S().startupFailure, std::string()); }

}  // namespace Engine
