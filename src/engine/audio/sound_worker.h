#pragma once
// SoundWorker: one background thread that makes sounds (synthesis, the disk cache) so that neither start-up
// nor the first play of a sound stalls a frame. Jobs run in the order posted; the thread starts with the
// first job and is joined at exit (the job running then finishes, the rest are dropped).
#include <functional>

namespace Engine {

class SoundWorker {
public:
    static void Post(std::function<void()> job);
    // Blocks until every job posted so far has run (tests, tools).
    static void WaitIdle();
};

}  // namespace Engine
