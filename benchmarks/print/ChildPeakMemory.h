#pragma once
// The peak memory one piece of work takes above what the process held when it began, measured in
// a child process forked for it: the child hands the heap's free memory back and resets its peak
// resident size (Linux: VmHWM through clear_refs) before the work, so nothing the benchmark did
// before, in this run or another, hides or adds to it. The work's wall time comes back beside it.

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace bench_print {

// A figure of /proc/self/status in kB, or -1.
inline long StatusKB(const char* inKey)
{
    long kb = -1;
    const size_t n = std::strlen(inKey);
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, inKey, n) == 0) kb = std::strtol(line + n, nullptr, 10);
        std::fclose(f);
    }
    return kb;
}

// Sets the peak resident size back to the resident size of the moment.
inline bool ResetPeakRSS()
{
    FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (f == nullptr) return false;
    const bool ok = std::fputs("5", f) >= 0;
    return std::fclose(f) == 0 && ok;
}

struct ChildRun {
    bool ok = false;
    double idleMB = 0;    // resident when the work began
    double growthMB = 0;  // the peak above that
    double seconds = 0;   // the work's wall time
};

// Runs work() (true when it succeeded) once in a forked child.
template <class Work>
ChildRun RunInChild(Work&& work)
{
    ChildRun run;
    int fds[2];
    if (pipe(fds) != 0) return run;
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return run;
    }
    if (child == 0) {
        close(fds[0]);
        double result[4] = {0, 0, 0, 0};
        malloc_trim(0);  // memory freed before is not there to be used again unseen
        if (ResetPeakRSS()) {
            const long idle = StatusKB("VmRSS:");
            const auto start = std::chrono::steady_clock::now();
            const bool ok = work();
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            const long peak = StatusKB("VmHWM:");
            result[0] = ok && idle > 0 && peak > 0 ? 1 : 0;
            result[1] = static_cast<double>(idle) / 1024.0;
            result[2] = static_cast<double>(peak - idle) / 1024.0;
            result[3] = took.count();
        }
        (void)!write(fds[1], result, sizeof result);
        _exit(0);
    }
    close(fds[1]);
    double result[4] = {0, 0, 0, 0};
    const bool got = read(fds[0], result, sizeof result) == static_cast<ssize_t>(sizeof result);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    run.ok = got && result[0] == 1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.idleMB = result[1];
    run.growthMB = result[2];
    run.seconds = result[3];
    return run;
}

// The benchmark's runs, each print() in a child of its own writing the PDF file at inPdf afresh,
// with the last one's figures as counters: growth_MB (the peak above idle_MB), print_s and pdf_kB.
template <class Print>
ChildRun PeakOfPrints(benchmark::State& state, const std::string& inPdf, Print&& print)
{
    ChildRun run;
    for (auto _ : state) {
        std::filesystem::remove(inPdf);
        run = RunInChild([&] {
            print();
            return std::filesystem::exists(inPdf);
        });
        if (!run.ok) {
            state.SkipWithError("the printing process failed");
            return run;
        }
    }
    state.counters["growth_MB"] = run.growthMB;
    state.counters["idle_MB"] = run.idleMB;
    state.counters["print_s"] = run.seconds;
    state.counters["pdf_kB"] = static_cast<double>(std::filesystem::file_size(inPdf)) / 1024.0;
    return run;
}

}  // namespace bench_print
