// The address list of a full book printed to a PDF file on A4, in the application as it runs:
// 999 selected records from the list-print mode's Print, through the print routine at the
// printer's best resolution, with the time, the file's size and the peak memory it takes. Beside
// it the site's own share: counting and drawing every page of that list into an A4 page image at
// 600 dpi, and into the preview's size.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "address/CAddressFile.h"
#include "app/CAddrBookView.h"
#include "app/CAddrListPrintView.h"
#include "app/CApplication.h"
#include "addressee/CAddressListPrintSite.h"
#include "design/RegisterDisplayObjects.h"
#include "platform/framework/LDataStream.h"
#include "platform/framework/LGrafPortView.h"
#include "platform/qd/GWorld.h"
#include "tests/support/SiteData.h"
#include "card/PrintUtils.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Ticks.h"
#include "platform/print/Printing.h"
#include "platform/resources/Resources.h"
#include "platform/toolbox/Backend.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/Windows.h"
#include "benchmarks/print/ChildPeakMemory.h"
#include "benchmarks/print/StPrintToPdfFile.h"
#include "benchmarks/support/AppResources.h"
#include "tests/platform/print/PrintTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// The file printer for 600 dpi, else a printer of our own at that resolution.
std::string PrinterAt(SInt16 inDpi)
{
    if (inDpi == 600) return "file";
    pm::PrinterDescription printer;
    printer.id = printer.utf8Name = "bench-" + std::to_string(inDpi);
    const PMResolution res{static_cast<double>(inDpi), static_cast<double>(inDpi)};
    printer.resolutions = {res};
    printer.hasMaxSquare = true;
    printer.maxSquare = res;
    printer.defaultResolution = res;
    pm::AddPrinter(printer);
    return printer.id;
}

SAddressData Record(int k)
{
    using testing_support::PStr;
    using testing_support::SJP;
    static const char* const kFamily[] = {"相川", "青木", "石川", "伊藤", "上田", "遠藤", "太田", "岡田", "加藤", "木村"};
    static const char* const kGiven[] = {"一郎", "花子", "誠", "恵美子", "浩", "明美", "健太郎"};
    SAddressData r;
    r.SetField(kAddrReading, SJP("やまだ たろう"));
    r.SetField(kAddrName, SJP(std::string(kFamily[k % 10]) + "　" + kGiven[k % 7]));
    r.SetField(kAddrHonorific, SJP("様"));
    r.SetField(kAddrZip, PStr("1" + std::to_string(100000 + k)));
    r.SetField(kAddrAddress1, SJP("東京都千代田区丸の内" + std::to_string(k % 9 + 1) + "丁目" + std::to_string(k + 1) + "番地"));
    r.SetField(kAddrAddress2, SJP("丸の内ビル" + std::to_string(k % 30 + 1) + "階"));
    r.SetField(kAddrCompany, SJP("株式会社サンプル商事"));
    r.SetField(kAddrTel, PStr("03-1234-" + std::to_string(1000 + k)));
    return r;
}

// The application with a book of 999 records, all selected, in the list-print mode, printing to
// a PDF file on a printer of one resolution: the file printer at its 600 dpi, or one of our own
// at 300 or 1200 dpi.
class ListPrintApp {
public:
    explicit ListPrintApp(SInt16 inDpi) : mToFile(mData / "list.pdf", PrinterAt(inDpi))
    {
        setenv("XDG_DATA_HOME", mData.path().c_str(), 1);
        setenv("XDG_CONFIG_HOME", mConfig.path().c_str(), 1);
        ticks::UseManualClock(1000);
        events::Reset();
        toolbox::SetBackend(&mScreen);
        InitWindows();
        bench_support::OpenAppResources();
        {
            CAddressDoc doc;
            doc.SetRecordLimit(999);
            for (int k = 0; k < 999; ++k) doc.AddData(Record(k));
            FSSpec spec;
            CAddressFile::MakeSpec(spec, testing_support::SJP("Quellmarin 住所録"));
            CAddressFile::Save(doc, spec);
        }
        mApp = std::make_unique<CApplication>();
        CMainWindow* window = mApp->GetMainWindow();
        window->SwitchView(kAddressBookViewID);
        book = dynamic_cast<CAddrBookView*>(window->GetSwitcher()->GetCurrentView());
        if (book != nullptr) {
            book->SwitchMode(CAddrBookView::kListMode);
            for (SInt32 i = 0; i < book->GetDocument()->GetDataCount(); ++i) book->GetDocument()->SetSelect(i, true);
            book->SwitchMode(CAddrBookView::kListPrintMode);
            view = dynamic_cast<CAddrListPrintView*>(book->GetCurrentView());
        }
    }
    ~ListPrintApp()
    {
        mApp->GetMainWindow()->SwitchView(kStartMenuViewID);
        mApp.reset();
        windows::DisposeAll();
        resources::CloseAllResFiles();
        toolbox::SetBackend(nullptr);
        events::Reset();
        ticks::UseRealClock();
        pm::RemoveAddedPrinters();
        pm::SetVectorPages(true);
        ClearPaperRect();
        ClearPageRect();
    }
    ListPrintApp(const ListPrintApp&) = delete;
    ListPrintApp& operator=(const ListPrintApp&) = delete;

