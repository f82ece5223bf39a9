#include "engine/services/ads/ad_worker.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <exception>

namespace Engine {
namespace {

std::chrono::steady_clock::time_point SteadyPoint(double seconds) {
    return std::chrono::steady_clock::time_point(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds)));
}

}  // namespace

AdWorker::AdWorker(Pacing pacing) : _pacing(pacing), _thread([this] { Loop(); }) {}

AdWorker::~AdWorker() {
    std::vector<Job> dropped;
    {
        std::lock_guard lock(_mutex);
        _stop = true;
        dropped.swap(_jobs);
    }
    _wake.notify_all();
    _idle.notify_all();
    if (_thread.joinable()) {
        // A job that let go of the last owner of its own worker cannot wait for itself.
        if (std::this_thread::get_id() == _thread.get_id()) {
            _thread.detach();
        } else {
            _thread.join();
        }
    }
    // Dropped jobs may own ads; they go after the thread is gone.
    dropped.clear();
}

double AdWorker::Now() const {
    std::lock_guard lock(_mutex);
    return NowLocked();
}

void AdWorker::Post(double delaySeconds, std::function<void()> job) {
    {
        std::lock_guard lock(_mutex);
        if (_stop) return;
        _jobs.push_back({NowLocked() + std::max(0.0, delaySeconds), _nextSequence++, std::move(job)});
    }
    _wake.notify_all();
}

void AdWorker::Release(double now) {
    std::unique_lock lock(_mutex);
    if (_pacing == Pacing::Lockstep) {
        _released = std::max(_released, now);
        // The worker is woken only when a job is due: most frames have none, and waking a thread for
        // nothing costs more than the rest of an idle frame.
        if (!_running && !AnyDueLocked()) return;
        _releasing = true;
        _wake.notify_all();
    }
    _idle.wait(lock, [this] { return _stop || (!_running && !AnyDueLocked()); });
    _releasing = false;
}

size_t AdWorker::PendingCount() const {
    std::lock_guard lock(_mutex);
    return _jobs.size();
}

void AdWorker::Loop() {
    std::unique_lock lock(_mutex);
    while (!_stop) {
        // Lockstep jobs run only while the frame loop waits in Release, never alongside the frame itself,
        // even one that was due the moment it was posted.
        if (_jobs.empty() || (_pacing == Pacing::Lockstep && !_releasing)) {
            _wake.wait(lock);
            continue;
        }
        const size_t next = EarliestLocked();
        if (_jobs[next].due > NowLocked()) {
            if (_pacing == Pacing::RealTime) {
                _wake.wait_until(lock, SteadyPoint(_jobs[next].due));
            } else {
                _wake.wait(lock);
            }
            continue;
        }
        Job job = std::move(_jobs[next]);
        _jobs.erase(_jobs.begin() + static_cast<std::ptrdiff_t>(next));
        _running = true;
        lock.unlock();
        try {
            job.work();
        } catch (const std::exception& e) {
            spdlog::error("ads: a background job failed: {}", e.what());
        } catch (...) {
            spdlog::error("ads: a background job failed");
        }
        job.work = nullptr;  // whatever the job held goes here, on the worker, outside the lock
        lock.lock();
        _running = false;
        _idle.notify_all();
    }
}

}  // namespace Engine
