#pragma once
// Frames of cancelled tasks are destroyed here, between resumptions, never while one of them may be running
// (a routine that stops itself, for example).
#include <memory>

#include "engine/async/task.h"

namespace Engine::detail {

class Graveyard {
public:
    static void Bury(TaskState& state);
    static void Flush();
    static size_t Size();
};

}  // namespace Engine::detail
