/*
 * Plays script entries one after another from a listener on Input::beforeApply. Start resets the
 * run and adds the listener; Advance then starts or updates the entry at _next until one needs
 * more frames, one fails or none is left. Finish, Fail, Stop and EndOfRun settle the outcome and
 * remove the listener. _stepStarted says whether the entry at _next has begun, which decides
 * between Start and Update and whether an early end must abort it.
 */
#include "engine/script/script_driver.h"

#include <spdlog/spdlog.h>

#include <iostream>

#include "engine/app/application.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/script/script_analytics.h"

namespace Engine {

ScriptDriver::ScriptDriver() {
    _reporter = [](const std::string& line) { std::cout << line << std::endl; };
}

ScriptDriver::~ScriptDriver() { Detach(); }

void ScriptDriver::SetReporter(std::function<void(const std::string&)> reporter) {
    _reporter = std::move(reporter);
    _context.report = [this](const std::string& text) { Report("script: " + text); };
}

void ScriptDriver::Report(const std::string& line) {
    if (_reporter) _reporter(line);
}

void ScriptDriver::Start(Script script, ScriptDriverOptions options) {
    Stop();
    _script = std::move(script);
    _options = options;
    _context = ScriptContext{};
    // The new context has no report callback, so it is set again. It goes through Report, which
    // looks up _reporter at each call.
    _context.report = [this](const std::string& text) { Report("script: " + text); };
    _context.analyticsLog = ScriptAnalytics::CurrentLogPath();
    _context.analyticsStart = ScriptAnalytics::SizeOf(_context.analyticsLog);
    _next = 0;
    _stepStarted = false;
    _failure.clear();
    _failedLine = 0;
    _outcome = ScriptOutcome::Running;
    if (!Input::IsInstalled()) spdlog::warn("Script '{}' waits for input frames, but input is not installed", _script.source);
    _listener = Input::beforeApply().AddListener([this](int64_t frame) { Advance(frame); });
}

void ScriptDriver::Detach() {
    // Zero means no listener, so Detach may be called again after the run has ended, as Stop and
    // the destructor do.
    if (_listener == 0) return;
    Input::beforeApply().RemoveListener(_listener);
    _listener = 0;
}

void ScriptDriver::Stop() {
    // Only a running script is aborted and becomes Idle. A Passed or Failed outcome stays, and
    // ExitCode keeps reporting it.
    if (_outcome == ScriptOutcome::Running) {
        if (_stepStarted && _next < _script.entries.size()) _script.entries[_next].step->Abort(_context);
        _context.ReleaseAll();
        _outcome = ScriptOutcome::Idle;
    }
    _stepStarted = false;
    Detach();
}

int ScriptDriver::currentLine() const {
    if (_outcome != ScriptOutcome::Running || _next >= _script.entries.size()) return 0;
    return _script.entries[_next].line;
}

void ScriptDriver::Advance(int64_t frame) {
    if (_outcome != ScriptOutcome::Running) return;
    _context.SetClock(frame, Time::realtimeSinceStartup());
    auto& entries = _script.entries;
    // If entries 0 and 1 finish at once and entry 2 needs time, one call runs all three and
    // returns with _next at 2 and _stepStarted true; the next frame goes straight to Update on
    // entry 2.
    while (_next < entries.size()) {
        ScriptEntry& entry = entries[_next];
        StepResult result;
        if (_stepStarted) {
            result = entry.step->Update(_context);
        } else {
            _stepStarted = true;
            result = entry.step->Start(_context);
        }
        if (result.running()) return;
        _stepStarted = false;
        if (result.failed()) {
            Fail(entry, result.message);
            return;
        }
        ++_next;
        // A requested quit passes the script even when entries are left, and ends the application
        // whatever quitWhenFinished says.
        if (_context.quitRequested()) {
            Finish();
            Application::Quit(0);
            return;
        }
    }
    Finish();
    if (_options.quitWhenFinished) Application::Quit(0);
}

void ScriptDriver::Fail(const ScriptEntry& entry, const std::string& message) {
    const int line = entry.line;
    // True only when the run ends in the middle of a step, as from EndOfRun. Advance clears the
    // flag first, so a step that failed by itself is not aborted as well.
    if (_stepStarted && _next < _script.entries.size()) _script.entries[_next].step->Abort(_context);
    _stepStarted = false;
    _context.ReleaseAll();
    _outcome = ScriptOutcome::Failed;
    _failedLine = line;
    // Names in the message come from the script and the game: no raw byte of them reaches the terminal.
    _failure = ScriptLine::Printable("line " + std::to_string(line) + (entry.from.empty() ? "" : " of " + entry.from) +
                                     ": " + message);
    Report("script: " + _failure);
    Detach();
    if (_options.quitOnFailure) Application::Quit(FAILURE_EXIT_CODE);
}

void ScriptDriver::Finish() {
    _outcome = ScriptOutcome::Passed;
    Report("script: finished at frame " + std::to_string(_context.frame()));
    Detach();
}

int ScriptDriver::EndOfRun() {
    if (_outcome != ScriptOutcome::Running) return ExitCode();
    auto& entries = _script.entries;
    bool checksLeft = false;
    // Counts from _next, so the unfinished entry is included. With five entries and _next at 3, a
    // check at 1 is already done and does not matter, while one at 4 makes the run fail.
    for (size_t i = _next; i < entries.size(); ++i) checksLeft = checksLeft || entries[i].step->IsCheck();
    const std::string frame = std::to_string(Time::frameCount());
    if (_next >= entries.size()) {
        // Started but never given a frame, and nothing to do: nothing was left unshown.
        Finish();
        return ExitCode();
    }
    const ScriptEntry& current = entries[_next];
    if (checksLeft) {
        bool quit = _options.quitOnFailure;
        _options.quitOnFailure = false;  // the run is over already
        Fail(current, "expected the script to finish, got the run ending at frame " + frame + " on '" +
                               current.text + "'");
        _options.quitOnFailure = quit;
        return ExitCode();
    }
    // Only input and waits remain here, so the step is aborted but the script passes and the exit
    // code is 0.
    if (_stepStarted) current.step->Abort(_context);
    _stepStarted = false;
    _outcome = ScriptOutcome::Passed;
    Report("script: the run ended at frame " + frame + " before line " + std::to_string(current.line) +
           "; only input and waits were left");
    Detach();
    return ExitCode();
}

}  // namespace Engine
