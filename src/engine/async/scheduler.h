#pragma once
// The frame loop's side of tasks: resumes the delays, next-frame waits and conditions that are due.
#include <cstddef>

namespace Engine {

class Scheduler {
public:
    // Called once per frame after Update with this frame's scaled and unscaled delta.
    static void Update(float scaledDelta, float unscaledDelta);
    static size_t PendingCount();
    // Drops every waiting task (end of run, tests).
    static void Clear();
};

}  // namespace Engine
