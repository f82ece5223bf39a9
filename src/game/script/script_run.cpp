/*
 * Holds the script driver and the input recorder of the run in one static state. StartScript and
 * StartRecording fill it independently of each other, and Finish reads the verdict and stops both.
 */
#include "game/script/script_run.h"

#include <memory>

#include "engine/input/input_recorder.h"
#include "game/script/game_script_steps.h"

namespace GamePlay {

namespace {

struct RunState {
    std::unique_ptr<Engine::ScriptDriver> driver;
    std::unique_ptr<Engine::InputRecorder> recorder;
};

RunState& S() {
    static RunState s;
    return s;
}

}  // namespace

Engine::ScriptDriver& ScriptRun::driver() {
    // Created on first request. IsScriptRunning and Finish test the pointer instead of calling
    // this, so asking them creates no driver.
    if (!S().driver) S().driver = std::make_unique<Engine::ScriptDriver>();
    return *S().driver;
}

bool ScriptRun::StartScript(const std::string& path, const Options& options, std::string& error) {
    // Controls are bound before reading: the script's control names are checked against them.
    GameScriptSteps::BindDefaultControls();
    Engine::Script script;
    if (!GameScriptSteps::Language().Load(path, script, error)) return false;
    driver().Start(std::move(script), {.quitWhenFinished = options.quitWhenFinished,
                                       .quitOnFailure = options.quitOnFailure});
    return true;
}

bool ScriptRun::StartRecording(const std::string& path, std::string& error) {
    // Kept local until it has started, so a failed start leaves an earlier recorder in place.
    auto recorder = std::make_unique<Engine::InputRecorder>();
    if (!recorder->Start(path)) {
        error = path + ": cannot be written for recording";
        return false;
    }
    S().recorder = std::move(recorder);
    return true;
}

bool ScriptRun::IsScriptRunning() { return S().driver && S().driver->IsRunning(); }

int ScriptRun::Finish() {
    int code = 0;
    if (S().driver) {
        // The driver is kept after Stop, so a second Finish asks it again; the recorder is
        // released.
        code = S().driver->EndOfRun();
        S().driver->Stop();
    }
    if (S().recorder) {
        S().recorder->Stop();
        S().recorder.reset();
    }
    return code;
}

}  // namespace GamePlay
