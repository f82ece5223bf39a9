#pragma once
// ScriptRun: the game's --script and --record, for main. StartScript reads a script with every step the
// game knows (the generic ones and GameScriptSteps) and plays it from the first frame; StartRecording writes
// the player's input as a script that StartScript plays back. After the run loop returns, Finish gives the
// script's verdict as an exit code and says why a script cut short by the end of the run failed.
#include <string>

#include "engine/script/script_driver.h"

namespace GamePlay {

class ScriptRun {
public:
    struct Options {
        // End the run when the script is done (a headless run without --frames/--seconds would never end).
        bool quitWhenFinished = false;
        // End the run, with exit code Engine::ScriptDriver::FAILURE_EXIT_CODE, at the first failure.
        bool quitOnFailure = true;
    };

    // Reads and starts the script. False with error set ("moves.txt:4: unknown key or control 'Lft' …")
    // when it cannot be read; nothing is started then.
    static bool StartScript(const std::string& path, const Options& options, std::string& error);
    // Records real input (not scripted) to path. False with error set when the file cannot be written.
    static bool StartRecording(const std::string& path, std::string& error);
    // 0 when there was no script or it passed, FAILURE_EXIT_CODE when it failed (also when the run ended
    // while checks were left). Stops the script and the recording (flushing it). Safe to call more than once.
    static int Finish();

    static bool IsScriptRunning();
    static Engine::ScriptDriver& driver();
};

}  // namespace GamePlay
