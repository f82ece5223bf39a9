#pragma once
// Internal: a sequence is a tween whose playhead drives nested tweens and callbacks laid out on its own
// timeline. It owns the nested tweens; its ease, delay and loops apply to the timeline as a whole.
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/tween_core.h"

namespace Engine::TweenDetail {

class SequenceCore final : public TweenCore {
public:
    SequenceCore();

    // Layout; false (with a warning) when the sequence has already started or the tween cannot be nested.
    bool Insert(double at, const std::shared_ptr<TweenCore>& tween);
    bool InsertCallback(double at, std::function<void()> callback);
    bool Append(const std::shared_ptr<TweenCore>& tween) { return Insert(duration, tween); }
    bool Join(const std::shared_ptr<TweenCore>& tween) { return Insert(_lastStart, tween); }
    bool AppendInterval(float seconds);
    bool PrependInterval(float seconds);

    bool HasTarget(const void* key) const override;
    void Begin() override;

protected:
    void Render(int loop, float loopTime, bool silent) override;
    void KillChildren(bool runCallbacks) override;

private:
    struct Item {
        double start;
        std::shared_ptr<TweenCore> tween;  // a nested tween, or else
        std::function<void()> callback;  // a callback at `start`
    };
    bool CanChange() const;
    // Timeline position (0..duration) of the playhead at `loopTime` into cycle `loop`, through the ease.
    double Eased(int loop, double loopTime) const;
    // Move the timeline to `at`, rendering nested tweens and running the callbacks passed going forward.
    void MoveTo(double at, bool silent);
    // Back to the timeline's start without callbacks, for the next Restart cycle.
    void Rewind();

    std::vector<Item> _items;  // sorted by start; insertion order among equal starts
    double _lastStart = 0;     // where the last added item begins (Join puts the next one there)
    double _head = 0;          // last rendered timeline position
    int _headLoop = 0;
    bool _freshCycle = true;   // callbacks exactly at _head still due (start of a forward pass)
};

}  // namespace Engine::TweenDetail
