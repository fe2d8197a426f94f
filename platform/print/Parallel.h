#pragma once
// Work of a page spread over threads: scanning, compressing and whitening its pixels.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace pm::backend {

// Runs work(0) ... work(count - 1) on up to sixteen threads (the calling one among them); each
// thread gets its own slot number below Threads(count).
inline unsigned Threads(size_t count)
{
    const unsigned hw = std::max(1u, std::thread::hardware_concurrency());
    return static_cast<unsigned>(std::min<size_t>({count, hw, 16}));
}

template <class Work>
inline void ParallelFor(size_t count, Work&& work)
{
    std::atomic<size_t> next{0};
    const auto run = [&](unsigned slot) {
        for (size_t i; (i = next.fetch_add(1)) < count;) work(slot, i);
    };
    const unsigned threads = Threads(count);
    std::vector<std::thread> helpers;
    helpers.reserve(threads);
    for (unsigned t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(run, t);
        } catch (const std::exception&) {
            break;  // no more threads: the others do the work
        }
    }
    run(0);
    for (std::thread& h : helpers) h.join();
}

}  // namespace pm::backend
