#pragma once
// Timed routines: tasks that belong to a component's active state. They stop when the component's object
// is hidden or destroyed, can be looked up by owner and name ("is a countdown already running?"), and can
// all be paused and resumed together for the level's logical pause.
#include <string>

#include "engine/async/task.h"

namespace Engine {

class Component;

class Routines {
public:
    // Starts (or adopts an already started) task as a routine of owner. A routine is not started for an
    // owner that is not active and enabled in the scene.
    static void Start(Component& owner, Task task, const std::string& name = "");
    // True while owner has a running routine of that name (any routine when name is empty).
    static bool IsRunning(const Component& owner, const std::string& name = "");
    static void Stop(const Component& owner, const std::string& name);
    static void StopAll(const Component& owner);

    // While paused, routines' delays do not advance and nothing in them is resumed.
    static void PauseAll();
    static void ResumeAll();
    static bool IsPaused();

    static size_t Count();
    static void Clear();
};

}  // namespace Engine
