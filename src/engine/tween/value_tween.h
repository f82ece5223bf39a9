#pragma once
// Internal: tweens that drive one value through a getter and a setter (floats, integers, vectors,
// colours, angles) and the punch tween that shakes a Vec3 around its start value.
#include <functional>
#include <type_traits>

#include "engine/core/math.h"
#include "engine/tween/tween_core.h"

namespace Engine::TweenDetail {

enum class ValueMode { To, From };

template <class T>
class ValueTween final : public TweenCore {
public:
    ValueTween(std::function<T()> get, std::function<void(T)> set, T target, float seconds, ValueMode mode);
    // Angles (float degrees or Euler Vec3): Fast takes the shortest way round.
    void SetRotateMode(RotateMode mode) { _rotateMode = mode; _isRotation = true; }

    void Begin() override;

protected:
    void Startup() override;
    void Render(int loop, float loopTime, bool silent) override;

private:
    // Integers are interpolated as floats and rounded when written.
    using Rep = std::conditional_t<std::is_same_v<T, int>, float, T>;
    void Capture();

    std::function<T()> _get;
    std::function<void(T)> _set;
    T _target;
    ValueMode _mode;
    bool _isRotation = false;
    RotateMode _rotateMode = RotateMode::Fast;
    bool _captured = false;
    Rep _start{};
    Rep _change{};
};

// Damped oscillation around the start value: out along the punch vector, back past the start by
// `elasticity` of that, smaller each swing, and exactly at the start value when it ends.
class PunchTween final : public TweenCore {
public:
    PunchTween(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 punch, float seconds, int vibrato,
               float elasticity);
    // Offset from the start, as a fraction of the punch vector, at eased progress u (0..1).
    static float Shape(float u, int swings, float elasticity);

protected:
    void Startup() override;
    void Render(int loop, float loopTime, bool silent) override;

private:
    std::function<Vec3()> _get;
    std::function<void(Vec3)> _set;
    Vec3 _punch;
    int _swings;
    float _elasticity;
    Vec3 _start{};
};

extern template class ValueTween<float>;
extern template class ValueTween<int>;
extern template class ValueTween<Vec2>;
extern template class ValueTween<Vec3>;
extern template class ValueTween<Color>;

}  // namespace Engine::TweenDetail
