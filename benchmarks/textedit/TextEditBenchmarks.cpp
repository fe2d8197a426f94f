// TextEdit at the size of the longest texts the program edits: typing, laying out and drawing.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/qd/Fonts.h"
#include "platform/qd/GWorld.h"
#include "platform/qd/QuickDraw.h"
#include "platform/toolbox/TextEdit.h"
#include "tests/support/TestSupport.h"

namespace {

// Leaves its world as the current port with font and size set, because a new TextEdit record takes
// these from the current port. It must therefore be built before the record and outlive it.
class Port {
public:
    Port()
    {
        Rect r{0, 0, 400, 400};
        NewGWorld(&mWorld, 32, &r, nullptr, nullptr, 0);
        SetGWorld(mWorld, nullptr);
        TextFont(kFontIDJapaneseGothic);
        TextSize(12);
    }
    ~Port() { DisposeGWorld(mWorld); }
    Port(const Port&) = delete;
    Port& operator=(const Port&) = delete;

private:
    GWorldPtr mWorld = nullptr;
};

// Mixed Japanese and ASCII paragraphs, about n bytes.
std::string Text(size_t n)
{
    const std::string para = testing_support::SJ("山田太郎様 東京都千代田区 1-2-3 ") + "Quellmarin text\r";
    // Only whole paragraphs are added, so the text is never longer than n and less than one
    // paragraph shorter; an n below one paragraph gives an empty string.
    std::string s;
    while (s.size() + para.size() <= n) s += para;
    return s;
}

void BM_TypeAtTheEndOfALongText(benchmark::State& state)
{
    Port port;
    Rect r{0, 0, 400, 300};
    TEHandle te = TEStyleNew(&r, &r);
    const std::string text = Text(static_cast<size_t>(state.range(0)));
    // Setting the text leaves the insertion point behind its last character, which is where the
    // keys go.
    TESetText(text.data(), static_cast<SInt32>(text.size()), te);
    for (auto _ : state) {
        TEKey('a', te);
        // Backspace takes the letter out again, so the text has the same length at the start of
        // each pass. The pair counts as two items.
        TEKey(0x08, te);
    }
    state.SetItemsProcessed(state.iterations() * 2);
    TEDispose(te);
}
BENCHMARK(BM_TypeAtTheEndOfALongText)->Arg(1000)->Arg(30000);

void BM_LayOutAndDraw(benchmark::State& state)
{
    Port port;
    Rect r{0, 0, 400, 300};
    TEHandle te = TENew(&r, &r);
    const std::string text = Text(30000);
    TESetText(text.data(), static_cast<SInt32>(text.size()), te);
    for (auto _ : state) {
        // Breaks all the lines anew each time, so that layout is timed together with drawing.
        TECalText(te);
        TEUpdate(&r, te);
    }
    TEDispose(te);
}
BENCHMARK(BM_LayOutAndDraw);

}  // namespace
