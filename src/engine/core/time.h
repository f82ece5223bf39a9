#pragma once
// Frame time as game code sees it: scaled time stops while the time scale is 0 (the level's logical pause),
// unscaled time keeps running for popups and real-time effects.
#include <cstdint>

namespace Engine {

class Time {
public:
    static float deltaTime() { return _deltaTime; }
    static float unscaledDeltaTime() { return _unscaledDeltaTime; }
    static float fixedDeltaTime() { return _fixedDeltaTime; }
    static float timeScale() { return _timeScale; }
    static void SetTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }
    // Scaled seconds since start.
    static double time() { return _time; }
    static double unscaledTime() { return _unscaledTime; }
    // Seconds since start on the frame clock; in headless runs this is the sum of the fixed frame steps,
    // so runs are reproducible.
    static double realtimeSinceStartup() { return _unscaledTime; }
    static int64_t frameCount() { return _frameCount; }
    static int targetFrameRate() { return _targetFrameRate; }
    static void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
    static bool inFixedStep() { return _inFixedStep; }

private:
    friend class Application;
    friend class TimeTestAccess;
    static void Reset();

    static inline float _deltaTime = 0;
    static inline float _unscaledDeltaTime = 0;
    static inline float _fixedDeltaTime = 0.02f;
    static inline float _timeScale = 1;
    static inline double _time = 0;
    static inline double _unscaledTime = 0;
    static inline int64_t _frameCount = 0;
    static inline int _targetFrameRate = -1;
    static inline bool _inFixedStep = false;
};

}  // namespace Engine
