// The print workers: made once a process, every item of a job done exactly once with slots that
// no two threads share at once, failures handed back to the caller, and jobs from within a job
// or from a child process done rather than waited on forever.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <dirent.h>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/print/Parallel.h"

using pm::backend::ParallelFor;
using pm::backend::Threads;
using pm::backend::WorkerPool;

namespace {

// Counts the entries of /proc/self/task, where Linux keeps one directory for each live thread, and
// passes over the dot entries. Gives 0 if the folder can't be opened.
int ThreadsOfProcess()
{
    int n = 0;
    if (DIR* d = opendir("/proc/self/task")) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') ++n;
        closedir(d);
    }
    return n;
}

TEST(WorkerPoolTests, EveryItemOnceOnSlotsOfItsOwnAndNoThreadsMadePerJob)
{
    const unsigned size = WorkerPool::Get().Size();
    EXPECT_GE(size, 1u);
    EXPECT_LE(size, 16u);
    EXPECT_EQ(Threads(0), 0u);
    EXPECT_EQ(Threads(1), 1u);
    // A request for more items than there are workers is capped at the pool's size.
    EXPECT_EQ(Threads(1000), size);

    ParallelFor(size_t{64}, [](unsigned, size_t) {});  // the workers exist from here on
    const int threadsBefore = ThreadsOfProcess();
    // The counts cover an empty job, a single item, a few items and far more items than the pool's
    // limit of 16 threads.
    for (const size_t count : {size_t{0}, size_t{1}, size_t{2}, size_t{7}, size_t{1000}}) {
        for (int round = 0; round < 50; ++round) {
            std::vector<std::atomic<int>> done(count);
            std::vector<std::atomic<int>> inSlot(size);
            std::atomic<bool> shared{false}, badSlot{false};
            ParallelFor(count, [&](unsigned slot, size_t i) {
                // Checked before the slot is used as an index into inSlot. The early return leaves
                // done[i] at 0, so the item check below fails as well.
                if (slot >= Threads(count)) {
                    badSlot = true;
                    return;
                }
                // fetch_add gives the value before the addition, so anything but 0 means another
                // thread is inside the same slot at this moment.
                if (inSlot[slot].fetch_add(1) != 0) shared = true;
                done[i].fetch_add(1);
                inSlot[slot].fetch_sub(1);
            });
            for (size_t i = 0; i < count; ++i) ASSERT_EQ(done[i].load(), 1) << "count " << count << " item " << i;
            EXPECT_FALSE(shared.load());
            EXPECT_FALSE(badSlot.load());
        }
    }
    EXPECT_EQ(ThreadsOfProcess(), threadsBefore);
}

TEST(WorkerPoolTests, AFailureReachesTheCallerAndThePoolGoesOn)
{
    for (int round = 0; round < 20; ++round) {
        // Item 37 throws inside the job, and the exception has to come out of ParallelFor in the
        // calling thread. Repeating it shows that one failed job doesn't spoil the next.
        EXPECT_THROW(ParallelFor(size_t{100},
                                 [&](unsigned, size_t i) {
                                     if (i == 37) throw std::runtime_error("no");
                                 }),
                     std::runtime_error);
    }
    std::atomic<int> sum{0};
    ParallelFor(size_t{100}, [&](unsigned, size_t i) { sum += static_cast<int>(i); });
    // The sum of 0 to 99 is 99 * 100 / 2 = 4950, so a lost or repeated item would show.
    EXPECT_EQ(sum.load(), 4950);
}

TEST(WorkerPoolTests, JobsWithinJobsAndFromOtherThreadsAreDone)
{
    std::atomic<int> inner{0};
    // Eight outer items run ten inner ones each, 80 in all. An inner job that waited for workers
    // already busy with the outer one would hang here.
    ParallelFor(size_t{8}, [&](unsigned, size_t) { ParallelFor(size_t{10}, [&](unsigned, size_t) { ++inner; }); });
    EXPECT_EQ(inner.load(), 80);

    std::atomic<int> items{0};
    std::vector<std::thread> callers;
    for (int t = 0; t < 4; ++t)
        callers.emplace_back([&] {
            for (int round = 0; round < 50; ++round) ParallelFor(size_t{20}, [&](unsigned, size_t) { ++items; });
        });
    for (std::thread& t : callers) t.join();
    EXPECT_EQ(items.load(), 4 * 50 * 20);
}

TEST(WorkerPoolTests, AForkedChildPrintsWithWorkersOfItsOwn)
{
    // Gets the workers going in the parent first. fork copies only the calling thread, so the
    // child inherits the pool's memory without its running workers.
    ParallelFor(size_t{64}, [](unsigned, size_t) {});
    const pid_t child = fork();
    if (child == 0) {
        std::atomic<int> n{0};
        ParallelFor(size_t{500}, [&](unsigned, size_t) { ++n; });
        // _exit skips the exit handlers inherited from the parent, and the result travels back as
        // the exit status.
        _exit(n.load() == 500 ? 0 : 1);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