    CAddrBookView* book = nullptr;
    CAddrListPrintView* view = nullptr;  // null when the mode did not come up
    const std::string& Pdf() const { return mToFile.GetPath(); }

private:
    testing_support::TempDir mData, mConfig;
    bench_print::StPrintToPdfFile mToFile;
    headless::HeadlessBackend mScreen{Point{768, 1024}};
    std::unique_ptr<CApplication> mApp;
};

// The peak memory of the print above what the program held before, in a process of its own for
// each run, on a printer of 1200 dpi against one of 300: a vector page should take the same.
void BM_AddressListOf999RecordsOnA4PeakRSS(benchmark::State& state)
{
    ListPrintApp app(static_cast<SInt16>(state.range(0)));
    pm::SetVectorPages(state.range(1) != 0);
    if (app.view == nullptr) {
        state.SkipWithError("no list-print view");
        return;
    }
    bench_print::PeakOfPrints(state, app.Pdf(), [&] { app.view->DoPrint(); });
}
BENCHMARK(BM_AddressListOf999RecordsOnA4PeakRSS)
    ->ArgNames({"dpi", "vector"})
    ->Args({300, 1})
    ->Args({1200, 1})
    ->Args({300, 0})
    ->Args({600, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// The wall time of the whole print, as vector pages and as the page images of before, and the
// file's size.
void BM_AddressListOf999RecordsOnA4ToPdf(benchmark::State& state)
{
    ListPrintApp app(static_cast<SInt16>(state.range(0)));
    pm::SetVectorPages(state.range(1) != 0);
    if (app.view == nullptr) {
        state.SkipWithError("no list-print view");
        return;
    }
    for (auto _ : state) app.view->DoPrint();
    state.counters["records"] = app.book->GetDocument()->GetSelectCount();
    state.counters["columns"] = CAddressListPrintSite::getColumnCount();
    state.counters["pages"] = static_cast<double>(print_test::PdfPageSizes(app.Pdf()).size());
    state.counters["pdf_kB"] = static_cast<double>(std::filesystem::file_size(app.Pdf())) / 1024.0;
}
BENCHMARK(BM_AddressListOf999RecordsOnA4ToPdf)
    ->ArgNames({"dpi", "vector"})
    ->Args({300, 1})
    ->Args({600, 1})
    ->Args({1200, 1})
    ->Args({300, 0})
    ->Args({600, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_AddressListPagesOf999RecordsDrawn(benchmark::State& state)
{
    CAddressDoc doc;
    doc.SetRecordLimit(999);
    for (int k = 0; k < 999; ++k) doc.AddData(Record(k));
    for (SInt32 i = 0; i < doc.GetDataCount(); ++i) doc.SetSelect(i, true);
    // The columns the list-print view starts with.
    SInt32 flags[CAddressListPrintSite::kColumnCount] = {1, 0, 1, 1, 0, 0, 1, 1, 1, 0, 0, 0, 0, 1, 0};
    CAddressListPrintSite::setPrintFields(flags);
    const SInt16 kWidth = static_cast<SInt16>(state.range(0)), kHeight = static_cast<SInt16>(state.range(1));
    RegisterAllDisplayObjects();
    SetPaperAndPageRect(Rect{0, 0, 842, 595}, Rect{0, 0, 842, 595});
    GWorldPtr world = nullptr;
    const Rect bounds{0, 0, kHeight, kWidth};
    NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0);
    {
        LGrafPortView root(reinterpret_cast<GrafPtr>(world), SDimension16{kWidth, kHeight});
        std::string data = testing_support::SiteData('Site', kWidth, kHeight);
        LDataStream stream(data.data(), static_cast<SInt32>(data.size()));
        LPane::SetDefaultView(&root);
        auto* site = new CAddressListPrintSite(&stream);
        LPane::SetDefaultView(nullptr);
        site->FinishCreate();
        site->setDocument(&doc);
        auto printing = site->ChangePrinting(true);
        UInt32 pages = 0;
        for (auto _ : state) {
            UInt32 h = 0;
            site->FocusDraw();
            site->CountPanels(h, pages);
            for (UInt32 p = 1; p <= pages; ++p) {
                site->ScrollToPanel(PanelSpec{1, p, p});
                root.Draw(nullptr);
            }
        }
        state.counters["pages"] = static_cast<double>(pages);
    }
    DisposeGWorld(world);
    UnregisterAllDisplayObjects();
    ClearPaperRect();
    ClearPageRect();
}
// A4 at 600 dpi, and the list-print view's preview of it.
BENCHMARK(BM_AddressListPagesOf999RecordsDrawn)->Args({4961, 7016})->Args({226, 320})->Unit(benchmark::kMillisecond);

}  // namespace
