// A postcard page printed to a PDF file at the card printing's resolutions.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/print/Printing.h"
#include "platform/qd/QuickDraw.h"

namespace {

void BM_PostcardPageToPdf(benchmark::State& state)
{
    const double dpi = static_cast<double>(state.range(0));
    const bool full = state.range(1) != 0;  // ink over the whole card, or a small mark
    pm::SetUseCups(false);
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
    unlink(path.c_str());
    rmdir(dir);
}
BENCHMARK(BM_PostcardPageToPdf)->Args({300, 0})->Args({600, 0})->Args({600, 1})->Args({1200, 0})->Unit(benchmark::kMillisecond);

}  // namespace
