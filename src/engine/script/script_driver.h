#pragma once
// ScriptDriver: plays a parsed script against the running game. It takes its turn at the start of every
// frame's Input phase (before that frame's input is applied, like a recording's playback), so input a step
// posts reaches the game in that same frame. Steps run one after another; a step that finishes at once lets
// the next one start in the same frame.
//
// The first failed expectation or timed-out goal stops the script: it reports
// "script: line N: expected …, got …", lets go of every key and finger the script holds and, when asked to,
// ends the run with exit code FAILURE_EXIT_CODE. "quit", or reaching the end when asked to quit there, ends
// the run with 0.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/event.h"
#include "engine/script/script_language.h"
#include "engine/script/script_step.h"

namespace Engine {

enum class ScriptOutcome { Idle, Running, Passed, Failed };

struct ScriptDriverOptions {
    // Application::Quit when the last step is done (headless runs without a frame limit need this).
    bool quitWhenFinished = false;
    // Application::Quit(FAILURE_EXIT_CODE) at the first failure.
    bool quitOnFailure = true;
};

class ScriptDriver {
public:
    static constexpr int FAILURE_EXIT_CODE = 1;

    ScriptDriver();
    ~ScriptDriver();
    ScriptDriver(const ScriptDriver&) = delete;
    ScriptDriver& operator=(const ScriptDriver&) = delete;

    // Where "script: …" lines go; standard output by default.
    void SetReporter(std::function<void(const std::string&)> reporter);

    // Starts playing from the next Input phase. The analytics log checked by "expect analytics" is the one
    // the installed analytics service writes; only lines written from now on count.
    void Start(Script script, ScriptDriverOptions options = {});
    // Stops without a verdict, letting go of held input (a stopped script that was running counts as failed
    // only if EndOfRun is called while it still runs).
    void Stop();

    // The run is over (its loop returned). A script still running then fails when a check is left —
    // "expected the script to finish, got the run ending at frame 600 on line 12 (…)" — and passes when only
    // input and waits were left (a recording that outlasts --frames). Returns ExitCode().
    int EndOfRun();

    ScriptOutcome outcome() const { return _outcome; }
    bool IsRunning() const { return _outcome == ScriptOutcome::Running; }
    // 0 unless the script failed.
    int ExitCode() const { return _outcome == ScriptOutcome::Failed ? FAILURE_EXIT_CODE : 0; }
    // The failure as reported ("line 7: expected record coin == 1200, got 1150"), empty otherwise.
    const std::string& failure() const { return _failure; }
    int failedLine() const { return _failedLine; }
    // Number of entries finished, and the line of the one running now (0 when none).
    size_t stepsDone() const { return _next; }
    int currentLine() const;
    const Script& script() const { return _script; }
    ScriptContext& context() { return _context; }

    // Runs the steps due this frame; called from the Input phase (public for tools that drive frames
    // themselves).
    void Advance(int64_t frame);

private:
    void Fail(const ScriptEntry& entry, const std::string& message);
    void Finish();
    void Detach();
    void Report(const std::string& line);

    Script _script;
    ScriptDriverOptions _options;
    ScriptContext _context;
    std::function<void(const std::string&)> _reporter;
    size_t _next = 0;
    bool _stepStarted = false;
    ScriptOutcome _outcome = ScriptOutcome::Idle;
    std::string _failure;
    int _failedLine = 0;
    ListenerId _listener = 0;
};

}  // namespace Engine
