// A postcard page printed to a PDF file at the card printing's resolutions, and A4 documents at
// 600 dpi with the peak memory they take.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/print/Printing.h"
#include "platform/qd/QuickDraw.h"

namespace {

// The session, the page format and the output path are set up once outside the loop. Each pass
// then prints a whole one-page document over the same file, so the time covers everything from
// beginning the document to ending it.
void BM_PostcardPageToPdf(benchmark::State& state)
{
    const double dpi = static_cast<double>(state.range(0));
    const bool full = state.range(1) != 0;  // ink over the whole card, or a small mark
    pm::SetUseCups(false);
    // A writable array and not a pointer to a literal, because mkdtemp replaces the X characters
    // in place with the name it made.
    char dir[] = "/tmp/qmbench-XXXXXX";
    if (!mkdtemp(dir)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string path = std::string(dir) + "/card.pdf";
    PMPrintSession session = nullptr;
    PMPageFormat format = nullptr;
    PMPrintSettings settings = nullptr;
    PMCreateSession(&session);
    PMCreatePageFormat(&format);
    PMCreatePrintSettings(&settings);
    // Top, left, bottom, right in points: 148 mm high and 100 mm wide, an upright card.
    const PMRect card{0, 0, 148 * pm::kPointsPerMM, 100 * pm::kPointsPerMM};
    PMSetUnadjustedPaperRect(format, &card);
    const PMResolution res{dpi, dpi};
    PMSetResolution(format, &res);
    PMSessionSetDestination(session, settings, kPMDestinationFile, path);
    for (auto _ : state) {
        PMSessionBeginDocument(session, settings, format);
        PMSessionBeginPage(session, format, nullptr);
        CGrafPtr port = nullptr;
        PMSessionGetGraphicsContext(session, &port);
        SetPort(port);
        Rect r{10, 10, 60, 60};
        // The small mark is a square of 50 by 50 units; for the full case the port's own bounds
        // take its place, so the ink covers whatever size the resolution gives the page.
        if (full) GetPortBounds(port, &r);
        const RGBColor grey{0x8000, 0x9000, 0xA000};
        RGBForeColor(&grey);
        PaintRect(&r);
        PMSessionEndPage(session);
        if (PMSessionEndDocument(session) != noErr) state.SkipWithError("printing failed");
    }
    PMRelease(settings);
    PMRelease(format);
    PMRelease(session);
    // The file goes first, since rmdir removes only an empty folder.
    unlink(path.c_str());
    rmdir(dir);
}
// Each pair is the resolution and the ink flag. 600 dpi runs with both flags, so the cost of
// covering the card can be told from the cost of the resolution.
BENCHMARK(BM_PostcardPageToPdf)->Args({300, 0})->Args({600, 0})->Args({600, 1})->Args({1200, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

// The process's peak resident size in kB.
SInt64 PeakRSSkB()
{
    // Stays -1 when the status file can't be opened or holds no such line.
    SInt64 kb = -1;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        // The label is 6 characters long, so the number is parsed from just behind it; strtoll
        // skips the blanks before the digits and stops at the unit after them.
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::strtoll(line + 6, nullptr, 10);
        std::fclose(f);
    }
    return kb;
}

// Prints pages of A4 at 600 dpi, each with rulings and text-like blocks over the sheet.
bool PrintA4Pages(const std::string& path, int pages)
{
    PMPrintSession session = nullptr;
    PMPageFormat format = nullptr;
    PMPrintSettings settings = nullptr;
    PMCreateSession(&session);
    PMCreatePageFormat(&format);
    PMCreatePrintSettings(&settings);
    const PMResolution res{600, 600};
    PMSetResolution(format, &res);
    PMSessionSetDestination(session, settings, kPMDestinationFile, path);
    // The first call that fails clears ok and ends the page loop, yet the document is still ended
    // and the three objects are still released.
    bool ok = PMSessionBeginDocument(session, settings, format) == noErr;
    for (int p = 0; ok && p < pages; ++p) {
        ok = PMSessionBeginPage(session, format, nullptr) == noErr;
        if (!ok) break;
        CGrafPtr port = nullptr;
        PMSessionGetGraphicsContext(session, &port);
        SetPort(port);
        Rect bounds;
        GetPortBounds(port, &bounds);
        ForeColor(33 /* black */);
        for (SInt16 y = 100; y + 200 < bounds.bottom; y += 280) {
            const Rect rule{y, 100, static_cast<SInt16>(y + 3), static_cast<SInt16>(bounds.right - 100)};
            PaintRect(&rule);
            // A box is at most 119 high and starts 60 below its rule, so it ends above y + 200,
            // which the outer loop keeps inside the sheet. The height depends on the page as well:
            // at x = 150 it is 30 on page 0 and 31 on page 1, so no two neighbouring pages are
            // alike.
            for (SInt16 x = 150; x + 60 < bounds.right - 100; x += 90) {
                const Rect glyph{static_cast<SInt16>(y + 60), x, static_cast<SInt16>(y + 60 + (x + p) % 120),
                                 static_cast<SInt16>(x + 50)};
                FrameRect(&glyph);
            }
        }
        ok = PMSessionEndPage(session) == noErr;
    }
    // The call stands before ok in the condition so that short-circuiting can't skip it after a
    // failed page.
    ok = PMSessionEndDocument(session) == noErr && ok;
    PMRelease(settings);
    PMRelease(format);
    PMRelease(session);
    return ok;
}

// Each run in a process of its own so that no run's memory hides another's: the growth of the
// peak while the pages print stays the same for one page and for twenty-five.
void BM_A4PagesAt600DpiToPdf(benchmark::State& state)
{
    const int pages = static_cast<int>(state.range(0));
    pm::SetUseCups(false);
    char dir[] = "/tmp/qmbench-XXXXXX";
    if (!mkdtemp(dir)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string path = std::string(dir) + "/pages.pdf";
    double growthMB = 0;
    for (auto _ : state) {
        int fds[2];
        if (pipe(fds) != 0) {
            state.SkipWithError("no pipe");
            break;
        }
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            const SInt64 before = PeakRSSkB();
            const bool ok = PrintA4Pages(path, pages);
            // A peak of -1 tells the parent that printing failed.
            const SInt64 result[2] = {before, ok ? PeakRSSkB() : -1};
            (void)!write(fds[1], result, sizeof result);
            // Leaves without running exit handlers or flushing the stdio buffers copied from the
            // parent, which would otherwise be written twice.
            _exit(0);
        }
        // The parent must drop its own write end before reading: with it open, a child that died
        // without writing would leave the read waiting forever instead of at end of file.
        close(fds[1]);
        SInt64 result[2] = {0, -1};
        const bool got = read(fds[0], result, sizeof result) == static_cast<ssize_t>(sizeof result);
        close(fds[0]);
        int status = 0;
        // Reaps the child after the read, so that no zombie is left and its exit status can be
        // checked too.
        waitpid(child, &status, 0);
        if (!got || result[1] < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("printing failed");
            break;
        }
        // From kB to MB: a peak that rose by 20480 kB counts as 20.
        growthMB = static_cast<double>(result[1] - result[0]) / 1024.0;
    }
    state.counters["growth_MB"] = growthMB;
    // A rate counter is divided by the elapsed time, so 25 pages in 5 seconds show as 5.
    state.counters["pages_per_s"] = benchmark::Counter(static_cast<double>(pages) * static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate);
    unlink(path.c_str());
    rmdir(dir);
    pm::SetUseCups(true);
}
// Wall-clock time is needed here because the printing runs in the child, whose CPU time is not the
// parent's. With one iteration, the growth reported is that of the single child.
BENCHMARK(BM_A4PagesAt600DpiToPdf)->Arg(1)->Arg(25)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
