// The crop dialog on a 12-megapixel photo: opening it (built, shown and drawn), and one step
// of a drag of a crop handle with its outline and the preview drawn again.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "app/CApplication.h"
#include "card/CDOPicture.h"
#include "design/CNewYearsCardView.h"
#include "card/CPostcardSite.h"
#include "card/TDOCreator.h"
#include "crop/CClipImageDlg.h"
#include "crop/CDOClipRect.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/PascalString.h"
#include "platform/core/Ticks.h"
#include "platform/files/FileSystem.h"
#include "platform/framework/LWindow.h"
#include "platform/qd/GWorld.h"
#include "platform/qd/JpegCodec.h"
#include "platform/qd/QuickDraw.h"
#include "platform/resources/Resources.h"
#include "platform/toolbox/Backend.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/Windows.h"
#include "benchmarks/support/AppResources.h"
#include "tests/support/TestSupport.h"

namespace {

// A 4000 x 3000 photo with a gradient, as a JPEG file.
std::string Photo(const testing_support::TempDir& dir)
{
    // A Rect is top, left, bottom, right: 3000 high and 4000 wide.
    const Rect bounds{0, 0, 3000, 4000};
    GWorldPtr world = nullptr;
    NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0);
    PixMapHandle pm = GetGWorldPixMap(world);
    auto* base = reinterpret_cast<UInt8*>(GetPixBaseAddr(pm));
    const SInt32 rowBytes = GetPixRowBytes(pm);
    for (int v = 0; v < 3000; ++v)
        for (int h = 0; h < 4000; ++h) {
            // Rows are stepped by rowBytes, which may be larger than the 16000 bytes of pixels in
            // a row.
            UInt8* p = base + v * rowBytes + h * 4;
            // The first byte of a pixel is not a color; red, green and blue follow. Red grows to
            // the right (h = 2000 gives 127), green grows downwards.
            p[0] = 0xFF;
            p[1] = static_cast<UInt8>(h * 255 / 4000);
            p[2] = static_cast<UInt8>(v * 255 / 3000);
            // Blue starts again every 256 pixels along a row or column, which puts sharp edges
            // into the otherwise smooth picture.
            p[3] = static_cast<UInt8>((h + v) & 0xFF);
        }
    std::vector<UInt8> bytes;
    qd::EncodeJpeg(reinterpret_cast<const BitMap*>(*pm), bounds, 85, 72, bytes);
    // Only after the encoding, as pm belongs to this world and goes with it.
    DisposeGWorld(world);
    testing_support::WriteAll(dir / "photo.jpg", std::string(bytes.begin(), bytes.end()));
    return dir / "photo.jpg";
}

// The running application with its card design view open and one photo on the card. The
// constructor does all the slow preparation, outside the timed loops; picture points to an object
// on the card's site and must not be used once app is gone.
struct Fixture {
    testing_support::TempDir data, config;
    std::unique_ptr<headless::HeadlessBackend> screen;
    std::unique_ptr<CApplication> app;
    CDOPicture* picture = nullptr;

    Fixture()
    {
        setenv("XDG_DATA_HOME", data.path().c_str(), 1);
        setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
        ticks::UseManualClock(1000);
        events::Reset();
        screen = std::make_unique<headless::HeadlessBackend>(Point{768, 1024});
        toolbox::SetBackend(screen.get());
        InitWindows();
        bench_support::OpenAppResources();
        app = std::make_unique<CApplication>();
        CMainWindow* window = app->GetMainWindow();
        window->SwitchView(kCardDesignViewID);
        auto* card = dynamic_cast<CNewYearsCardView*>(window->GetSwitcher()->GetCurrentView());
        card->SetPageOrientation(0);
        TDOCreator<CDOPicture> p(*card->GetSite(), true);
        FSSpec spec;
        files::FSSpecFromPath(Photo(data), &spec);
        p->setPictFile(spec, false);
        p->PlaceInSuperImageAt(20, 20, false);
        // 200 x 150 keeps the photo's 4:3 shape.
        p->ResizeFrameTo(200, 150, false);
        card->GetSite()->addObject(*p.get(), false);
        // The creator p ends with this constructor, so the benchmarks keep the plain pointer to
        // the object now added to the site.
        picture = p.get();
        // The picture is made once for the card; the dialog shares it.
        picture->GetPicture();
    }
    ~Fixture()
    {
        // First, while the windows, resources and backend it uses are still there. The screen
        // itself is released after this body, when the toolbox no longer points to it.
        app.reset();
        windows::DisposeAll();
        resources::CloseAllResFiles();
        toolbox::SetBackend(nullptr);
        events::Reset();
        ticks::UseRealClock();
    }
};

void BM_OpenCropDialog(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state) {
        // Built and destroyed within the pass, so the time includes closing the dialog as well as
        // opening it.
        CClipImageDlg dialog(*f.picture, f.app.get());
        dialog.GetDialogWindow()->Show();
        dialog.GetDialogWindow()->UpdatePort();
    }
}
BENCHMARK(BM_OpenCropDialog)->Unit(benchmark::kMillisecond);

void BM_DragStepWithPreview(benchmark::State& state)
{
    Fixture f;
    // Declared after f, so it is destroyed before the picture and the application it was given.
    CClipImageDlg dialog(*f.picture, f.app.get());
    LWindow* window = dialog.GetDialogWindow();
    window->Show();
    window->UpdatePort();
    CDrawSiteView* site = dialog.GetEditSite();
    CDOClipRect* crop = dialog.GetClipObject();
    SLogRect frame;
    crop->GetFrame(frame);
    site->FocusDraw();
    crop->MakeGhost(7);
    SLogRect limit;
    site->GetLimitArea(limit);
    CGhostList& list = site->GetGhostList();
    // The drag starts at the frame's bottom right corner, the same point from which the moves
    // below are counted.
    list.Start(limit, SLogPoint(frame.right, frame.bottom), 0);
    SInt32 step = 0;
    for (auto _ : state) {
        // Runs through 0 to 39 and starts over, so the drag stays bounded. The point moves up and
        // left by 20 and 15 a step, a 4:3 slope: step 39 is 780 left and 585 up, and the next
        // jumps back to the corner.
        step = (step + 1) % 40;
        // Focused again on each pass, because updating the window draws other panes and can leave
        // the focus elsewhere.
        site->FocusDraw();
        list.Move(SLogPoint(frame.right - 20 * step, frame.bottom - 15 * step), 0);
        // The preview as it would stand with the crop of this step.
        dialog.AdjustPreview();
        window->UpdatePort();
    }
    // Ends the drag while the dialog and its site still exist.
    list.Cancel();
}
BENCHMARK(BM_DragStepWithPreview)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
