#include "engine/app/application.h"

#include <SDL2/SDL_timer.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>
#include <thread>
#include <vector>

#include "engine/async/main_thread.h"
#include "engine/async/routines.h"
#include "engine/async/scheduler.h"
#include "engine/core/lifecycle.h"
#include "engine/core/time.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tweens.h"
#include "engine/input/input.h"

namespace Engine {

void Time::Reset() {
    _deltaTime = _unscaledDeltaTime = 0;
    _timeScale = 1;
    _time = _unscaledTime = 0;
    _frameCount = 0;
    _inFixedStep = false;
}

namespace {

struct HandlerEntry {
    int id;
    std::shared_ptr<Application::Handler> handler;  // shared: a handler adding another must not move itself
};

constexpr size_t PHASE_COUNT = 6;

struct State {
    std::vector<HandlerEntry> handlers[PHASE_COUNT];  // by phase, in the order added
    int running = 0;                                  // phases being run (they may nest)
    std::vector<int> removeAfterRun;                  // removals asked for while a phase ran
    int nextId = 1;
    bool headless = true;
    float headlessFrameTime = 1.0f / 60.0f;
    double fixedAccumulator = 0;
    bool quit = false;
    int exitCode = 0;
    std::string failure;
};

State& S() {
    static State s;
    return s;
}

// A start-up step that failed leaves a half-started game: the run ends.
void EndRunOnFailedStartup() {
    if (std::string failure = Lifecycle::TakeStartupFailure(); !failure.empty()) {
        Application::Fail("the game could not start: " + failure, Application::STARTUP_FAILURE_EXIT_CODE);
    }
}

void EraseHandler(int id) {
    for (auto& list : S().handlers) {
        std::erase_if(list, [id](const HandlerEntry& e) { return e.id == id; });
    }
}

// Handlers added while the phase runs wait for its next run; handlers removed meanwhile still run this time
// and go once no phase runs (as if the phase had run over a copy of the list, without copying it).
void RunPhase(FramePhase phase) {
    auto& s = S();
    auto& list = s.handlers[static_cast<size_t>(phase)];
    const size_t n = list.size();
    ++s.running;
    for (size_t i = 0; i < n; ++i) {
        std::shared_ptr<Application::Handler> h = list[i].handler;
        (*h)();
    }
    if (--s.running == 0 && !s.removeAfterRun.empty()) {
        for (int id : std::exchange(s.removeAfterRun, {})) EraseHandler(id);
    }
}

}  // namespace

int Application::AddPhaseHandler(FramePhase phase, Handler handler) {
    int id = S().nextId++;
    S().handlers[static_cast<size_t>(phase)].push_back({id, std::make_shared<Handler>(std::move(handler))});
    return id;
}

void Application::RemovePhaseHandler(int id) {
    if (S().running > 0) {
        S().removeAfterRun.push_back(id);
    } else {
        EraseHandler(id);
    }
}

void Application::SetHeadless(bool headless) { S().headless = headless; }
bool Application::IsHeadless() { return S().headless; }
void Application::SetHeadlessFrameTime(float seconds) { S().headlessFrameTime = seconds; }
float Application::HeadlessFrameTime() { return S().headlessFrameTime; }

void Application::Step(float unscaledDelta) {
    auto& s = S();
    unscaledDelta = std::clamp(unscaledDelta, 0.0f, MAX_DELTA_TIME);
    ++Time::_frameCount;
    Time::_unscaledDeltaTime = unscaledDelta;
    Time::_deltaTime = unscaledDelta * Time::_timeScale;
    Time::_unscaledTime += unscaledDelta;
    Time::_time += Time::_deltaTime;
    const float frameDelta = Time::_deltaTime;

    // 1. Input.
    RunPhase(FramePhase::Input);

    // 2. Fixed steps at 50 Hz of scaled time.
    s.fixedAccumulator += frameDelta;
    int steps = 0;
    while (s.fixedAccumulator + 1e-7 >= Time::_fixedDeltaTime && steps < MAX_FIXED_STEPS_PER_FRAME) {
        s.fixedAccumulator -= Time::_fixedDeltaTime;
        ++steps;
        Time::_inFixedStep = true;
        Time::_deltaTime = Time::_fixedDeltaTime;
        Lifecycle::RunFixedUpdate();
        RunPhase(FramePhase::Physics);
        Time::_inFixedStep = false;
    }
    if (steps == MAX_FIXED_STEPS_PER_FRAME) s.fixedAccumulator = 0;  // a long hitch: drop the backlog
    Time::_deltaTime = frameDelta;

    // 3. Start and Update.
    Lifecycle::RunStartAndUpdate();

    // 4. Work posted by other threads, then task continuations and routines.
    MainThread::Drain();
    Scheduler::Update(Time::_deltaTime, Time::_unscaledDeltaTime);

    // 5. Tweens.
    Tweens::Update(Time::_deltaTime, Time::_unscaledDeltaTime);
    RunPhase(FramePhase::Tweens);

    // 6. LateUpdate and the camera.
    Lifecycle::RunLateUpdate();
    RunPhase(FramePhase::Camera);

    // 7. Render.
    RunPhase(FramePhase::Render);

    // 8. End of frame.
    Lifecycle::ProcessDestroyQueue();
    const bool switching = SceneManager::HasPendingLoad();
    SceneManager::ProcessPendingLoad();
    // A new scene starts its fixed steps on a fresh beat, as a scene opened at start-up does: time left over
    // from the scene before would move its first physics step, and so its balls, by part of a frame.
    if (switching) s.fixedAccumulator = 0;
    // Broken content has already taken the old scene down: nothing is left to play.
    if (switching && SceneManager::LastErrorWasContent()) Fail(SceneManager::LastError(), CONTENT_FAILURE_EXIT_CODE);
    EndRunOnFailedStartup();
    RunPhase(FramePhase::EndOfFrame);
}

void Application::StepFrames(int n) {
    for (int i = 0; i < n && !S().quit; ++i) Step(S().headlessFrameTime);
}

int Application::Run(const RunLimits& limits) {
    auto& s = S();
    auto last = std::chrono::steady_clock::now();
    int64_t frames = 0;
    // The first scene was loaded before the loop: its set-up may already have failed.
    EndRunOnFailedStartup();
    while (!s.quit) {
        if (limits.maxFrames >= 0 && frames >= limits.maxFrames) break;
        if (limits.maxSeconds >= 0 && Time::unscaledTime() + 1e-9 >= limits.maxSeconds) break;
        if (s.headless) {
            Step(s.headlessFrameTime);
        } else {
            auto now = std::chrono::steady_clock::now();
            float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            Step(frames == 0 ? 1.0f / 60.0f : dt);
            // Frame pacing towards the target rate; the display's vsync may hold us back further.
            int fps = Time::targetFrameRate();
            if (fps > 0) {
                auto budget = std::chrono::duration<double>(1.0 / fps);
                auto spent = std::chrono::steady_clock::now() - now;
                if (spent < budget) std::this_thread::sleep_for(budget - spent);
            }
        }
        ++frames;
    }
    return s.exitCode;
}

void Application::Quit(int exitCode) {
    S().quit = true;
    if (S().failure.empty()) S().exitCode = exitCode;  // a failed run stays failed
}
bool Application::QuitRequested() { return S().quit; }
int Application::ExitCode() { return S().exitCode; }

void Application::Fail(const std::string& reason, int exitCode) {
    if (!S().failure.empty()) return;
    S().quit = true;
    S().exitCode = exitCode;
    S().failure = reason;
}
const std::string& Application::FailureReason() { return S().failure; }

void Application::Shutdown() {
    SceneManager::Shutdown();
    Tweens::KillAll();
    // Tasks still waiting (a countdown, a sound waiting for its clip) hold their frames until dropped here.
    Scheduler::Clear();
    Routines::Clear();
}

void Application::ResetForTests() {
    Shutdown();
    SceneManager::ResetForTests();  // an unnamed empty scene, as at start-up
    Input::ResetForTests();
    MainThread::Drain();
    RunPhase(FramePhase::EndOfFrame);
    Time::Reset();
    S().fixedAccumulator = 0;
    S().quit = false;
    S().exitCode = 0;
    S().failure.clear();
    Lifecycle::TakeStartupFailure();
}

}  // namespace Engine
