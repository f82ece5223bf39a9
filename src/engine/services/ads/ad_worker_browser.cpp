// AdWorker in the browser build: a page's WebAssembly runs on one thread, so the jobs run on it, between
// frames, in the same order (due time, then posting) the worker thread keeps. Real-time jobs run once their
// delay has passed on the steady clock (checked every frame); lockstep jobs run only inside Release(now), as
// on the desktop, so a scripted run sees the same events on the same frames. The native build compiles
// ad_worker.cpp instead.
#ifdef __EMSCRIPTEN__
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <map>

#include "engine/app/application.h"
#include "engine/services/ads/ad_worker.h"

namespace Engine {
namespace {

// The workers alive, with the frame handler that runs a real-time worker's jobs (0 for lockstep): a job may
// let go of the last owner of its own worker, which is then no longer here.
std::map<const AdWorker*, int>& LiveWorkers() {
    static std::map<const AdWorker*, int> live;
    return live;
}

}  // namespace

AdWorker::AdWorker(Pacing pacing) : _pacing(pacing) {
    // Each frame lets the real-time jobs that came due run (the desktop's thread would have run them).
    int handler = 0;
    if (_pacing == Pacing::RealTime)
        handler = Application::AddPhaseHandler(FramePhase::Input, [this] { Release(Now()); });
    LiveWorkers()[this] = handler;
}

AdWorker::~AdWorker() {
    _stop = true;
    if (auto it = LiveWorkers().find(this); it != LiveWorkers().end()) {
        if (it->second) Application::RemovePhaseHandler(it->second);
        LiveWorkers().erase(it);
    }
    std::vector<Job> dropped;
    dropped.swap(_jobs);
    // Dropped jobs may own ads; they go last.
    dropped.clear();
}

double AdWorker::Now() const { return NowLocked(); }

void AdWorker::Post(double delaySeconds, std::function<void()> job) {
    if (_stop) return;
    _jobs.push_back({NowLocked() + std::max(0.0, delaySeconds), _nextSequence++, std::move(job)});
}

void AdWorker::Release(double now) {
    // A job that releases its own worker has nothing to wait for: the jobs run here, one at a time.
    if (_running) return;
    if (_pacing == Pacing::Lockstep) _released = std::max(_released, now);
    _running = true;
    while (!_stop && AnyDueLocked()) {
        const size_t next = EarliestLocked();
        Job job = std::move(_jobs[next]);
        _jobs.erase(_jobs.begin() + static_cast<std::ptrdiff_t>(next));
        try {
            job.work();
        } catch (const std::exception& e) {
            spdlog::error("ads: a background job failed: {}", e.what());
        } catch (...) {
            spdlog::error("ads: a background job failed");
        }
        // A job may have let go of the last owner of this worker: it is gone then, and so are its jobs.
        if (!LiveWorkers().count(this)) return;
    }
    _running = false;
}

size_t AdWorker::PendingCount() const { return _jobs.size(); }

void AdWorker::Loop() {}

}  // namespace Engine
#endif
