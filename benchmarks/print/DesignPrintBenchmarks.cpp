// A design printed as the card view prints it: a 12-megapixel photo over the upper half of a
// portrait card and five greetings (three in columns), the print copy of the card put into a PDF
// file at the file printer's 600 dpi. The photo goes in the page's picture bands; what a page
// costs in bytes, time and memory, as a vector page and as the page image of before.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "card/CDOAutoText.h"
#include "card/CDOPicture.h"
#include "card/PrintUtils.h"
#include "card/TDOCreator.h"
#include "platform/files/FileSystem.h"
#include "platform/print/Printing.h"
#include "benchmarks/print/ChildPeakMemory.h"
#include "benchmarks/print/MainResources.h"
#include "benchmarks/print/StPrintToPdfFile.h"
#include "benchmarks/support/PhotoFile.h"
#include "tests/card/CardFixture.h"
#include "tests/platform/print/PrintTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

std::string gPdf;

class PhotoDesign {
public:
    PhotoDesign()
    {
        FSSpec photo;
        files::FSSpecFromPath(bench_support::PhotoFile(mDir, 4000, 3000), &photo);
        gPdf = mDir / "card.pdf";
        const auto place = [this](CDisplayObject& o, const Rect& r, SInt32 layer) {
            o.PlaceInSuperImageAt(r.left, r.top, false);
            o.ResizeFrameTo(static_cast<SInt16>(r.right - r.left), static_cast<SInt16>(r.bottom - r.top), false);
            o.SetUserCon(layer);
            mCard.site->addObject(o, false);
        };
        TDOCreator<CDOPicture> picture(*mCard.site, true);
        picture->setPictFile(photo, false);
        place(*picture.get(), Rect{20, 20, 234, 305}, 1);
        static const char* const kTexts[] = {"謹賀新年", "旧年中は大変お世話になりました", "本年もよろしくお願い申し上げます",
                                             "令和八年　元旦", "鈴木　一郎"};
        for (int i = 0; i < 5; ++i) {
            TDOCreator<CDOAutoText> text(*mCard.site, true);
            text->setText(MString(testing_support::SJ(kTexts[i]).c_str()));
            const bool column = i < 3;
            text->setVertical(column);
            place(*text.get(),
                  column ? Rect{250, static_cast<SInt16>(250 - i * 50), 460, static_cast<SInt16>(290 - i * 50)}
                         : Rect{static_cast<SInt16>(400 + (i - 3) * 36), 30, static_cast<SInt16>(430 + (i - 3) * 36), 140},
                  2);
        }
        SetPrinterPaper(kPostcardPaper, 0);
    }
    PhotoDesign(const PhotoDesign&) = delete;
    PhotoDesign& operator=(const PhotoDesign&) = delete;

    // What 印刷 does once the user agreed: the print copy printed to the PDF file.
    void Print()
    {
        std::unique_ptr<CSiteView> copy(mCard.site->getPrintView());
        const bench_print::StPrintToPdfFile toFile(gPdf);
        SPrintViewParam param;
        printView(*copy, param);
    }

private:
    bool mReady = bench_print::OpenMainResourcesOnce();  // before the card: it reads the resources
    testing_support::TempDir mDir;
    cardtest::Card mCard;
};

// The peak memory of a print above what the program held before, in a process of its own.
void BM_PhotoDesignPeakRSS(benchmark::State& state)
{
    PhotoDesign design;
    pm::SetVectorPages(state.range(0) != 0);
    bench_print::PeakOfPrints(state, gPdf, [&] { design.Print(); });
    pm::SetVectorPages(true);
}
BENCHMARK(BM_PhotoDesignPeakRSS)->ArgName("vector")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The wall time of a print and the bytes of its page.
void BM_PhotoDesignToPdf(benchmark::State& state)
{
    PhotoDesign design;
    pm::SetVectorPages(state.range(0) != 0);
    for (auto _ : state) design.Print();
    pm::SetVectorPages(true);
    const double pages = static_cast<double>(print_test::PdfPageSizes(gPdf).size());
    state.counters["pages"] = pages;
    state.counters["kB_per_page"] = static_cast<double>(std::filesystem::file_size(gPdf)) / 1024.0 / std::max(pages, 1.0);
}
BENCHMARK(BM_PhotoDesignToPdf)->ArgName("vector")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
