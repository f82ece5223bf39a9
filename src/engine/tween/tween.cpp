/*
 * Builds the tween objects behind the public factories. Each factory creates a core, adds it to
 * the TweenManager and returns a handle to it. A handle refers to its tween only weakly, so the
 * core has to be registered before the local shared pointer goes out of scope. Nothing is played
 * here; the caller can still configure the tween through the handle until its first update.
 */
#include "engine/tween/tween.h"

#include "engine/tween/sequence_core.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/value_tween.h"

namespace Engine {
namespace TweenDetail {

template <TweenValue T>
TweenHandle MakeValueTween(std::function<T()> get, std::function<void(T)> set, T value, float duration, bool from) {
    auto tween = std::make_shared<ValueTween<T>>(std::move(get), std::move(set), value, duration,
                                                 from ? ValueMode::From : ValueMode::To);
    TweenManager::Instance().Add(tween);
    return TweenHandle(tween);
}

// The template body lives in this source file, so To and From link only for the types instantiated
// here. The list matches the TweenValue concept; a type added there needs a line here as well.
template TweenHandle MakeValueTween<float>(std::function<float()>, std::function<void(float)>, float, float, bool);
template TweenHandle MakeValueTween<int>(std::function<int()>, std::function<void(int)>, int, float, bool);
template TweenHandle MakeValueTween<Vec2>(std::function<Vec2()>, std::function<void(Vec2)>, Vec2, float, bool);
template TweenHandle MakeValueTween<Vec3>(std::function<Vec3()>, std::function<void(Vec3)>, Vec3, float, bool);
template TweenHandle MakeValueTween<Color>(std::function<Color()>, std::function<void(Color)>, Color, float, bool);

namespace {
template <class T>
TweenHandle MakeRotation(std::function<T()> get, std::function<void(T)> set, T end, float duration, RotateMode mode) {
    auto tween = std::make_shared<ValueTween<T>>(std::move(get), std::move(set), end, duration, ValueMode::To);
    // The mode is set before the tween is registered, so it is in place by the first update.
    tween->SetRotateMode(mode);
    TweenManager::Instance().Add(tween);
    return TweenHandle(tween);
}
}  // namespace

}  // namespace TweenDetail

namespace Tween {

TweenHandle Rotate(std::function<float()> get, std::function<void(float)> set, float endDegrees, float duration,
                   RotateMode mode) {
    return TweenDetail::MakeRotation<float>(std::move(get), std::move(set), endDegrees, duration, mode);
}

TweenHandle Rotate(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 endEuler, float duration,
                   RotateMode mode) {
    return TweenDetail::MakeRotation<Vec3>(std::move(get), std::move(set), endEuler, duration, mode);
}

TweenHandle Punch(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 punch, float duration, int vibrato,
                  float elasticity) {
    auto tween = std::make_shared<TweenDetail::PunchTween>(std::move(get), std::move(set), punch, duration, vibrato,
                                                           elasticity);
    TweenDetail::TweenManager::Instance().Add(tween);
    return TweenHandle(tween);
}

// The new sequence has length 0. If it is still empty and without delay at its first update, it
// completes and is killed there; with a delay it waits, but can no longer be filled because it has
// begun.
SequenceHandle Sequence() {
    auto sequence = std::make_shared<TweenDetail::SequenceCore>();
    TweenDetail::TweenManager::Instance().Add(sequence);
    return SequenceHandle(sequence);
}

}  // namespace Tween
}  // namespace Engine
