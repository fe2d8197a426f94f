// A postcard page at 600 dpi rendered in bands into a page-sized port, as a picture-filled and
// as a mostly white page.

#include <benchmark/benchmark.h>

#include <memory>

#include "PowerPlantLibX/Utilities/CPrintPage.h"
#include "platform/framework/LGWorld.h"
#include "platform/framework/LView.h"
#include "platform/qd/QuickDraw.h"

namespace {

constexpr SInt16 kWidth = 2362, kHeight = 3496;  // 100 x 148 mm at 600 dpi

// Each iteration draws one page into the same port. The sent and skipped band counts add up over
// all iterations and are divided at the end, so the counters read as bands per page.
void RenderPage(benchmark::State& state, bool inFull)
{
    LView view;
    LGWorld printer(Rect{0, 0, kHeight, kWidth}, 32);
    SInt64 sent = 0, skipped = 0;
    for (auto _ : state) {
        printer.BeginDrawing();
        {
            // The page sits in a scope of its own so that its destructor runs before the printer
            // port's EndDrawing.
            CPrintPage page(view, Rect{0, 0, kHeight, kWidth}, true, 32, false);
            do {
                CRegion region;
                // A band that does not open is neither drawn nor closed, but NextBand still moves
                // on from it.
                if (page.OpenBand(region)) {
                    page.BeginDrawing();
                    const RGBColor ink{0x2000, 0x8000, 0xC000};
                    RGBForeColor(&ink);
                    // Top, left, bottom, right in page coordinates, the same for each band. The
                    // full picture covers 3296 x 2162 pixels, about 86% of the page; the small one
                    // 400 x 600, about 3%.
                    const Rect picture = inFull ? Rect{100, 100, 3396, 2262} : Rect{200, 200, 600, 800};
                    PaintRect(&picture);
                    page.EndDrawing();
                    page.CloseBand();
                }
            } while (page.NextBand());
            sent += page.GetSentBands();
            skipped += page.GetSkippedBands();
        }
        printer.EndDrawing();
    }
    state.counters["sent"] = benchmark::Counter(static_cast<double>(sent), benchmark::Counter::kAvgIterations);
    state.counters["skipped"] = benchmark::Counter(static_cast<double>(skipped), benchmark::Counter::kAvgIterations);
}

void BM_BandedPostcardFullOfPicture(benchmark::State& state) { RenderPage(state, true); }
void BM_BandedPostcardMostlyWhite(benchmark::State& state) { RenderPage(state, false); }

}  // namespace

BENCHMARK(BM_BandedPostcardFullOfPicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BandedPostcardMostlyWhite)->Unit(benchmark::kMillisecond);
