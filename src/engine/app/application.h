#pragma once
// Application: runs frames in a fixed order — input; fixed steps (FixedUpdate, physics, contact reports);
// Start and Update; posted work, task continuations and routines; tweens; LateUpdate and the camera;
// rendering; then destruction and scene switches. Subsystems plug into the phases they own.
#include <cstdint>
#include <functional>
#include <string>

namespace Engine {

enum class FramePhase { Input, Physics, Tweens, Camera, Render, EndOfFrame };

struct RunLimits {
    int64_t maxFrames = -1;     // stop after this many frames (-1: no limit)
    double maxSeconds = -1;     // stop after this much frame time (-1: no limit)
};

class Application {
public:
    using Handler = std::function<void()>;
    static int AddPhaseHandler(FramePhase phase, Handler handler);
    static void RemovePhaseHandler(int id);

    // Headless runs step a fixed frame time as fast as they can and are reproducible.
    static void SetHeadless(bool headless);
    static bool IsHeadless();
    static void SetHeadlessFrameTime(float seconds);
    static float HeadlessFrameTime();

    // Runs one frame of the given real duration.
    static void Step(float unscaledDelta);
    // Runs frames until Quit or a limit; real time in a window, the fixed frame time headless.
    static int Run(const RunLimits& limits);
    // Runs n headless frames (tests).
    static void StepFrames(int n);

    static void Quit(int exitCode = 0);
    static bool QuitRequested();
    static int ExitCode();

    // Ends the run as failed: it quits with exitCode and keeps the reason for the run's last word (the first
    // reason stays). The frame loop calls it itself when a start-up step fails (STARTUP_FAILURE_EXIT_CODE)
    // and when a scene switch fails on broken content (CONTENT_FAILURE_EXIT_CODE): either leaves nothing to
    // play, and a window would otherwise sit on an empty or half-started scene.
    static void Fail(const std::string& reason, int exitCode);
    // Empty unless the run failed.
    static const std::string& FailureReason();
    static constexpr int STARTUP_FAILURE_EXIT_CODE = 1;
    static constexpr int CONTENT_FAILURE_EXIT_CODE = 2;

    // Ends the run: destroys every scene object and frees every task still waiting (a popup's countdown, a
    // sound waiting for its clip), so nothing outlives the game when the process exits.
    static void Shutdown();
    // Tears everything down between tests: Shutdown, then input, posted work and time.
    static void ResetForTests();

    static constexpr float MAX_DELTA_TIME = 1.0f / 3.0f;
    static constexpr int MAX_FIXED_STEPS_PER_FRAME = 8;
};

}  // namespace Engine
