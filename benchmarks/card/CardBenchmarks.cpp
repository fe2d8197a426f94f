// The card design's drawing: a full redraw of a card with 20 objects, one step of a drag with
// its outline, and a long vertical text laid out and drawn at print resolution.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "card/CDOAutoText.h"
#include "card/CMoveGhost.h"
#include "card/CObjectList.h"
#include "card/CPostcardSite.h"
#include "card/PrintUtils.h"
#include "design/RegisterDisplayObjects.h"
#include "card/TDOCreator.h"
#include "platform/core/Endian.h"
#include "platform/framework/LDataStream.h"
#include "platform/framework/LGrafPortView.h"
#include "platform/qd/Fonts.h"
#include "platform/qd/GWorld.h"
#include "tests/support/SiteData.h"
#include "tests/support/TestSupport.h"

using testing_support::SJ;

namespace {

// A postcard site in an offscreen root the size of the card.
class Card {
public:
    Card(SInt16 width, SInt16 height)
    {
        RegisterAllDisplayObjects();
        SetPaperAndPageRect(Rect{-9, -9, 411, 274}, Rect{0, 0, 402, 265});
        const Rect bounds{0, 0, height, width};
        NewGWorld(&mWorld, 32, &bounds, nullptr, nullptr, 0);
        root = std::make_unique<LGrafPortView>(reinterpret_cast<GrafPtr>(mWorld), SDimension16{width, height});
        std::string data = testing_support::SiteData('Pcvw', width, height);
        LDataStream s(data.data(), static_cast<SInt32>(data.size()));
        LPane::SetDefaultView(root.get());
        site = new CPostcardSite(&s);
        LPane::SetDefaultView(nullptr);
        site->FinishCreate();
    }
    ~Card()
    {
        root.reset();
        DisposeGWorld(mWorld);
        UnregisterAllDisplayObjects();
    }
    Card(const Card&) = delete;
    Card& operator=(const Card&) = delete;

    CDOAutoText& addText(const std::string& sjis, SInt16 l, SInt16 t, SInt16 r, SInt16 b, bool vertical)
    {
        TDOCreator<CDOAutoText> text(*site, true);
        text->setText(MString(sjis.c_str()));
        text->setVertical(vertical);
        text->SetUserCon(2);
        text->PlaceInSuperImageAt(l, t, false);
        text->ResizeFrameTo(static_cast<SInt16>(r - l), static_cast<SInt16>(b - t), false);
        site->addObject(*text.get(), false);
        return *text.get();
    }

    std::unique_ptr<LGrafPortView> root;
    CPostcardSite* site = nullptr;

private:
    GWorldPtr mWorld = nullptr;
};

std::string Chars(int n)
{
    const std::string pool = SJ("謹賀新年旧年中は大変お世話になりました本年もどうぞよろしくお願い申し上げます。令和八年元旦、");
    std::string out;
    for (int i = 0; out.size() < static_cast<size_t>(2 * n); i = (i + 2) % static_cast<int>(pool.size())) out += pool.substr(static_cast<size_t>(i), 2);
    return out;
}

// Ten texts of 40 characters, half vertical, and ten short ones, on a card at the big or small size.
void FillCard(Card& c, SInt16 width)
{
    const SInt16 cell = static_cast<SInt16>(width / 10);
    for (SInt16 i = 0; i < 10; ++i) {
        const bool vertical = i % 2 == 0;
        const std::string text = Chars(20) + "\r" + Chars(20);
        if (vertical)
            c.addText(text, static_cast<SInt16>(i * cell), 10, static_cast<SInt16>((i + 1) * cell), static_cast<SInt16>(10 + 8 * cell), true);
        else
            c.addText(text, 10, static_cast<SInt16>(10 + i * cell), static_cast<SInt16>(width - 10), static_cast<SInt16>(10 + (i + 1) * cell), false);
        CDOAutoText& s = c.addText(SJ("〒") + Chars(6), static_cast<SInt16>(i * cell), static_cast<SInt16>(12 * cell),
                                   static_cast<SInt16>((i + 1) * cell), static_cast<SInt16>(14 * cell), false);
        s.SetAutoSize(false);
        s.SetSize(10);
    }
}

void BM_FullRedrawTwentyObjects(benchmark::State& state)
{
    const SInt16 width = static_cast<SInt16>(state.range(0));
    const SInt16 height = static_cast<SInt16>(width * 964 / 650);
    Card c(width, height);
    FillCard(c, width);
    c.root->Refresh();
    c.root->UpdatePort();  // the sizes are fitted once, as on the first showing
    for (auto _ : state) {
        c.root->Refresh();
        c.root->UpdatePort();
    }
}
BENCHMARK(BM_FullRedrawTwentyObjects)->Arg(325)->Arg(650)->Unit(benchmark::kMillisecond);

void BM_DragStepWithGhost(benchmark::State& state)
{
    Card c(650, 964);
    FillCard(c, 650);
    c.root->Refresh();
    c.root->UpdatePort();
    CObjectList selected;
    c.site->makeObjectList(selected, false);
    while (selected.count() > 3) selected.RemoveAt(1, selected.count() - 1, false);
    c.site->FocusDraw();
    CMoveGhost ghost(selected, Point{300, 300});
    Rect limit;
    c.site->getLimitRect(limit);
    ghost.start(limit);
    SInt16 step = 0;
    for (auto _ : state) {
        step = static_cast<SInt16>((step + 1) % 100);
        ghost.move(0, Point{static_cast<SInt16>(300 + step), static_cast<SInt16>(300 + step)});
    }
    ghost.cancel();
}
BENCHMARK(BM_DragStepWithGhost)->Unit(benchmark::kMicrosecond);

// 200 characters set vertically on a card drawn at 600 dpi (2358 x 3500 pixels), sized to fit
// its frame: the fitting search and the drawing.
void BM_VerticalText200At600Dpi(benchmark::State& state)
{
    Card c(2358, 3500);
    std::string text;
    for (int line = 0; line < 10; ++line) text += (line ? "\r" : "") + Chars(20);
    CDOAutoText& t = c.addText(text, 200, 200, 2158, 3300, true);
    c.root->Refresh();
    c.root->UpdatePort();
    for (auto _ : state) {
        t.ResizeFrameBy(0, 0, false);  // the size is fitted again
        t.Draw(nullptr);
    }
    state.counters["size"] = t.getSize();
}
BENCHMARK(BM_VerticalText200At600Dpi)->Unit(benchmark::kMillisecond);

}  // namespace
