// Saving and opening a card file of 20 objects from the card design view, in the application
// as it runs: the save through the safe save onto the disk, the open from the file.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "app/CApplication.h"
#include "card/CDOAutoText.h"
#include "design/CNewYearsCardView.h"
#include "card/TDOCreator.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Ticks.h"
#include "platform/files/FileSystem.h"
#include "platform/framework/LFileStream.h"
#include "platform/resources/Resources.h"
#include "platform/toolbox/Backend.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/Windows.h"
#include "benchmarks/support/AppResources.h"
#include "tests/support/TestSupport.h"

namespace {

// Both benchmarks share this set-up and one untimed save. The open run therefore has a file to
// read, and the save run writes to a file that already exists.
void CardFile(benchmark::State& state, bool inOpen)
{
    testing_support::TempDir data, config;
    // Set before the application is built, so that it starts with the temporary directories in its
    // environment.
    setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    ticks::UseManualClock(1000);
    events::Reset();
    headless::HeadlessBackend screen(Point{768, 1024});
    toolbox::SetBackend(&screen);
    InitWindows();
    bench_support::OpenAppResources();
    {
        // The application lives in an inner scope so that it is gone before the windows, resources
        // and backend it runs on are taken down.
        CApplication app;
        CMainWindow* window = app.GetMainWindow();
        window->ObeyCommand(cmd_BlankDesign, nullptr);
        auto* card = dynamic_cast<CNewYearsCardView*>(window->GetSwitcher()->GetCurrentView());
        if (!card) {
            // The timing loop is in the other branch, so a failure here still reaches the whole
            // teardown.
            state.SkipWithError("no card view");
        } else {
            CPostcardSite& site = *card->GetSite();
            for (int i = 0; i < 20; ++i) {
                TDOCreator<CDOAutoText> t(site, true);
                t->setText(MString((testing_support::SJ("謹賀新年") + std::to_string(i)).c_str()));
                // Four columns 70 apart and rows 80 apart: object 7 lands at 220, 90. Frames of 60
                // x 70 leave gaps of 10, so none overlap.
                t->PlaceInSuperImageAt(10 + (i % 4) * 70, 10 + (i / 4) * 80, false);
                t->ResizeFrameTo(60, 70, false);
                t->SetUserCon(2);
                site.addObject(*t.get(), false);
            }
            FSSpec file;
            files::FSSpecFromPath(data / "card.qmcd", &file);
            card->SetCardFile(file);
            card->DoSave(false);
            for (auto _ : state) {
                if (inOpen) {
                    // A new stream for each load starts at the beginning of the file, and opening
                    // it is part of the measured time.
                    LFileStream stream(file);
                    stream.OpenDataFork(fsRdPerm);
                    card->LoadFromStream(stream);
                } else {
                    // Marked again before each save, so that every iteration saves a card in the
                    // modified state.
                    site.setModified(true);
                    card->DoSave(false);
                }
            }
            // Counted after the loop from the site fetched anew, so the open run reports what its
            // last load left.
            state.counters["objects"] = static_cast<double>(card->GetSite()->GetSubPanes().size());
            // Leaves no unsaved change on the card when the view is switched away below.
            card->GetSite()->setModified(false);
        }
        window->SwitchView(kStartMenuViewID);
    }
    windows::DisposeAll();
    resources::CloseAllResFiles();
    // The backend is a local of this function and must be detached before it is destroyed on
    // return.
    toolbox::SetBackend(nullptr);
    events::Reset();
    ticks::UseRealClock();
}

void BM_SaveCardFileOf20Objects(benchmark::State& state) { CardFile(state, false); }
void BM_OpenCardFileOf20Objects(benchmark::State& state) { CardFile(state, true); }

}  // namespace

BENCHMARK(BM_SaveCardFileOf20Objects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCardFileOf20Objects)->Unit(benchmark::kMillisecond);
