#pragma once
// Tween: the factories that start tweens of values through a getter and a setter, rotations, punches
// and sequences. Everything starts on the next Tweens::Update and is driven by it.
//   Tween::To([this] { return _alpha; }, [this](float a) { _alpha = a; }, 0.0f, 1.0f).SetEase(Ease::Linear);
#include <concepts>
#include <functional>
#include <type_traits>

#include "engine/core/math.h"
#include "engine/tween/easing.h"
#include "engine/tween/tween_handle.h"
#include "engine/tween/tween_types.h"
#include "engine/tween/tweens.h"

namespace Engine {

// The value types a tween can drive. Integers are interpolated and rounded to the nearest value.
template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, int> || std::same_as<T, Vec2> ||
                     std::same_as<T, Vec3> || std::same_as<T, Color>;

namespace TweenDetail {
// The tweened type is the getter's value type, so To(getFloat, setFloat, 0, 1) tweens a float.
template <class Get>
using GetterValue = std::remove_cvref_t<std::invoke_result_t<Get&>>;

template <TweenValue T>
TweenHandle MakeValueTween(std::function<T()> get, std::function<void(T)> set, T value, float duration, bool from);
}  // namespace TweenDetail

namespace Tween {

// From the current value (read when the delay is over) to `end` over `duration` seconds.
template <class Get, class Set>
    requires TweenValue<TweenDetail::GetterValue<Get>> && std::invocable<Set&, TweenDetail::GetterValue<Get>>
TweenHandle To(Get get, Set set, TweenDetail::GetterValue<Get> end, float duration) {
    using T = TweenDetail::GetterValue<Get>;
    return TweenDetail::MakeValueTween<T>(std::move(get), std::move(set), end, duration, false);
}

// From `start` back to the current value; the value jumps to `start` on the tween's first update.
template <class Get, class Set>
    requires TweenValue<TweenDetail::GetterValue<Get>> && std::invocable<Set&, TweenDetail::GetterValue<Get>>
TweenHandle From(Get get, Set set, TweenDetail::GetterValue<Get> start, float duration) {
    using T = TweenDetail::GetterValue<Get>;
    return TweenDetail::MakeValueTween<T>(std::move(get), std::move(set), start, duration, true);
}

// An angle in degrees, or Euler angles per axis, to `end`. Fast starts from the equivalent angle
// nearest to `end` (so it turns at most 180 degrees) and ends exactly on `end`; FastBeyond360 turns
// through every degree in between.
TweenHandle Rotate(std::function<float()> get, std::function<void(float)> set, float endDegrees, float duration,
                   RotateMode mode = RotateMode::Fast);
TweenHandle Rotate(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 endEuler, float duration,
                   RotateMode mode = RotateMode::Fast);

// Punch a position or scale by `punch` and let it swing back: `vibrato` swings per second,
// `elasticity` 0..1 how far it swings past the start (0: never). Ends exactly at the start value.
TweenHandle Punch(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 punch, float duration,
                  int vibrato = 10, float elasticity = 1.0f);

// An empty sequence; fill it with Append/Join/Insert before the next update.
SequenceHandle Sequence();

}  // namespace Tween
}  // namespace Engine
