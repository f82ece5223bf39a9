// The ads worker's queue of jobs, the same in the desktop build (a worker thread, ad_worker.cpp) and the
// browser build (between frames, ad_worker_browser.cpp): which job is next and whether it is due.
#include <chrono>

#include "engine/services/ads/ad_worker.h"

namespace Engine {

double AdWorker::NowLocked() const {
    if (_pacing != Pacing::RealTime) return _released;
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool AdWorker::AnyDueLocked() const {
    if (_jobs.empty()) return false;
    return _jobs[EarliestLocked()].due <= NowLocked();
}

size_t AdWorker::EarliestLocked() const {
    size_t best = 0;
    for (size_t i = 1; i < _jobs.size(); ++i) {
        const Job& a = _jobs[i];
        const Job& b = _jobs[best];
        if (a.due < b.due || (a.due == b.due && a.sequence < b.sequence)) best = i;
    }
    return best;
}

}  // namespace Engine
