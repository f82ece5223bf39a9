#pragma once
// AdWorker: the ads SDK's own thread. Jobs are queued with a delay and run one at a time, in order of due
// time (then of posting), on that thread only.
//
// Real-time pacing (a window) runs a job once its delay has passed on the steady clock. Lockstep pacing
// (headless runs and tests) counts delays on a clock the frame loop moves, and jobs run only inside
// Release(now), which lets every job due by `now` run and waits until they have: a headless run sees the
// same events on the same frames every time, while the work still happens on the worker thread.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine {

class AdWorker {
public:
    enum class Pacing { RealTime, Lockstep };

    explicit AdWorker(Pacing pacing);
    // Drops the jobs not yet run and joins the thread.
    ~AdWorker();
    AdWorker(const AdWorker&) = delete;
    AdWorker& operator=(const AdWorker&) = delete;

    Pacing pacing() const { return _pacing; }
    std::thread::id ThreadId() const { return _thread.get_id(); }

    // The worker's clock in seconds: the steady clock, or in lockstep the time last released.
    double Now() const;
    // Queues a job to run `delaySeconds` from Now(). Any thread.
    void Post(double delaySeconds, std::function<void()> job);
    // Lockstep: moves the clock to `now` (it never goes back), then returns once every job due by then,
    // including jobs those jobs posted, has run. Real time: waits for the jobs already due. Not from the
    // worker thread.
    void Release(double now);
    size_t PendingCount() const;

private:
    struct Job {
        double due;
        uint64_t sequence;
        std::function<void()> work;
    };

    void Loop();
    double NowLocked() const;
    bool AnyDueLocked() const;
    size_t EarliestLocked() const;

    const Pacing _pacing;
    mutable std::mutex _mutex;
    std::condition_variable _wake;  // new jobs, time released, stop
    std::condition_variable _idle;  // a job finished
    std::vector<Job> _jobs;
    uint64_t _nextSequence = 0;
    double _released = 0;
    bool _releasing = false;  // lockstep: the frame loop is waiting in Release
    bool _running = false;
    bool _stop = false;
    std::thread _thread;  // last: starts once everything above exists
};

}  // namespace Engine
