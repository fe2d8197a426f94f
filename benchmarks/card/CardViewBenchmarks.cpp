// Stepping through a book of 999 records in the card mode, each step with the whole window drawn
// again, in the application as it runs.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "address/CAddressDoc.h"
#include "address/CAddressFile.h"
#include "app/CAddrBookView.h"
#include "app/CAddrCardView.h"
#include "app/CApplication.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/PascalString.h"
#include "platform/core/Ticks.h"
#include "platform/files/FileSystem.h"
#include "platform/resources/Resources.h"
#include "platform/toolbox/Backend.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/Windows.h"
#include "benchmarks/support/AppResources.h"
#include "tests/support/TestSupport.h"

namespace {

// A book of 999 records with every field of a real address filled.
void WriteBook()
{
    CAddressDoc doc;
    doc.SetRecordLimit(999);
    for (int i = 0; i < 999; ++i) {
        SAddressData r;
        Str255 s;
        pstr::Assign(s, testing_support::SJ("ヤマダ　タロウ"));
        r.SetField(kAddrReading, s);
        // The index makes each name different, from 0 to 998 at its end.
        pstr::Assign(s, testing_support::SJ("山田　太郎") + std::to_string(i));
        r.SetField(kAddrName, s);
        pstr::Assign(s, testing_support::SJ("様"));
        r.SetField(kAddrHonorific, s);
        pstr::Assign(s, "100-0001");
        r.SetField(kAddrZip, s);
        pstr::Assign(s, testing_support::SJ("東京都千代田区千代田１－１"));
        r.SetField(kAddrAddress1, s);
        pstr::Assign(s, testing_support::SJ("丸の内ビル２０階"));
        r.SetField(kAddrAddress2, s);
        pstr::Assign(s, testing_support::SJ("株式会社青山商事"));
        r.SetField(kAddrCompany, s);
        pstr::Assign(s, "03-1234-5678");
        r.SetField(kAddrTel, s);
        doc.AddData(r);
    }
    FSSpec spec;
    CAddressFile::MakeSpec(spec);
    CAddressFile::Save(doc, spec);
}

void BM_StepThroughTheBook(benchmark::State& state)
{
    // Declared first, so both folders outlive the application and the backend below.
    testing_support::TempDir data, config;
    setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    ticks::UseManualClock(1000);
    events::Reset();
    headless::HeadlessBackend screen(Point{768, 1024});
    toolbox::SetBackend(&screen);
    InitWindows();
    bench_support::OpenAppResources();
    // Written after the environment names the temporary folders and before the application is
    // built, so the file is there when it starts.
    WriteBook();
    {
        // The inner block ends the application's life before the windows, resources and backend
        // are taken down.
        CApplication app;
        CMainWindow* window = app.GetMainWindow();
        window->SwitchView(kAddressBookViewID);
        auto* book = dynamic_cast<CAddrBookView*>(window->GetSwitcher()->GetCurrentView());
        // No mode is chosen here: the benchmark relies on the book opening in card mode. If it
        // does not, the run is skipped with an error and still reaches the teardown.
        auto* card = book ? dynamic_cast<CAddrCardView*>(book->GetCurrentView()) : nullptr;
        if (!card) {
            state.SkipWithError("no card view");
        } else {
            CommandT step = 'Next';
            for (auto _ : state) {
                // Card numbers count from 0, so 998 is the last of 999. The walk turns round at
                // both ends: 997, 998, then 997 again, so each step lands on another card.
                if (card->GetCardNumber() >= 998) step = 'Prev';
                if (card->GetCardNumber() <= 0) step = 'Next';
                card->ProcessCommand(step, nullptr);
                // Marks the whole window, so each step pays for a full drawing and not just for
                // the fields that changed.
                window->Refresh();
                window->UpdatePort();
            }
            // Reported so that a run shows how many records the book really held.
            state.counters["records"] = book->GetDocument()->GetDataCount();
        }
        window->SwitchView(kStartMenuViewID);
    }
    windows::DisposeAll();
    resources::CloseAllResFiles();
    // The backend is a local of this function, so the toolbox must drop its pointer before the
    // return.
    toolbox::SetBackend(nullptr);
    events::Reset();
    ticks::UseRealClock();
}
BENCHMARK(BM_StepThroughTheBook)->Unit(benchmark::kMillisecond);

}  // namespace

// Defines main, so this source makes a program of its own and cannot be linked with another that
// defines one.
BENCHMARK_MAIN();
