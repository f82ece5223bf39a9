#pragma once
// Internal: the one registry of live top-level tweens behind Engine::Tweens. Main thread only.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/tween/tween_core.h"

namespace Engine::TweenDetail {

class TweenManager {
public:
    static TweenManager& Instance();

    // New tweens wait here until the next Update, so a tween never starts in the frame that made it
    // from inside a tween callback.
    void Add(std::shared_ptr<TweenCore> tween) { _pending.push_back(std::move(tween)); }

    void Update(float scaledDelta, float unscaledDelta);
    int Kill(const void* key, bool complete);
    int KillById(std::string_view id, bool complete);
    int KillAll(bool complete);
    int PauseAll();
    int PlayAll();
    int Count() const;

private:
    template <class Pred>
    int KillWhere(Pred pred, bool complete);
    // Every top-level tween, running or waiting for its first update. A copy: callbacks run from the
    // caller's loop may add tweens.
    std::vector<std::shared_ptr<TweenCore>> Snapshot() const;

    std::vector<std::shared_ptr<TweenCore>> _active;
    std::vector<std::shared_ptr<TweenCore>> _pending;
    bool _updating = false;
};

}  // namespace Engine::TweenDetail
