/*
 * Runs delayed jobs on a worker thread and checks that another thread can decide when they happen.
 * In lockstep a job waits until Release moves the clock to its due time, and Release returns after
 * the due jobs have finished, so results can be read straight away. The later tests cover
 * real-time pacing, jobs dropped at the end and jobs that throw. The last two raise an SdkEvent
 * while its listeners change, as happens when events come from a worker.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/ads/ad_worker.h"
#include "engine/services/ads/sdk_event.h"

using Engine::AdWorker;

namespace {

// What the jobs saw, written on the worker and read after Release (which waits for them).
struct Journal {
    std::mutex mutex;
    std::vector<std::string> entries;
    std::vector<std::thread::id> threads;
    // Both lists grow under one lock, so the entry and the thread at the same index belong
    // together.
    void Add(std::string entry) {
        std::lock_guard lock(mutex);
        entries.push_back(std::move(entry));
        threads.push_back(std::this_thread::get_id());
    }
    // Returns a copy, so the caller can compare it without holding the lock.
    std::vector<std::string> Entries() {
        std::lock_guard lock(mutex);
        return entries;
    }
};

TEST(AdWorker, LockstepRunsJobsOnItsThreadInDueOrderOnlyOnceReleased) {
    Journal journal;
    AdWorker worker(AdWorker::Pacing::Lockstep);
    // Sets the clock first, because delays count from it: the jobs below fall due at 10.5, 10.0,
    // 10.0 and 10.2.
    worker.Release(10.0);
    worker.Post(0.5, [&] { journal.Add("late"); });
    worker.Post(0.0, [&] { journal.Add("first"); });
    worker.Post(0.0, [&] { journal.Add("second"); });
    worker.Post(0.2, [&] { journal.Add("soon"); });

    EXPECT_TRUE(journal.Entries().empty());  // nothing runs before the frame loop lets it
    worker.Release(10.2);
    // Sorted by due time and not by posting, and the two jobs due at 10.0 keep the order they were
    // posted in.
    EXPECT_EQ(journal.Entries(), (std::vector<std::string>{"first", "second", "soon"}));
    worker.Release(10.4);
    EXPECT_EQ(journal.Entries().size(), 3u);
    worker.Release(10.5);
    EXPECT_EQ(journal.Entries(), (std::vector<std::string>{"first", "second", "soon", "late"}));
    // The list is read without the lock here, which works because the last Release has returned
    // and no job is left to write.
    for (std::thread::id id : journal.threads) {
        EXPECT_EQ(id, worker.ThreadId());
        EXPECT_NE(id, std::this_thread::get_id());
    }
}

// The inner job is posted from the worker thread while the outer one runs, so posting must be
// possible then. Its delay of 0 makes it due at once, and the same Release has to wait for it too.
TEST(AdWorker, ReleaseWaitsForJobsPostedByDueJobs) {
    Journal journal;
    AdWorker worker(AdWorker::Pacing::Lockstep);
    worker.Post(0, [&] {
        journal.Add("outer");
        worker.Post(0, [&] { journal.Add("inner"); });
    });
    worker.Release(0);
    EXPECT_EQ(journal.Entries(), (std::vector<std::string>{"outer", "inner"}));
}

TEST(AdWorker, ClockNeverGoesBack) {
    AdWorker worker(AdWorker::Pacing::Lockstep);
    worker.Release(5.0);
    // An earlier time is ignored and the clock stays at 5; going back would move the due times of
    // jobs posted later.
    worker.Release(1.0);
    EXPECT_DOUBLE_EQ(worker.Now(), 5.0);
}

TEST(AdWorker, RealTimeRunsJobsThatAreDue) {
    Journal journal;
    AdWorker worker(AdWorker::Pacing::RealTime);
    worker.Post(0, [&] { journal.Add("now"); });
    worker.Release(0);
    EXPECT_EQ(journal.Entries(), (std::vector<std::string>{"now"}));
}

TEST(AdWorker, StoppingDropsJobsNotYetDueWithoutRunningThem) {
    Journal journal;
    auto held = std::make_shared<int>(0);
    {
        AdWorker worker(AdWorker::Pacing::Lockstep);
        // The job holds its own copy of the pointer, which makes the use count a way to see
        // whether the job was destroyed.
        worker.Post(1.0, [&journal, held] { journal.Add("never"); });
        EXPECT_EQ(worker.PendingCount(), 1u);
    }
    EXPECT_TRUE(journal.Entries().empty());
    EXPECT_EQ(held.use_count(), 1);  // the dropped job let go of what it held
}

TEST(AdWorker, AFailingJobDoesNotStopTheWorker) {
    Journal journal;
    AdWorker worker(AdWorker::Pacing::Lockstep);
    // An exception leaving a thread ends the whole program, so the worker must catch it and go on
    // to the next job.
    worker.Post(0, [] { throw std::runtime_error("boom"); });
    worker.Post(0, [&] { journal.Add("after"); });
    worker.Release(0);
    EXPECT_EQ(journal.Entries(), (std::vector<std::string>{"after"}));
}

TEST(SdkEvent, ListenersCanComeAndGoWhileAnotherThreadRaisesIt) {
    constexpr int RAISES = 2000;
    Engine::SdkEvent<int> event;
    std::atomic<int> calls{0};
    // Each raise passes 1, so the sum equals the number of raises heard. It is atomic because the
    // raising thread adds to it.
    event.AddListener([&](int v) { calls += v; });
    std::thread raiser([&] {
        for (int i = 0; i < RAISES; ++i) event.Invoke(1);
    });
    // Adds and removes a listener over and over while the other thread goes through the same list.
    for (int i = 0; i < RAISES; ++i) {
        const int id = event.AddListener([](int) {});
        event.RemoveListener(id);
    }
    raiser.join();
    EXPECT_EQ(calls.load(), RAISES);  // the listener that stayed heard every raise
    EXPECT_EQ(event.ListenerCount(), 1u);
}

TEST(SdkEvent, RemovedListenerIsNotCalledByLaterRaises) {
    Engine::SdkEvent<> event;
    int a = 0, b = 0;
    const int idA = event.AddListener([&] { ++a; });
    event.AddListener([&] { ++b; });
    event.Invoke();
    event.RemoveListener(idA);
    event.Invoke();
    // The first raise reaches both listeners and the second just the one that stayed, hence 1 and
    // 2.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
}

}  // namespace
