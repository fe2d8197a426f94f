// Drawing a screen full of a 1000-row text table, at the top and scrolled into the middle, and
// scrolling it by a row.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/framework/LGrafPortView.h"
#include "platform/framework/LScrollerView.h"
#include "platform/framework/LTextTableView.h"
#include "platform/qd/GWorld.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr SInt16 kWidth = 1024, kHeight = 768;

// Builds the view tree once for each benchmark: a root view on an offscreen world, a scroller
// filling it and the table inside the scroller. The table is reached through a plain pointer and
// is valid only as long as root.
class ScreenOfTable {
public:
    ScreenOfTable()
    {
        const Rect bounds{0, 0, kHeight, kWidth};
        NewGWorld(&mWorld, 32, &bounds, nullptr, nullptr, 0);
        root = std::make_unique<LGrafPortView>(reinterpret_cast<GrafPtr>(mWorld), SDimension16{kWidth, kHeight});
        SPaneInfo pane;
        pane.paneID = 1;
        pane.width = kWidth;
        pane.height = kHeight;
        pane.superView = root.get();
        auto* scroller = new LScrollerView(pane, SViewInfo{}, -1, 0, 0, 0, 16, nullptr, true);
        pane.paneID = 2;
        // 16 pixels narrower than the scroller, which leaves room for the vertical bar.
        pane.width = kWidth - 16;
        pane.superView = scroller;
        SViewInfo view;
        view.scrollUnit = {1, 16};
        STableInfo info;
        info.geometry = STableInfo::geometry_Multi;
        info.rowHeight = 16;
        info.colWidth = 150;
        info.selector = STableInfo::selector_MultiRow;
        // The table starts with the single frozen row alone; the thousand body rows are put in
        // below it.
        info.rows = 1;
        info.cols = 6;
        info.cellDataSize = 0;
        STextTableInfo text;
        text.frozenRows = 1;
        table = new LTextTableView(pane, view, info, text, nullptr);
        scroller->InstallView(table);
        const std::string cells[] = {testing_support::SJ("山田太郎"), testing_support::SJ("やまだたろう"),
                                     testing_support::SJ("東京都千代田区千代田"), "100-0001",
                                     testing_support::SJ("株式会社見本"), "03-1234-5678"};
        // Lives until the constructor returns, so it spans all the inserts and selections and not
        // just one of them.
        StDeferTableAdjustment defer(table);
        // Rows count from 1 and row 1 is the frozen one, so the body is 2 to 1001. Each new row
        // goes in after row - 1 and is filled before the next.
        for (TableIndexT row = 2; row <= 1001; ++row) {
            table->InsertRows(1, row - 1);
            for (TableIndexT col = 1; col <= 6; ++col)
                table->SetCellData(STableCell(row, col), cells[col - 1].data(), static_cast<UInt32>(cells[col - 1].size()));
        }
        // Every seventh row from 10 to 997 is selected, 142 in all, so that a screen of about 48
        // rows has both plain and highlighted ones to draw.
        for (TableIndexT row = 10; row <= 1001; row += 7) table->SelectCell(STableCell(row, 1));
        root->Activate();
    }
    ~ScreenOfTable()
    {
        // The views go before the world, since the root view draws through its port.
        root.reset();
        DisposeGWorld(mWorld);
    }
    void DrawAll()
    {
        // Marks the whole root as needing a redraw; without this, UpdatePort would find nothing to
        // draw after the first pass.
        root->Refresh();
        root->UpdatePort();
    }

    std::unique_ptr<LGrafPortView> root;
    LTextTableView* table = nullptr;

private:
    GWorldPtr mWorld = nullptr;
};

void BM_DrawScreenOfTableAtTheTop(benchmark::State& state)
{
    ScreenOfTable screen;
    for (auto _ : state) screen.DrawAll();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawScreenOfTableAtTheTop)->Unit(benchmark::kMillisecond);

void BM_DrawScreenOfTableInTheMiddle(benchmark::State& state)
{
    ScreenOfTable screen;
    // Row 520 lies about halfway down. The scroll happens before the loop, so only drawing is
    // timed.
    screen.table->ScrollCellIntoFrame(STableCell(520, 1));
    for (auto _ : state) screen.DrawAll();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawScreenOfTableInTheMiddle)->Unit(benchmark::kMillisecond);

void BM_ScrollTableByARow(benchmark::State& state)
{
    ScreenOfTable screen;
    // Draws the full screen first, so that the timed passes begin with a finished image to scroll.
    screen.DrawAll();
    SInt32 step = 16;
    for (auto _ : state) {
        // A false result means the image is pinned at an end and didn't move. The step is then
        // reversed, and the next pass scrolls the other way, so the loop can run for any number of
        // iterations. 16 is the row height.
        if (!screen.table->ScrollPinnedImageBy(0, step, true)) step = -step;
        screen.root->UpdatePort();
    }
}
BENCHMARK(BM_ScrollTableByARow)->Unit(benchmark::kMillisecond);

}  // namespace
