#include "platform/print/Parallel.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace pm::backend {

namespace {

constexpr unsigned kMostThreads = 16;

// Set on the pool's own threads: work they hand in runs where it is.
thread_local bool tWorker = false;

}  // namespace

struct WorkerPool::State {
    std::mutex jobs;  // held by the thread whose job runs
    std::mutex m;
    std::condition_variable wake, done;
    unsigned long generation = 0;  // one more for every job handed to the workers
    unsigned helpers = 0;          // workers taking part in the current job
    unsigned busy = 0;             // of them, those not yet done
    Call call = nullptr;
    void* context = nullptr;
    std::size_t count = 0;
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::vector<std::thread> threads;
};

WorkerPool& WorkerPool::Get()
{
    // Threads do not survive fork: a child makes its own pool and leaves the parent's copy be.
    // The pools are never destroyed, so no worker waits on a condition that is gone at exit.
    static std::mutex sGuard;
    static WorkerPool* sPool = nullptr;
    static pid_t sOwner = 0;
    std::lock_guard lock(sGuard);
    const pid_t self = getpid();
    if (sPool == nullptr || sOwner != self) {
        WorkerPool* const parents = sPool;
        sPool = new WorkerPool;
        sPool->mParents = parents;  // still reachable, for leak checkers
        sOwner = self;
    }
    return *sPool;
}

WorkerPool::WorkerPool() : mState(new State)
{
    const unsigned hw = std::max(1u, std::thread::hardware_concurrency());
    const unsigned wanted = std::min(hw, kMostThreads) - 1;
    mState->threads.reserve(wanted);
    for (unsigned t = 1; t <= wanted; ++t) {
        try {
            mState->threads.emplace_back([this, t] { Serve(t); });
        } catch (const std::system_error&) {
            break;  // no more threads: fewer do the work
        }
        mWorkers = t;
    }
    for (std::thread& t : mState->threads) t.detach();
}

unsigned Threads(std::size_t count)
{
    return static_cast<unsigned>(std::min<std::size_t>(count, WorkerPool::Get().Size()));
}

namespace {

void Drain(std::atomic<std::size_t>& next, std::size_t count, void (*call)(void*, unsigned, std::size_t),
           void* context, unsigned slot, std::exception_ptr& failure, std::mutex& m)
{
    try {
        for (std::size_t i; (i = next.fetch_add(1)) < count;) call(context, slot, i);
    } catch (...) {
        next.store(count);  // the rest is not worth doing
        std::lock_guard lock(m);
        if (!failure) failure = std::current_exception();
    }
}

}  // namespace

void WorkerPool::RunErased(std::size_t count, Call call, void* context)
{
    if (count == 0) return;
    State& s = *mState;
    std::unique_lock job(s.jobs, std::defer_lock);
    if (count == 1 || mWorkers == 0 || tWorker || !job.try_lock()) {
        for (std::size_t i = 0; i < count; ++i) call(context, 0, i);
        return;
    }
    {
        std::lock_guard lock(s.m);
        s.call = call;
        s.context = context;
        s.count = count;
        s.next.store(0);
        s.failure = nullptr;
        s.helpers = static_cast<unsigned>(std::min<std::size_t>(mWorkers, count - 1));
        s.busy = s.helpers;
        ++s.generation;
    }
    s.wake.notify_all();
    Drain(s.next, count, call, context, 0, s.failure, s.m);
    std::exception_ptr failure;
    {
        std::unique_lock lock(s.m);
        s.done.wait(lock, [&] { return s.busy == 0; });
        failure = s.failure;
        s.failure = nullptr;
        s.call = nullptr;
        s.context = nullptr;
    }
    if (failure) std::rethrow_exception(failure);
}

void WorkerPool::Serve(unsigned slot)
{
    tWorker = true;
    State& s = *mState;
    unsigned long seen = 0;
    std::unique_lock lock(s.m);
    for (;;) {
        s.wake.wait(lock, [&] { return s.generation != seen; });
        seen = s.generation;
        if (slot > s.helpers) continue;  // a job of few items
        const Call call = s.call;
        void* const context = s.context;
        const std::size_t count = s.count;
        lock.unlock();
        Drain(s.next, count, call, context, slot, s.failure, s.m);
        lock.lock();
        if (--s.busy == 0) s.done.notify_one();
    }
}

}  // namespace pm::backend
