#pragma once
// ScriptStep: one thing a script does, in order: post input, wait, reach a goal or check an expectation.
// The driver gives each step its turn at the start of a frame (before that frame's input is applied), calls
// Start once and then Update once a frame until the step reports Done or Failed; steps that are Done at once
// let the next step start in the same frame, so "press Left" and "tap Space" on consecutive lines reach the
// game in one frame.
//
// ScriptContext is what steps work with: the clock, the input queue, the pointers and keys the script holds,
// the controls table and the run's settings.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input_event.h"
#include "engine/script/script_line.h"

namespace Engine {

class ScriptContext;

struct StepResult {
    enum class State { Running, Done, Failed };
    State state = State::Done;
    // For Failed: what went wrong, written "expected …, got …".
    std::string message;

    static StepResult Running() { return {State::Running, {}}; }
    static StepResult Done() { return {State::Done, {}}; }
    static StepResult Fail(std::string message) { return {State::Failed, std::move(message)}; }
    bool running() const { return state == State::Running; }
    bool failed() const { return state == State::Failed; }
};

class ScriptStep {
public:
    virtual ~ScriptStep() = default;
    // The step's turn has come. By default the same as an Update.
    virtual StepResult Start(ScriptContext& context) { return Update(context); }
    // Once a frame after Start while Running.
    virtual StepResult Update(ScriptContext& context) = 0;
    // The run stopped while this step was Running (a failure elsewhere, the end of the run): let go of what
    // it holds.
    virtual void Abort(ScriptContext& /*context*/) {}
    // Checks something about the game (an expectation or a goal with a time limit). A script cut off by the
    // end of the run before all of these ran has not shown what it set out to show.
    virtual bool IsCheck() const { return false; }
};

// A pointer the script holds down on something: its id and where it went down (window coordinates).
struct HeldPointer {
    int id = 0;
    Vec2 window;
};

class ScriptContext {
public:
    static constexpr double DEFAULT_TIMEOUT_SECONDS = 10;

    // ---- Clock: the frame being started and the frame clock (seconds since the run began) ----
    int64_t frame() const { return _frame; }
    double time() const { return _time; }
    void SetClock(int64_t frame, double time) {
        _frame = frame;
        _time = time;
    }
    // Marks the current frame and time as a step's start, for Elapsed.
    struct Mark {
        int64_t frame = 0;
        double time = 0;
    };
    Mark Now() const { return {_frame, _time}; }
    // Whether `duration` has passed since `since`.
    bool Elapsed(const Mark& since, const ScriptDuration& duration) const;
    // Where "at 2.5s" and "at frame 120" count from: the start of the run, or inside a played script the moment
    // its first step began, so a level's solution keeps its timing when a long run plays it.
    Mark origin() const { return _origins.empty() ? Mark{} : _origins.back(); }
    void BeginPlayed() { _origins.push_back(Now()); }
    void EndPlayed() {
        if (!_origins.empty()) _origins.pop_back();
    }

    // ---- Input ----
    // Queued for this frame's Input phase, marked simulated.
    void Post(InputEvent event);
    // Keys and pointers pressed through these are remembered, so a run that stops early lets go of them.
    void PressKey(Key key);
    void ReleaseKey(Key key);
    // The lowest finger id that neither the script nor a real finger is using; it stays taken until freed.
    int TakePointer();
    void FreePointer(int id);
    void PointerDown(int id, Vec2 window);
    // Lifts a pointer this script put down (at the place it went down) and frees its id.
    void PointerUp(int id);
    // Pointers held on named things (press "LeftButton"), by the name as the script wrote it.
    std::map<std::string, HeldPointer>& heldPointers() { return _heldPointers; }
    const std::set<Key>& heldKeys() const { return _heldKeys; }
    // Releases every key and pointer the script still holds.
    void ReleaseAll();

    // ---- Settings of the run ----
    // The time limit of goals written without "within".
    ScriptDuration defaultTimeout = ScriptDuration::Seconds(DEFAULT_TIMEOUT_SECONDS);
    // The analytics log and where this run's lines start in it (lines before are an earlier run's).
    std::filesystem::path analyticsLog;
    std::uintmax_t analyticsStart = 0;

    // Where "log" lines and failures go (the driver sets it).
    std::function<void(const std::string&)> report;

    // ---- Ending ----
    void RequestQuit() { _quitRequested = true; }
    bool quitRequested() const { return _quitRequested; }

private:
    int64_t _frame = 0;
    double _time = 0;
    std::set<Key> _heldKeys;
    std::set<int> _takenPointers;
    std::map<int, Vec2> _pointersDown;
    std::map<std::string, HeldPointer> _heldPointers;
    bool _quitRequested = false;
    std::vector<Mark> _origins;
};

}  // namespace Engine
