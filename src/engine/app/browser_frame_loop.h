#pragma once
// BrowserFrameLoop: the frame loop of the browser build. A page may not loop on its own thread, so the
// browser calls each frame (at its display's rate) and the run ends with a callback instead of a return.
// The native build runs Application::Run instead; there this loop is never started.
#include <functional>

#include "engine/app/application.h"

namespace Engine {

class BrowserFrameLoop {
public:
    // Starts the frames and returns at once. A frame lasts the real time since the one before, or exactly
    // fixedFrameTime when that is above zero (a scripted run, reproducible like a headless one). Once the
    // game quits or a limit is reached, the loop stops and `finished` gets the exit code.
    static void Start(const RunLimits& limits, float fixedFrameTime, std::function<void(int exitCode)> finished);
    // Whether the browser build is the one running (false in the native build).
    static bool Available();
};

}  // namespace Engine
