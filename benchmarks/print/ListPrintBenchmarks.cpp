// The address list of a full book printed to a PDF file on A4, in the application as it runs:
// 999 selected records from the list-print mode's Print, through the print routine at the PDF
// printer's best resolution. Beside it the site's own share: counting and drawing every page of
// that list into an A4 page image at 600 dpi, and into the preview's size.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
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
#include "benchmarks/support/AppResources.h"
#include "tests/platform/print/PrintTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

std::string gPdf;
bool PrintToFile(pm::PrintChoice& ioChoice, UInt32, UInt32)
{
    ioChoice.printerID = "file";
    ioChoice.toFile = true;
    ioChoice.filePath = gPdf;
    return true;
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

void BM_AddressListOf999RecordsOnA4ToPdf(benchmark::State& state)
{
    testing_support::TempDir data, config;
    setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    gPdf = data / "list.pdf";
    pm::SetUseCups(false);
    pm::SetPrintDialog(&PrintToFile);
    ticks::UseManualClock(1000);
    events::Reset();
    headless::HeadlessBackend screen(Point{768, 1024});
    toolbox::SetBackend(&screen);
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
    {
        CApplication app;
        CMainWindow* window = app.GetMainWindow();
        window->SwitchView(kAddressBookViewID);
        auto* book = dynamic_cast<CAddrBookView*>(window->GetSwitcher()->GetCurrentView());
        CAddrListPrintView* view = nullptr;
        if (book != nullptr) {
            book->SwitchMode(CAddrBookView::kListMode);
            for (SInt32 i = 0; i < book->GetDocument()->GetDataCount(); ++i) book->GetDocument()->SetSelect(i, true);
            book->SwitchMode(CAddrBookView::kListPrintMode);
            view = dynamic_cast<CAddrListPrintView*>(book->GetCurrentView());
        }
        if (view == nullptr) {
            state.SkipWithError("no list-print view");
        } else {
            for (auto _ : state) view->DoPrint();
            state.counters["records"] = book->GetDocument()->GetSelectCount();
            state.counters["columns"] = CAddressListPrintSite::getColumnCount();
            state.counters["pages"] = static_cast<double>(print_test::PdfPageSizes(gPdf).size());
            state.counters["pdf_bytes"] = static_cast<double>(std::filesystem::file_size(gPdf));
        }
        window->SwitchView(kStartMenuViewID);
    }
    windows::DisposeAll();
    resources::CloseAllResFiles();
    toolbox::SetBackend(nullptr);
    events::Reset();
    ticks::UseRealClock();
    pm::SetPrintDialog(nullptr);
    pm::SetUseCups(true);
    ClearPaperRect();
    ClearPageRect();
}
BENCHMARK(BM_AddressListOf999RecordsOnA4ToPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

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
