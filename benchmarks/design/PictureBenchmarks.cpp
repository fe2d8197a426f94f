// Speed and memory of pictures on the card: adding a 12-megapixel photo, and drawing photos
// (one of them turned) into the card on screen.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "card/CSharedGraphicsData.h"
#include "platform/files/FileSystem.h"
#include "platform/qd/GWorld.h"
#include "platform/qd/QuickDraw.h"
#include "benchmarks/support/PhotoFile.h"
#include "tests/support/TestSupport.h"

namespace {

using bench_support::PhotoFile;

// Peak resident memory since the last reset, in bytes (Linux: VmHWM, reset through clear_refs).
long PeakRss()
{
    std::ifstream in("/proc/self/status");
    std::string key;
    long value = 0;
    while (in >> key) {
        if (key == "VmHWM:") {
            in >> value;
            return value * 1024;
        }
        in.ignore(1 << 12, '\n');
    }
    return 0;
}
long CurrentRss()
{
    std::ifstream in("/proc/self/status");
    std::string key;
    long value = 0;
    while (in >> key) {
        if (key == "VmRSS:") {
            in >> value;
            return value * 1024;
        }
        in.ignore(1 << 12, '\n');
    }
    return 0;
}
void ResetPeakRss() { std::ofstream("/proc/self/clear_refs") << "5"; }

FSSpec SpecOf(const std::string& path)
{
    FSSpec spec{};
    files::FSSpecFromPath(path, &spec);
    return spec;
}

struct ScreenCard {
    GWorldPtr world = nullptr;
    CGrafPtr save = nullptr;
    GDHandle device = nullptr;
    ScreenCard(SInt16 w, SInt16 h)
    {
        Rect r{0, 0, h, w};
        NewGWorld(&world, 32, &r, nullptr, nullptr, 0);
        GetGWorld(&save, &device);
        SetGWorld(world, nullptr);
    }
    ~ScreenCard()
    {
        SetGWorld(save, device);
        DisposeGWorld(world);
    }
};

// Adding a 12-megapixel photo: the file read, checked and decoded, and drawn into the card on
// screen once. The peak memory above what the program held before is reported.
void BM_AddTwelveMegapixelPhoto(benchmark::State& state)
{
    testing_support::TempDir dir;
    const FSSpec photo = SpecOf(PhotoFile(dir, 4000, 3000));
    ScreenCard card(325, 482);
    long peak = 0;
    for (auto _ : state) {
        ResetPeakRss();
        const long idle = CurrentRss();
        {
            CSharedGraphicsData data;
            data.LoadFromFile(photo);
            data.Draw(Rect{100, 20, 295, 305}, 0, Rect{}, false);
            benchmark::DoNotOptimize(data.GetImageType());
        }
        peak = std::max(peak, PeakRss() - idle);
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
}
BENCHMARK(BM_AddTwelveMegapixelPhoto)->Unit(benchmark::kMillisecond)->Iterations(5);

// Redraw of two photos on the card at the screen's sizes, one of them turned by 17 degrees.
void BM_RedrawTwoPhotosOneTurned(benchmark::State& state)
{
    testing_support::TempDir dir;
    const FSSpec photo = SpecOf(PhotoFile(dir, 4000, 3000));
    CSharedGraphicsData a, b;
    a.LoadFromFile(photo);
    b.LoadFromFile(photo);
    const SInt16 zoom = static_cast<SInt16>(state.range(0));  // 1 small, 2 big
    ScreenCard card(static_cast<SInt16>(325 * zoom), static_cast<SInt16>(482 * zoom));
    const Rect first{static_cast<SInt16>(30 * zoom), static_cast<SInt16>(20 * zoom), static_cast<SInt16>(225 * zoom),
                     static_cast<SInt16>(305 * zoom)};
    const Rect second{static_cast<SInt16>(250 * zoom), static_cast<SInt16>(60 * zoom), static_cast<SInt16>(420 * zoom),
                      static_cast<SInt16>(285 * zoom)};
    for (auto _ : state) {
        a.Draw(first, 0, Rect{}, false);
        b.Draw(second, 17, Rect{}, false);
    }
}
BENCHMARK(BM_RedrawTwoPhotosOneTurned)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// A photo turned by one more degree each time (the arrow keys): every drawing samples afresh.
void BM_TurnPhotoByOneDegree(benchmark::State& state)
{
    testing_support::TempDir dir;
    const FSSpec photo = SpecOf(PhotoFile(dir, 4000, 3000));
    CSharedGraphicsData a;
    a.LoadFromFile(photo);
    const SInt16 zoom = static_cast<SInt16>(state.range(0));
    ScreenCard card(static_cast<SInt16>(325 * zoom), static_cast<SInt16>(482 * zoom));
    const Rect r{static_cast<SInt16>(250 * zoom), static_cast<SInt16>(60 * zoom), static_cast<SInt16>(420 * zoom),
                 static_cast<SInt16>(285 * zoom)};
    SInt32 angle = 17;
    for (auto _ : state) a.Draw(r, angle++, Rect{}, false);
}
BENCHMARK(BM_TurnPhotoByOneDegree)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

#include "card/CDOAutoText.h"
#include "card/CDOPicture.h"
#include "design/PictureExport.h"
#include "card/TDOCreator.h"
#include "tests/card/CardFixture.h"

namespace {

// A portrait card with two photos (one turned) and ten texts, exported as a JPEG at 300 dpi.
void BM_ExportPortraitCardAsJpeg(benchmark::State& state)
{
    testing_support::TempDir dir;
    const FSSpec photo = SpecOf(PhotoFile(dir, 4000, 3000));
    cardtest::Card c;
    auto place = [&](CDisplayObject& o, const Rect& r, SInt32 layer) {
        o.PlaceInSuperImageAt(r.left, r.top, false);
        o.ResizeFrameTo(static_cast<SInt16>(r.right - r.left), static_cast<SInt16>(r.bottom - r.top), false);
        o.SetUserCon(layer);
        c.site->addObject(o, false);
    };
    for (int i = 0; i < 2; ++i) {
        TDOCreator<CDOPicture> p(*c.site, true);
        p->setPictFile(photo, false);
        place(*p.get(), i == 0 ? Rect{20, 20, 215, 305} : Rect{240, 40, 410, 285}, 1);
        if (i == 1) p->SetAngle(17);
    }
    for (int i = 0; i < 10; ++i) {
        TDOCreator<CDOAutoText> t(*c.site, true);
        t->setText(MString("\x89\xEA\x89\xEA\x90\x56\x94\x4E"));  // 謹賀新年
        t->setVertical(i % 2 == 0);
        place(*t.get(), Rect{static_cast<SInt16>(30 + i * 40), 20, static_cast<SInt16>(60 + i * 40), 300}, 2);
    }
    FSSpec out = SpecOf(dir / "card.jpg");
    for (auto _ : state) SaveSiteToJpeg(*c.site, out);
}
BENCHMARK(BM_ExportPortraitCardAsJpeg)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Adding a 12-megapixel photo to the card as the card view does: a picture object made on the
// site, the file read, checked and decoded, placed, and the card drawn again. The peak memory
// above what the program held before is reported.
void BM_AddTwelveMegapixelPhotoToTheCard(benchmark::State& state)
{
    testing_support::TempDir dir;
    const FSSpec photo = SpecOf(PhotoFile(dir, 4000, 3000));
    cardtest::Card c;
    long peak = 0;
    for (auto _ : state) {
        ResetPeakRss();
        const long idle = CurrentRss();
        {
            TDOCreator<CDOPicture> p(*c.site, true);
            p->setPictFile(photo, false);
            p->PlaceInSuperImageAt(20, 100, false);
            p->ResizeFrameTo(285, 214, false);
            c.site->addObject(*p.get(), false);
            c.root->Draw(nullptr);
            peak = std::max(peak, PeakRss() - idle);
            delete p.get();
        }
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
}
BENCHMARK(BM_AddTwelveMegapixelPhotoToTheCard)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
