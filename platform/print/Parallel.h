#pragma once
// Work of a page spread over threads: scanning, compressing and whitening its pixels. The
// threads are made once a process, when the first page needs them, and wait for the next page's
// work between pages: starting and ending a score of threads three times a page cost more than
// the work they did on a small card.

#include <cstddef>
#include <type_traits>

namespace pm::backend {

// The process's print workers and the thread that hands them work.
class WorkerPool {
public:
    // The pool of this process (a child made by fork gets a pool of its own on first use).
    static WorkerPool& Get();

    // Threads that take part in a job: the workers and the calling thread.
    unsigned Size() const { return mWorkers + 1; }

    // Runs work(slot, i) for i in [0, count), on up to Size() threads, and returns when every
    // call has returned; slot is below Size() and no two calls at the same time share one.
    // The first exception thrown by a call is thrown here once all calls are done. A job handed
    // in while another runs, or from within a job, runs on the calling thread alone.
    template <class Work>
    void Run(std::size_t count, Work&& work)
    {
        using W = std::remove_reference_t<Work>;
        auto call = [](void* context, unsigned slot, std::size_t i) { (*static_cast<W*>(context))(slot, i); };
        RunErased(count, call, const_cast<void*>(static_cast<const void*>(&work)));
    }

private:
    using Call = void (*)(void* context, unsigned slot, std::size_t i);
    WorkerPool();
    void RunErased(std::size_t count, Call call, void* context);
    void Serve(unsigned slot);

    struct State;
    State* mState;
    unsigned mWorkers = 0;
    WorkerPool* mParents = nullptr;  // the pool copied by fork, whose threads are not here
};

// How many threads a job of count items uses: no more than the items, the machine's threads or
// sixteen.
unsigned Threads(std::size_t count);

template <class Work>
inline void ParallelFor(std::size_t count, Work&& work)
{
    WorkerPool::Get().Run(count, work);
}

}  // namespace pm::backend
