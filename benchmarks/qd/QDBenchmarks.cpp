// Speed of the drawing paths a card export and the screen lean on.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/MacMemory.h"
#include "platform/media/Components.h"
#include "platform/qd/Fonts.h"
#include "platform/qd/GWorld.h"
#include "platform/qd/JpegCodec.h"
#include "platform/qd/PNGCodec.h"
#include "platform/qd/PNGWriter.h"
#include "platform/qd/QuickDraw.h"

namespace {

// A postcard (100 x 148 mm) at 300 dots per inch.
constexpr SInt16 kCardWidth = 1181;
// 100 / 25.4 * 300 is 1181.1 and 148 / 25.4 * 300 is 1748.03, taken to whole dots.
constexpr SInt16 kCardHeight = 1748;

// Owns an offscreen world of card size, filled at construction with blocks of 4 by 4 pixels and
// disposed of with the object. The port that was current before is put back, so building a card
// leaves the caller's drawing target alone.
struct Card {
    GWorldPtr world = nullptr;
    explicit Card(SInt16 depth = 32)
    {
        // A Rect is top, left, bottom, right, so the height comes before the width.
        Rect r{0, 0, kCardHeight, kCardWidth};
        NewGWorld(&world, depth, &r, nullptr, nullptr, 0);
        CGrafPtr save;
        GDHandle dev;
        GetGWorld(&save, &dev);
        SetGWorld(world, nullptr);
        // Something like a photograph: smooth colour changes.
        for (SInt16 y = 0; y < kCardHeight; y += 4)
            for (SInt16 x = 0; x < kCardWidth; x += 4) {
                // The factors spread the card over nearly the whole 16-bit range: red ends at 1180
                // * 55 = 64900. Only blue runs over, near the bottom right corner, where x + y =
                // 2852 gives 65596 and the cast wraps it to 60.
                RGBColor c{static_cast<UInt16>(x * 55), static_cast<UInt16>(y * 37), static_cast<UInt16>((x + y) * 23)};
                RGBForeColor(&c);
                // The last column starts at x = 1180 and reaches 1184, past the right edge at
                // 1181; the port clips the rest.
                Rect px{y, x, static_cast<SInt16>(y + 4), static_cast<SInt16>(x + 4)};
                PaintRect(&px);
            }
        SetGWorld(save, dev);
    }
    ~Card() { DisposeGWorld(world); }
    const BitMap* bits() const { return GetPortBitMapForCopyBits(world); }
};

// The source is 32 bits deep in both runs. A depth of 32 for the destination times a plain copy, 8
// adds the conversion of each pixel. Items are pixels, 1181 * 1748 = 2064388 a pass.
void BM_CopyBitsPostcard(benchmark::State& state)
{
    Card src;
    Card dst(static_cast<SInt16>(state.range(0)));
    Rect r{0, 0, kCardHeight, kCardWidth};
    for (auto _ : state) CopyBits(src.bits(), dst.bits(), &r, &r, srcCopy, nullptr);
    state.SetItemsProcessed(state.iterations() * kCardWidth * kCardHeight);
}
BENCHMARK(BM_CopyBitsPostcard)->Arg(32)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_CopyBitsPostcardScaledToScreen(benchmark::State& state)
{
    Card src;
    GWorldPtr screen = nullptr;
    // 405 by 600 keeps the card's proportions: both sides shrink by about 2.9.
    Rect s{0, 0, 600, 405};
    NewGWorld(&screen, 32, &s, nullptr, nullptr, 0);
    Rect r{0, 0, kCardHeight, kCardWidth};
    for (auto _ : state) CopyBits(src.bits(), GetPortBitMapForCopyBits(screen), &r, &s, ditherCopy, nullptr);
    DisposeGWorld(screen);
}
BENCHMARK(BM_CopyBitsPostcardScaledToScreen)->Unit(benchmark::kMillisecond);

void BM_DrawText(benchmark::State& state)
{
    GWorldPtr world = nullptr;
    Rect r{0, 0, 200, 1000};
    NewGWorld(&world, 32, &r, nullptr, nullptr, 0);
    // The text calls below work on the current port, so the world has to be made current before
    // the font and size are set.
    SetGWorld(world, nullptr);
    SInt16 mincho = 0;
    Str255 name;
    // The font is looked up from its constant to a name and from the name to the number that
    // TextFont takes.
    GetFontName(kFontIDJapaneseMincho, name);
    GetFNum(name, &mincho);
    TextFont(mincho);
    TextSize(static_cast<SInt16>(state.range(0)));
    // 謹賀新年 旧年中は大変お世話になりました
    const std::string text =
        "\x8B\xD1\x89\xEA\x90\x56\x94\x4E\x81\x40\x8B\x8C\x94\x4E\x92\x86\x82\xCD\x91\xE5\x95\xCF\x82\xA8\x90\xA2\x98\x62"
        "\x82\xC9\x82\xC8\x82\xE8\x82\xDC\x82\xB5\x82\xBD";
    for (auto _ : state) {
        // Drawing text moves the pen to its end, so each pass has to go back to the left edge;
        // otherwise later passes would run off the port and draw nothing.
        MoveTo(0, static_cast<SInt16>(state.range(0) + 10));
        DrawText(text.data(), 0, static_cast<SInt16>(text.size()));
    }
    // The text holds two-byte characters only, so its 40 bytes count as 20 items.
    state.SetItemsProcessed(state.iterations() * static_cast<SInt64>(text.size() / 2));
    // The world is no longer the current port by the time it is disposed of.
    SetGWorld(nullptr, nullptr);
    DisposeGWorld(world);
}
BENCHMARK(BM_DrawText)->Arg(12)->Arg(48);

void BM_TextWidth(benchmark::State& state)
{
    GWorldPtr world = nullptr;
    Rect r{0, 0, 10, 10};
    NewGWorld(&world, 32, &r, nullptr, nullptr, 0);
    SetGWorld(world, nullptr);
    TextSize(12);
    const std::string text = "\x8E\x52\x93\x63\x91\xBE\x98\x59 Yamada 1-2-3";  // 山田太郎
    // The width is handed to DoNotOptimize so that the compiler can't drop a call whose result
    // nobody reads.
    for (auto _ : state) benchmark::DoNotOptimize(TextWidth(text.data(), 0, static_cast<SInt16>(text.size())));
    SetGWorld(nullptr, nullptr);
    DisposeGWorld(world);
}
BENCHMARK(BM_TextWidth);

// The exporter is opened, set up and closed inside the loop, so the time is that of a whole export
// and not of the compression alone. The output handle is made once and used again by each pass.
void BM_JpegExportPostcard(benchmark::State& state)
{
    Card card;
    Handle out = NewHandle(0);
    for (auto _ : state) {
        GraphicsExportComponent ge = nullptr;
        OpenADefaultComponent(GraphicsExporterComponentType, 'JPEG', &ge);
        GraphicsExportSetInputGWorld(ge, card.world);
        GraphicsExportSetCompressionQuality(ge, codecHighQuality);
        // The resolution is a 16.16 fixed-point number, with the whole dots per inch in the upper
        // half.
        GraphicsExportSetResolution(ge, 300 << 16, 300 << 16);
        GraphicsExportSetOutputHandle(ge, out);
        UInt32 written = 0;
        GraphicsExportDoExport(ge, &written);
        CloseComponent(ge);
        benchmark::DoNotOptimize(written);
    }
    DisposeHandle(out);
}
BENCHMARK(BM_JpegExportPostcard)->Unit(benchmark::kMillisecond);

// The one PNG writer and reader over a postcard at 300 dpi.
void BM_PngEncodePostcard(benchmark::State& state)
{
    Card card;
    std::vector<UInt8> bytes;
    for (auto _ : state) benchmark::DoNotOptimize(qd::EncodePNG(GetGWorldPixMap(card.world), bytes));
}
BENCHMARK(BM_PngEncodePostcard)->Unit(benchmark::kMillisecond);

// The card is encoded once before the loop, so only decoding is timed; the same image object
// receives each result.
void BM_PngDecodePostcard(benchmark::State& state)
{
    Card card;
    std::vector<UInt8> bytes;
    qd::EncodePNG(GetGWorldPixMap(card.world), bytes);
    qd::PNGImage image;
    for (auto _ : state) benchmark::DoNotOptimize(qd::DecodePNG(bytes.data(), bytes.size(), qd::PNGLayout::ARGB, image));
}
BENCHMARK(BM_PngDecodePostcard)->Unit(benchmark::kMillisecond);

}  // namespace
