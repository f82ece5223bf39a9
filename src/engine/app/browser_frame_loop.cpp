#include "engine/app/browser_frame_loop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cstdio>
#include <utility>

#include "engine/core/time.h"

namespace Engine {

#ifdef __EMSCRIPTEN__
namespace {

struct LoopState {
    RunLimits limits;
    float fixedFrameTime = 0;
    std::function<void(int)> finished;
    double lastMs = 0;
    int64_t frames = 0;
    // What the frames cost once the first scene has settled: the work of each frame (the game's own, up to
    // handing the drawing to the browser) and the time from one frame to the next.
    double workMs = 0;
    double intervalMs = 0;
    int64_t measured = 0;
};

// Frames left out of the averages: loading, the level's opening, sprites and text drawn the first time.
constexpr int64_t SETTLE_FRAMES = 180;

LoopState& L() {
    static LoopState s;
    return s;
}

bool LimitReached(const LoopState& s) {
    if (Application::QuitRequested()) return true;
    if (s.limits.maxFrames >= 0 && s.frames >= s.limits.maxFrames) return true;
    return s.limits.maxSeconds >= 0 && Time::unscaledTime() + 1e-9 >= s.limits.maxSeconds;
}

void Finish() {
    emscripten_cancel_main_loop();
    const LoopState& s = L();
    if (s.measured > 0) {
        std::printf("frame time: %.2f ms of work, %.2f ms from frame to frame (mean of %lld frames after the first %lld)\n",
                    s.workMs / s.measured, s.intervalMs / s.measured, static_cast<long long>(s.measured),
                    static_cast<long long>(SETTLE_FRAMES));
        std::fflush(stdout);
    }
    if (auto finished = std::exchange(L().finished, nullptr)) finished(Application::ExitCode());
}

void Frame() {
    LoopState& s = L();
    if (LimitReached(s)) {
        Finish();
        return;
    }
    const double now = emscripten_get_now();
    float dt = s.fixedFrameTime > 0 ? s.fixedFrameTime
                                    : (s.frames == 0 ? 1.0f / 60.0f : static_cast<float>((now - s.lastMs) / 1000.0));
    const double sinceLast = now - s.lastMs;
    s.lastMs = now;
    Application::Step(dt);
    ++s.frames;
    if (s.frames > SETTLE_FRAMES) {
        s.workMs += emscripten_get_now() - now;
        s.intervalMs += sinceLast;
        ++s.measured;
    }
    if (LimitReached(s)) Finish();
}

}  // namespace

void BrowserFrameLoop::Start(const RunLimits& limits, float fixedFrameTime, std::function<void(int)> finished) {
    LoopState& s = L();
    s.limits = limits;
    s.fixedFrameTime = fixedFrameTime;
    s.finished = std::move(finished);
    s.frames = 0;
    s.workMs = s.intervalMs = 0;
    s.measured = 0;
    // The first scene was loaded before the loop: its set-up may already have failed (a run of no frames
    // makes only that check).
    Application::Run(RunLimits{.maxFrames = 0});
    if (Application::QuitRequested()) {
        if (auto done = std::exchange(s.finished, nullptr)) done(Application::ExitCode());
        return;
    }
    // 0 frames per second: the browser's own rate (requestAnimationFrame); returns at once.
    emscripten_set_main_loop(&Frame, 0, 0);
}

bool BrowserFrameLoop::Available() { return true; }

#else

void BrowserFrameLoop::Start(const RunLimits&, float, std::function<void(int)>) {}
bool BrowserFrameLoop::Available() { return false; }

#endif

}  // namespace Engine
