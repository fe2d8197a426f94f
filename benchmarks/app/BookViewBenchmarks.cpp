// The address book's screen at its full size (999 records, the book's limit) on the headless
// 1024 x 768 screen: opening it, a header click, one row of scrolling and a full redraw.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "address/CAddressFile.h"
#include "app/CAddrBookView.h"
#include "app/CAddrListView.h"
#include "app/CAddressTable.h"
#include "app/CApplication.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Ticks.h"
#include "platform/files/FileSystem.h"
#include "platform/resources/Resources.h"
#include "platform/toolbox/AppleEvents.h"
#include "platform/toolbox/Backend.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/Windows.h"
#include "tests/support/TestSupport.h"

namespace {

using testing_support::SJP;

// A program on the headless screen with a 999-record address file in a private data folder.
class BookBench {
public:
    // The order matters: the environment and the backend are set before the windows, and the
    // resource files and the address file are in place before the application is built, since its
    // constructor may use any of them.
    BookBench()
    {
        std::filesystem::create_directories(dir / "data/Quellmarin");
        setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (dir / "data").c_str(), 1);
        ticks::UseManualClock(1000);
        events::Reset();
        toolbox::SetBackend(&screen);
        InitWindows();
        FSRef ref;
        FSPathMakeRef(reinterpret_cast<const UInt8*>(QM_APP_RESOURCES), &ref, nullptr);
        HFSUniStr255 dataFork;
        FSGetDataForkName(&dataFork);
        ResFileRefNum appFile = kResFileNotOpened;
        // The resources are read from the file's data fork, which is why that fork's name is
        // passed.
        FSOpenResourceFile(&ref, dataFork.length, dataFork.unicode, fsRdPerm, &appFile);
        FSSpec spec;
        files::FSSpecFromPath(QM_MAIN_RESOURCES, &spec);
        // Opened last and made current, so a resource lookup starts in the main file and goes on
        // to the application's file opened before it.
        UseResFile(FSpOpenResFile(&spec, fsRdPerm));
        WriteBook();
        app = std::make_unique<CApplication>();
        window = app->GetMainWindow();
    }
    // Takes things down in reverse: the application goes while its windows, resources and backend
    // still exist. The backend is unset here because screen, a member, is destroyed only after
    // this body ends.
    ~BookBench()
    {
        app.reset();
        windows::DisposeAll();
        resources::CloseAllResFiles();
        toolbox::SetBackend(nullptr);
        ticks::UseRealClock();
    }
    void WriteBook()
    {
        CAddressDoc doc;
        // Set before the records are added, so that the limit in force allows all 999.
        doc.SetRecordLimit(999);
        static const char* const kana[] = {"あ", "い", "う", "え", "お", "か", "き", "く", "け", "こ", "さ", "し", "す", "せ", "そ",
                                           "た", "ち", "つ", "て", "と", "な", "に", "ぬ", "ね", "の", "は", "ひ", "ふ", "へ", "ほ"};
        // The fixed seed gives the same readings in the same order on each run, so timings of the
        // sort can be compared. The seed must not be zero, as xorshift would then yield zero for
        // ever.
        UInt32 x = 2463534242u;
        for (int i = 0; i < 999; ++i) {
            std::string reading;
            for (int k = 0; k < 4; ++k) {
                x ^= x << 13;
                x ^= x >> 17;
                x ^= x << 5;
                // The divisor must match the 30 entries of kana, giving indexes 0 to 29. Four kana
                // a reading leave the records unsorted by reading when they are written.
                reading += kana[x % 30];
            }
            SAddressData r;
            r.SetField(kAddrReading, SJP(reading));
            r.SetField(kAddrName, SJP("山田 太郎"));
            r.SetField(kAddrHonorific, SJP("様"));
            r.SetField(kAddrZip, testing_support::PStr("100-0001"));
            r.SetField(kAddrAddress1, SJP("東京都千代田区丸の内一丁目" + std::to_string(i + 1) + "番地"));
            r.SetField(kAddrTel, testing_support::PStr("03-1234-5678"));
            r.sender = static_cast<UInt8>(i % 3);
            doc.AddData(r);
        }
        FSSpec spec;
        CAddressFile::MakeSpec(spec, SJP("Quellmarin 住所録"));
        CAddressFile::Save(doc, spec);
    }
    // Switches to the book, then to its list, and draws what is pending. The book and table
    // pointers are fetched again at each opening, since they belong to the views current at that
    // moment; call this before using either.
    void OpenList()
    {
        window->SwitchView(kAddressBookViewID);
        book = dynamic_cast<CAddrBookView*>(window->GetSwitcher()->GetCurrentView());
        book->SwitchMode(CAddrBookView::kListMode);
        table = dynamic_cast<CAddrListView*>(book->GetCurrentView())->GetTable();
        window->UpdatePort();
    }
    void Leave() { window->SwitchView(kStartMenuViewID); }

    // The first member, so it is destroyed last, after the application that uses files in it.
    testing_support::TempDir dir;
    // A Point takes the vertical value first: 768 high, 1024 wide.
    headless::HeadlessBackend screen{Point{768, 1024}};
    std::unique_ptr<CApplication> app;
    // These three pointers own nothing. The window comes from app, and the other two are null
    // until OpenList has run.
    CMainWindow* window = nullptr;
    CAddrBookView* book = nullptr;
    CAddressTable* table = nullptr;
};

void BM_OpenTheBook(benchmark::State& state)
{
    BookBench bench;
    for (auto _ : state) {
        bench.OpenList();
        // Going back to the start menu gives the next pass a book to open again, but is kept out
        // of the time.
        state.PauseTiming();
        bench.Leave();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenTheBook)->Unit(benchmark::kMillisecond);

void BM_HeaderClickSortsAndRedraws(benchmark::State& state)
{
    BookBench bench;
    bench.OpenList();
    SMouseDownEvent click;
    // Row 1 is the header row. The column is looked up from the field, so the benchmark does not
    // depend on the order of the columns.
    const STableCell readingHeader(1, CAddressTable::FieldToCol(kAddrReading));
    for (auto _ : state) {
        bench.table->ClickCell(readingHeader, click);  // each click reverses the order
        bench.window->UpdatePort();
    }
}
BENCHMARK(BM_HeaderClickSortsAndRedraws)->Unit(benchmark::kMillisecond);

void BM_OneRowOfScrolling(benchmark::State& state)
{
    BookBench bench;
    bench.OpenList();
    // Row 2 is the first one below the header.
    const SInt32 row = bench.table->GetRowHeight(2);
    // Starts 20 rows down, away from the top, so that a step in either direction has room to
    // scroll.
    bench.table->ScrollPinnedImageBy(0, 20 * row, true);
    bench.window->UpdatePort();
    SInt32 step = row;
    for (auto _ : state) {
        bench.table->ScrollPinnedImageBy(0, step, true);
        bench.window->UpdatePort();
        // The sign flips each time, so the table swings between 20 and 21 rows down and never
        // reaches an end, however many passes are run.
        step = -step;
    }
}
BENCHMARK(BM_OneRowOfScrolling)->Unit(benchmark::kMicrosecond);

void BM_FullRedrawOfTheTable(benchmark::State& state)
{
    BookBench bench;
    bench.OpenList();
    for (auto _ : state) {
        // Marks the whole table for drawing, so UpdatePort cannot get by with a part of it.
        bench.table->Refresh();
        bench.window->UpdatePort();
    }
}
BENCHMARK(BM_FullRedrawOfTheTable)->Unit(benchmark::kMillisecond);

}  // namespace
