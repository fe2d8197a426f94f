// The addressee side of selected records printed as the layout view prints it: the print copy
// of the address site, one panel per record laid out, drawn on the 600 dpi page and put into a
// PDF file; and the peak memory of a run of 100 against one of 999 cards.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "address/CAddressDoc.h"
#include "address/CPreference.h"
#include "address/CSenderDoc.h"
#include "addressee/CAddressSite.h"
#include "card/PrintUtils.h"
#include "platform/core/PascalString.h"
#include "platform/print/Printing.h"
#include "benchmarks/print/ChildPeakMemory.h"
#include "benchmarks/print/MainResources.h"
#include "benchmarks/print/StPrintToPdfFile.h"
#include "benchmarks/support/OffscreenAddressSite.h"
#include "tests/platform/print/PrintTestSupport.h"
#include "tests/support/TestSupport.h"

using testing_support::PStr;
using testing_support::SJP;

namespace {

SAddressData Record(int k)
{
    static const char* const kFamily[] = {"山田", "青木", "石川", "伊藤", "上田", "遠藤", "太田", "岡田"};
    static const char* const kGiven[] = {"健太郎", "花子", "誠", "恵美", "浩二"};
    SAddressData r;
    r.SetField(kAddrName, SJP(std::string(kFamily[k % 8]) + "　" + kGiven[k % 5]));
    r.SetField(kAddrHonorific, SJP("様"));
    r.SetField(kAddrJointName, SJP(k % 4 == 1 ? "花子" : ""));
    r.SetField(kAddrZip, PStr(std::to_string(1000000 + k * 7919 % 9000000)));
    r.SetField(kAddrAddress1, SJP("東京都千代田区丸の内" + std::to_string(1 + k % 9) + "-2-3"));
    r.SetField(kAddrAddress2, SJP(k % 2 ? "丸の内ビル" + std::to_string(1 + k % 30) + "階" : ""));
    r.SetField(kAddrCompany, SJP(k % 3 == 0 ? "株式会社青葉商事" : ""));
    r.SetField(kAddrDepartment, SJP(k % 3 == 0 ? "営業部" : ""));
    r.SetField(kAddrJobTitle, SJP(k % 6 == 0 ? "部長" : ""));
    r.sender = 0;
    return r;
}

std::string gPdfPath;

// The program's resources and a sender in private preferences, once a process.
bool PrepareOnce()
{
    static const bool sReady = [] {
        bench_print::OpenMainResourcesOnce();
        static testing_support::TempDir config;
        setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
        Str255 name;
        pstr::Assign(name, "Quellmarin Prefs");
        CPreference::SetFileName(name);
        CSenderDoc sender(1);
        sender.SetField(CSenderDoc::kName, SJP("鈴木　一郎"));
        sender.SetField(CSenderDoc::kZip, PStr("2310023"));
        sender.SetField(CSenderDoc::kAddress1, SJP("神奈川県横浜市中区山下町1-2"));
        sender.SetField(CSenderDoc::kTel, PStr("045-111-2222"));
        sender.Write();
        return true;
    }();
    return sReady;
}

// The layout view's site with the default layout and the sender block, on a book whose first
// records are selected.
class Book {
public:
    explicit Book(int inRecords)
        : mSide(236, 350,
                {{"CDOAddress", rect_SenderAddress}, {"CDOCompany", rect_SenderCompany},
                 {"CDOPosition", rect_SenderPosition}, {"CDOSection", rect_SenderSection},
                 {"CDOName", rect_SenderName}, {"CDOZipCode7", rect_SenderZip},
                 {"CDOEmail", rect_SenderEmail}, {"CDOTel", rect_SenderTel}, {"CDOFax", rect_SenderFax}})
    {
        for (int k = 0; k < inRecords; ++k) doc.AddData(Record(k));
        site->setDocument(&doc);
        site->SetAddressData(Record(0));
        SetPrinterPaper(kPostcardPaper, 0);
    }
    Book(const Book&) = delete;
    Book& operator=(const Book&) = delete;

    void Select(int inCount)
    {
        for (SInt32 i = 0; i < doc.GetDataCount(); ++i) doc.SetSelect(i, i < inCount);
    }
    // What あて名面を印刷 does once the user agreed: the print copy printed to the PDF file.
    void Print()
    {
        std::unique_ptr<CSiteView> copy(site->getPrintView());
        copy->Show();
        static_cast<CAddressSite*>(copy.get())->setDocument(&doc);
        const bench_print::StPrintToPdfFile toFile(gPdfPath);
        SPrintViewParam param;
        printView(*copy, param);
    }

    CAddressDoc doc;

private:
    bool mReady = PrepareOnce();  // before the site: it reads the resources
    bench_support::OffscreenAddressSite mSide;

public:
    CAddressSite* const site = mSide.site;
};

// Each run in a process of its own, forked once the book is ready and before anything has been
// printed, so that no run's memory hides another's: the peak above what the process held then,
// which stays the same for 100 cards and for 999 (the page images of before: 100 only, they are
// slow).
void BM_AddresseePrintPeakRSS(benchmark::State& state)
{
    const int cards = static_cast<int>(state.range(0));
    const bool vector = state.range(1) != 0;
    testing_support::TempDir out;
    gPdfPath = out / "cards.pdf";
    Book book(cards);
    book.Select(cards);
    pm::SetVectorPages(vector);
    const bench_print::ChildRun run = bench_print::PeakOfPrints(state, gPdfPath, [&] { book.Print(); });
    pm::SetVectorPages(true);
    if (run.ok) state.counters["cards/s"] = static_cast<double>(cards) / run.seconds;
}
BENCHMARK(BM_AddresseePrintPeakRSS)
    ->ArgNames({"cards", "vector"})
    ->Args({100, 1})
    ->Args({999, 1})
    ->Args({100, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// 100 cards into one PDF file at 600 dpi, as vector pages and as the page images of before:
// cards per second of wall time (the print workers do part of the work off the benchmark
// thread) and the file's size.
void BM_AddresseeCardsToPdf(benchmark::State& state)
{
    const int cards = static_cast<int>(state.range(0));
    const bool vector = state.range(1) != 0;
    testing_support::TempDir out;
    gPdfPath = out / "cards.pdf";
    Book book(cards);
    book.Select(cards);
    pm::SetVectorPages(vector);
    for (auto _ : state) book.Print();
    pm::SetVectorPages(true);
    state.SetItemsProcessed(state.iterations() * cards);
    state.counters["cards/s"] = benchmark::Counter(static_cast<double>(state.iterations() * cards), benchmark::Counter::kIsRate);
    state.counters["pdf_kB"] = static_cast<double>(std::filesystem::file_size(gPdfPath)) / 1024.0;
    state.counters["pages"] = static_cast<double>(print_test::PdfPageSizes(gPdfPath).size());
    state.counters["threads"] = static_cast<double>(std::thread::hardware_concurrency());
}
BENCHMARK(BM_AddresseeCardsToPdf)->ArgNames({"cards", "vector"})->Args({100, 1})->Args({100, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
