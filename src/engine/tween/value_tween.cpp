/*
 * Computes the value of a tween at a given cycle and time and writes it through the setter. A
 * value tween fixes its start and change once, in Capture, and each Render derives the value from
 * those two alone, so rounding errors do not build up from frame to frame. A punch tween works the
 * same way from a stored rest position, adding a damped wave along its vector.
 */
#include "engine/tween/value_tween.h"

#include <algorithm>
#include <cmath>

namespace Engine::TweenDetail {
namespace {

// Arithmetic the interpolation needs, for every representation type.
inline float Add(float a, float b) { return a + b; }
inline float Sub(float a, float b) { return a - b; }
inline float Scale(float a, float s) { return a * s; }
inline Vec2 Add(Vec2 a, Vec2 b) { return a + b; }
inline Vec2 Sub(Vec2 a, Vec2 b) { return a - b; }
inline Vec2 Scale(Vec2 a, float s) { return a * s; }
inline Vec3 Add(Vec3 a, Vec3 b) { return a + b; }
inline Vec3 Sub(Vec3 a, Vec3 b) { return a - b; }
inline Vec3 Scale(Vec3 a, float s) { return a * s; }
inline Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
inline Color Sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
inline Color Scale(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }

template <class T, class Rep>
Rep ToRep(T v) { return static_cast<Rep>(v); }
template <class T, class Rep>
T FromRep(Rep v) {
    // Halves round away from zero: 2.5 is written as 3 and -2.5 as -3.
    if constexpr (std::is_same_v<T, int>) return static_cast<int>(std::lround(v));
    else return v;
}

// Wrap a difference of angles into [-180, 180).
float WrapDegrees(float d) {
    // A difference of 350 becomes fmod(530, 360) = 170, then -10. For -190 the remainder is -10,
    // since fmod keeps the sign, so 360 is added and the result is 170. Exactly 180 gives -180.
    d = std::fmod(d + 180.0f, 360.0f);
    if (d < 0) d += 360.0f;
    return d - 180.0f;
}
// Shifts the start by whole turns and leaves the end as requested. From 350 to 10 the difference
// 340 wraps to -20, so the tween runs from -10 to 10.
float ShortestStart(float start, float end) { return end + WrapDegrees(start - end); }
Vec3 ShortestStart(Vec3 start, Vec3 end) {
    return {ShortestStart(start.x, end.x), ShortestStart(start.y, end.y), ShortestStart(start.z, end.z)};
}

}  // namespace

template <class T>
ValueTween<T>::ValueTween(std::function<T()> get, std::function<void(T)> set, T target, float seconds, ValueMode mode)
    : _get(std::move(get)), _set(std::move(set)), _target(target), _mode(mode) {
    duration = std::max(0.0f, seconds);
}

template <class T>
void ValueTween<T>::Capture() {
    // A From tween has already captured in Begin and written its start value. Reading the getter
    // again in Startup would take that start value for the end, and nothing would move.
    if (_captured) return;
    _captured = true;
    Rep current = _get ? ToRep<T, Rep>(_get()) : Rep{};
    Rep target = ToRep<T, Rep>(_target);
    Rep start, end;
    if (_mode == ValueMode::To) {
        start = current;
        end = relative ? Add(current, target) : target;
    } else {
        // With a current value of 5 and a relative target of 2, a From tween runs from 7 back to
        // 5.
        start = relative ? Add(current, target) : target;
        end = current;
    }
    if constexpr (std::is_same_v<T, float> || std::is_same_v<T, Vec3>) {
        if (_isRotation && _rotateMode == RotateMode::Fast) start = ShortestStart(start, end);
    }
    _start = start;
    _change = Sub(end, start);
}

template <class T>
void ValueTween<T>::Begin() {
    // A From tween jumps to its start value at once, so the object does not show its end value first.
    if (_mode == ValueMode::From) {
        Capture();
        if (_set) _set(FromRep<T, Rep>(_start));
    }
}

template <class T>
void ValueTween<T>::Startup() {
    Capture();
}

template <class T>
void ValueTween<T>::Render(int loop, float loopTime, bool) {
    // A tween of zero length goes straight to full progress, which also avoids dividing by zero.
    float u = duration > 0 ? loopTime / duration : 1.0f;
    // Odd cycles mirror the progress before easing, so the way back retraces the same curve in
    // reverse.
    if (loopType == LoopType::Yoyo && (loop & 1)) u = 1.0f - u;
    float eased = Easing::Evaluate(ease, u, easeParams);
    // Whole finished cycles are added to the eased part: start 0, change 10, loop 2 and eased 0.5
    // give 25.
    float cycles = loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
    Rep value = Add(_start, Scale(_change, cycles + eased));
    if (_set) _set(FromRep<T, Rep>(value));
}

// These match the extern template lines in the header. Another value type needs both, and
// overloads of Add, Sub and Scale.
template class ValueTween<float>;
template class ValueTween<int>;
template class ValueTween<Vec2>;
template class ValueTween<Vec3>;
template class ValueTween<Color>;

PunchTween::PunchTween(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 punch, float seconds,
                       int vibrato, float elasticity)
    : _get(std::move(get)), _set(std::move(set)), _punch(punch), _elasticity(std::clamp(elasticity, 0.0f, 1.0f)) {
    duration = std::max(0.0f, seconds);
    // `vibrato` is swings per second; at least one swing out and back.
    _swings = std::max(1, static_cast<int>(std::lround(std::max(0, vibrato) * duration)));
}

// Each swing is half a sine wave, so odd swings go out and even ones come back. With 5 swings and
// elasticity 0.5, u = 0.1 gives 1 * 0.9 = 0.9 and u = 0.3 gives -0.5 * 0.7 = -0.35.
float PunchTween::Shape(float u, int swings, float elasticity) {
    u = std::clamp(u, 0.0f, 1.0f);
    float wave = std::sin(u * 3.14159265358979323846f * static_cast<float>(swings));
    if (wave < 0) wave *= elasticity;
    return wave * (1.0f - u);
}

void PunchTween::Startup() {
    // Read once, so every Render offsets the same rest position and not the value it wrote last.
    _start = _get ? _get() : Vec3{};
}

void PunchTween::Render(int loop, float loopTime, bool) {
    float u = duration > 0 ? loopTime / duration : 1.0f;
    if (loopType == LoopType::Yoyo && (loop & 1)) u = 1.0f - u;
    float eased = Easing::Evaluate(ease, u, easeParams);
    // Pin the end: the punch always comes to rest exactly where it started.
    float offset = eased >= 1.0f ? 0.0f : Shape(eased, _swings, _elasticity);
    if (_set) _set(_start + _punch * offset);
}

}  // namespace Engine::TweenDetail
