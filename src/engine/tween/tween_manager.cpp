/*
 * Moves the top-level tweens forward once per frame and applies bulk kill, pause, play and count
 * requests to them. A new tween waits in _pending until the next Update shifts it to _active,
 * where it is advanced by the scaled or the unscaled delta. The bulk calls walk a Snapshot of both
 * lists and erase nothing themselves; dead and nested tweens leave the lists during Update. The
 * functions in Engine::Tweens forward to the single instance.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/tween/tweens.h"

namespace Engine::TweenDetail {

TweenManager& TweenManager::Instance() {
    static TweenManager manager;
    return manager;
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    if (_updating) {
        spdlog::warn("Tweens::Update called from inside a tween callback; ignored");
        return;
    }
    _updating = true;
    // Clears the flag on every way out, an exception from a callback included; if it stayed set,
    // each later Update would be refused.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{_updating};

    // A tween killed or nested while it waited is not moved, and the clear below lets go of it.
    for (auto& tween : _pending)
        if (!tween->killed && !tween->nested) _active.push_back(std::move(tween));
    _pending.clear();

    double scaled = std::max(0.0f, scaledDelta), unscaled = std::max(0.0f, unscaledDelta);
    // Callbacks only ever add to _pending, so indices into _active stay valid for the whole pass.
    for (size_t i = 0; i < _active.size(); ++i) {
        TweenCore& tween = *_active[i];
        // Tested at its turn, because the callback of an earlier tween in this pass may have
        // killed or nested this one.
        if (tween.killed || tween.nested) continue;
        tween.Advance(tween.ignoreTimeScale ? unscaled : scaled);
    }
    std::erase_if(_active, [](const auto& t) { return t->killed || t->nested; });
}

std::vector<std::shared_ptr<TweenCore>> TweenManager::Snapshot() const {
    std::vector<std::shared_ptr<TweenCore>> all;
    all.reserve(_active.size() + _pending.size());
    for (const auto& t : _active)
        if (!t->killed && !t->nested) all.push_back(t);
    for (const auto& t : _pending)
        if (!t->killed && !t->nested) all.push_back(t);
    return all;
}

template <class Pred>
int TweenManager::KillWhere(Pred pred, bool complete) {
    int count = 0;
    for (const auto& tween : Snapshot()) {
        // The snapshot predates the callbacks run by this loop: a tween that one of them killed is
        // skipped and not counted, and a tween that one of them created is not in the copy, so it
        // survives even KillAll.
        if (tween->killed || tween->nested || !pred(*tween)) continue;
        if (complete) tween->CompleteNow();
        else tween->Kill(true);
        ++count;
    }
    return count;
}

int TweenManager::Kill(const void* key, bool complete) {
    if (!key) return 0;
    return KillWhere([key](const TweenCore& t) { return t.HasTarget(key); }, complete);
}

int TweenManager::KillById(std::string_view id, bool complete) {
    return KillWhere([id](const TweenCore& t) { return t.id == id; }, complete);
}

int TweenManager::KillAll(bool complete) {
    return KillWhere([](const TweenCore&) { return true; }, complete);
}

int TweenManager::PauseAll() {
    int count = 0;
    // Pausing is one flag per tween, so a later PlayAll also resumes tweens that were paused
    // singly before this call.
    for (const auto& t : Snapshot())
        if (!t->paused) { t->paused = true; ++count; }
    return count;
}

int TweenManager::PlayAll() {
    int count = 0;
    for (const auto& t : Snapshot())
        if (t->paused) { t->paused = false; ++count; }
    return count;
}

int TweenManager::Count() const {
    int count = 0;
    for (const auto& t : _active) count += t->Alive() && !t->nested;
    for (const auto& t : _pending) count += t->Alive() && !t->nested;
    return count;
}

}  // namespace Engine::TweenDetail

namespace Engine::Tweens {

using TweenDetail::TweenManager;

void Update(float scaledDelta, float unscaledDelta) { TweenManager::Instance().Update(scaledDelta, unscaledDelta); }
int Kill(const void* key, bool complete) { return TweenManager::Instance().Kill(key, complete); }
int KillById(std::string_view id, bool complete) { return TweenManager::Instance().KillById(id, complete); }
int KillAll(bool complete) { return TweenManager::Instance().KillAll(complete); }
int PauseAll() { return TweenManager::Instance().PauseAll(); }
int PlayAll() { return TweenManager::Instance().PlayAll(); }
int Count() { return TweenManager::Instance().Count(); }

}  // namespace Engine::Tweens
