#include <gtest/gtest.h>

#include "platform/framework/LApplication.h"
#include "platform/framework/LScrollBar.h"
#include "platform/framework/LWindow.h"
#include "platform/framework/StSavers.h"
#include "platform/qd/QuickDraw.h"
#include "tests/platform/framework/WindowHarness.h"
#include "widgets/CGridView.h"

namespace {

struct App : LApplication {};

// A grid whose cells draw nothing, with what was drawn recorded.
class TestGrid : public CGridView {
public:
    using CGridView::CGridView;
    using CGridView::CalcVisible;
    using CGridView::DoNavigationKey;
    int selectionChanges = 0;

protected:
    void SelectionChanged(const SCell32& c, const SRect32& s) override
    {
        ++selectionChanges;
        CGridView::SelectionChanged(c, s);
    }
};

class GridView : public WindowHarness {
protected:
    // A window at (100, 50) of 300 x 200 holding the grid at (10, 10).
    TestGrid* MakeGrid(SGridViewInfo info, SInt16 width = 200, SInt16 height = 100)
    {
        SWindowInfo w;
        w.bounds = Rect{50, 100, 250, 400};
        window = new LWindow(w, &app);
        SPaneInfo pane;
        pane.paneID = 'Grid';
        pane.width = width;
        pane.height = height;
        pane.left = 10;
        pane.top = 10;
        pane.superView = window;
        SViewInfo view;
        view.imageSize = SDimension32{width, height};
        grid = new TestGrid(pane, view, info);
        window->Show();
        Turns(3);
        return grid;
    }
    void Turns(int n)
    {
        for (int i = 0; i < n; ++i) app.ProcessNextEvent();
    }
    static SGridViewInfo Info(SInt32 rows, SInt32 cols, UInt32 attributes = kGridSelectable, UInt8 fixedRows = 0,
                              UInt8 fixedCols = 0)
    {
        SGridViewInfo i;
        i.rows = rows;
        i.cols = cols;
        i.defaultRowHeight = 10;
        i.defaultColWidth = 20;
        i.gridLineWidth = 1;
        i.attributes = attributes;
        i.fixedRows = fixedRows;
        i.fixedCols = fixedCols;
        return i;
    }
    // Screen point of a point in the window's (the grid's local) coordinates.
    std::string At(SInt16 h, SInt16 v) const { return std::to_string(100 + h) + " " + std::to_string(50 + v); }

    App app;
    LWindow* window = nullptr;
    TestGrid* grid = nullptr;
};

Rect CellRect(CGridView& g, SInt32 row, SInt32 col)
{
    Rect r;
    g.GetCellRect(SCell32(row, col), r);
    return r;
}

}  // namespace

TEST_F(GridView, CellsLieOnePixelLineApartAndLinesBelongToTheRowAbove)
{
    auto* g = MakeGrid(Info(20, 12, kGridSelectable, 1, 1));
    // The local frame starts at (10, 10) in the window.
    EXPECT_EQ(CellRect(*g, 0, 0).top, 10);
    Rect r = CellRect(*g, 2, 3);
    EXPECT_EQ(r.top, 10 + 2 * 11);
    EXPECT_EQ(r.left, 10 + 3 * 21);
    EXPECT_EQ(r.bottom - r.top, 10);
    EXPECT_EQ(g->GetVisibleRows(), 9);  // (100 - 11) / 11 rows start inside the frame, the last cut
    EXPECT_EQ(g->GetVisibleCols(), 9);

    struct Hit {
        SInt16 v;
        SInt32 row;
    } hits[] = {{10, 0}, {20, 0}, {21, 0}, {22, 1}, {32, 1}, {33, 2}};
    for (auto h : hits) {
        SCell32 c;
        g->FindCellHitBy(Point{h.v, 15}, c);
        EXPECT_EQ(c.row, h.row) << h.v;
    }

    // A row of height minus the line width takes no room.
    g->SetRowHeight(-5, 1, 2, false);
    EXPECT_EQ(g->GetRowHeight(2), -1);
    EXPECT_EQ(CellRect(*g, 3, 1).top, 10 + 2 * 11);
    EXPECT_EQ(g->GetRowHeight(-1), 10);
    EXPECT_EQ(g->GetRowHeight(500), 10);
    // The default height again empties the individual heights without recalculating.
    g->SetDefaultRowHeight(10, false);
    EXPECT_EQ(g->GetRowHeight(2), 10);

    g->RemoveRows(100, 15, false);
    EXPECT_EQ(g->GetRows(), 15);
    g->RemoveRows(1, 15, false);
    EXPECT_EQ(g->GetRows(), 15);
}

TEST_F(GridView, FewerRowsThanFixedRowsGiveTheFixedRows)
{
    auto* g = MakeGrid(Info(1, 0, kGridSelectable, 3, 2));
    EXPECT_EQ(g->GetRows(), 3);
    EXPECT_EQ(g->GetCols(), 2);
    auto* empty = new TestGrid(SPaneInfo{1, 50, 50, true, true, {}, 0, 0, 0, window}, SViewInfo{}, Info(0, 0));
    EXPECT_EQ(empty->GetTopRow(), 0);
    EXPECT_EQ(empty->GetVisibleRows(), 0);
}

TEST_F(GridView, SelectionReplacesTheFixedBandAndSpansWholeRows)
{
    auto* g = MakeGrid(Info(10, 5, kGridSelectable | kGridRangeSelect, 1, 1));
    g->SetSelection(SCell32(0, 0), SCell32(3, 2));
    EXPECT_EQ(g->GetCurrentCell(), SCell32(1, 1));
    SCell32 tl, br;
    g->GetSelection(tl, br);
    EXPECT_EQ(tl, SCell32(1, 1));
    EXPECT_EQ(br, SCell32(3, 2));
    EXPECT_TRUE(g->IsSelected(SCell32(2, 2)));
    EXPECT_FALSE(g->IsSelected(SCell32(4, 2)));

    // Clicks: shift extends from the current cell; the fixed row selects whole columns, the
    // corner everything scrollable.
    g->ClickCell(SCell32(5, 3), shiftKey);
    g->GetSelection(tl, br);
    EXPECT_EQ(tl, SCell32(1, 1));
    EXPECT_EQ(br, SCell32(5, 3));
    g->ClickCell(SCell32(0, 2), 0);
    g->GetSelection(tl, br);
    EXPECT_EQ(tl, SCell32(1, 2));
    EXPECT_EQ(br, SCell32(9, 2));
    g->ClickCell(SCell32(0, 0), 0);
    g->GetSelection(tl, br);
    EXPECT_EQ(tl, SCell32(1, 1));
    EXPECT_EQ(br, SCell32(9, 4));

    g->SetSelection(SCell32(-1, 0), SCell32(2, 2));
    EXPECT_EQ(g->GetCurrentCell(), SCell32());
    EXPECT_FALSE(g->IsSelected(SCell32(2, 2)));
}

TEST_F(GridView, WholeRowsAndSingleCellsFollowTheAttributes)
{
    auto* g = MakeGrid(Info(10, 5, kGridSelectable | kGridWholeRows | kGridRangeSelect, 1, 1));
    g->SetSelection(SCell32(2, 3), SCell32(4, 3));
    SCell32 tl, br;
    g->GetSelection(tl, br);
    EXPECT_EQ(tl, SCell32(2, 0));
    EXPECT_EQ(br, SCell32(4, 4));
    const int before = g->selectionChanges;
    g->ClickCell(SCell32(0, 2), 0);  // a fixed row selects nothing with whole rows
    EXPECT_EQ(g->selectionChanges, before);

    auto* plain = MakeGrid(Info(10, 5));
    plain->ClickCell(SCell32(1, 1), 0);
    plain->ClickCell(SCell32(4, 3), shiftKey);  // shift without range selection is ignored
    plain->GetSelection(tl, br);
    EXPECT_EQ(tl, SCell32(4, 3));
    EXPECT_EQ(br, SCell32(4, 3));

    auto* none = MakeGrid(Info(10, 5, 0));
    none->SetSelection(SCell32(1, 1), SCell32(1, 1));
    EXPECT_EQ(none->GetCurrentCell(), SCell32());
}

TEST_F(GridView, ScrollRangesStepsAndVisibility)
{
    SGridViewInfo info = Info(30, 3, kGridSelectable, 1, 0);
    info.hasVertScrollBar = 1;
    auto* g = MakeGrid(info);
    SInt32 lo = 0, hi = 0;
    g->CalcVertScrollRange(lo, hi);
    EXPECT_EQ(lo, 1);
    // The scroll frame is 89 pixels high below the fixed row: rows 22 to 29 (8 rows of 11) fit.
    EXPECT_EQ(hi, 22);
    ASSERT_NE(g->GetVertScrollBar(), nullptr);
    EXPECT_EQ(g->GetVertScrollBar()->GetMaxValue(), 22);

    g->ScrollBy(0, 5, true);
    EXPECT_EQ(g->GetTopRow(), 6);
    g->ScrollBy(0, -100, true);
    EXPECT_EQ(g->GetTopRow(), 1);
    g->ScrollTo(0, 500, true);
    EXPECT_EQ(g->GetTopRow(), 22);
    g->VertScroll(kControlPageUpPart);
    EXPECT_EQ(g->GetTopRow(), 14);
    g->VertScroll(kControlPageDownPart);  // by the 9 visible rows less one
    EXPECT_EQ(g->GetTopRow(), 22);
    g->MakeVisible(0, 2, true);
    EXPECT_EQ(g->GetTopRow(), 2);
    g->MakeVisible(0, 15, true);  // shown at the bottom edge
    EXPECT_EQ(g->GetTopRow(), 8);
    EXPECT_EQ(g->GetVertScrollBar()->GetValue(), 8);

    // All rows fit: the range is the fixed rows alone.
    auto* small = MakeGrid(Info(4, 3, kGridSelectable, 1, 0));
    small->CalcVertScrollRange(lo, hi);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 1);

    // One visible row: page down moves by one.
    SGridViewInfo tall = Info(10, 1);
    tall.defaultRowHeight = 150;
    tall.hasVertScrollBar = 1;
    auto* t = MakeGrid(tall);
    t->VertScroll(kControlPageDownPart);
    EXPECT_EQ(t->GetTopRow(), 1);
}

TEST_F(GridView, ArrowKeysMoveTheSelectionAndAreUsedEvenWithNone)
{
    auto* g = MakeGrid(Info(30, 3, kGridSelectable | kGridRangeSelect));
    EventRecord key{};
    key.what = keyDown;
    key.message = kDownArrowCharCode;
    EXPECT_EQ(g->DoNavigationKey(key), 0);
    EXPECT_EQ(g->GetCurrentCell(), SCell32());
    g->SetSelection(SCell32(8, 1), SCell32(8, 1));
    EXPECT_TRUE(g->HandleKeyPress(key));
    EXPECT_EQ(g->GetCurrentCell(), SCell32(9, 1));
    EXPECT_GT(g->GetTopRow(), 0);  // scrolled to show row 9
    key.modifiers = shiftKey;
    key.message = kRightArrowCharCode;
    g->HandleKeyPress(key);
    SCell32 tl, br;
    g->GetSelection(tl, br);
    EXPECT_EQ(tl, SCell32(9, 1));
    EXPECT_EQ(br, SCell32(9, 2));
    key.message = 'a';
    EXPECT_EQ(g->DoNavigationKey(key), 6);
}

TEST_F(GridView, DrawsTheFixedBandToOnePixelPastTheLastColumnAndHilitesTheSelection)
{
    auto* g = MakeGrid(Info(5, 3, kGridSelectable | kGridRangeSelect | kGridBodyHorizLines | kGridBodyVertLines, 1, 0));
    g->SetSelection(SCell32(2, 1), SCell32(2, 1));
    Turns(3);
    // Three columns of 20 and their lines end at 63; the band is painted through x = 63.
    const SInt16 y = 50 + 10 + 5;
    EXPECT_EQ(ScreenPixel(100 + 10 + 62, y), 0xCCCCCCu);
    EXPECT_NE(ScreenPixel(100 + 10 + 64, y), 0xCCCCCCu);
    // Without the current cell's own hilite a single cell shows a one-pixel border.
    Rect r = CellRect(*g, 2, 1);
    const UInt32 border = ScreenPixel(100 + r.left, 50 + r.top + 3);
    const UInt32 inside = ScreenPixel(100 + r.left + 5, 50 + r.top + 5);
    EXPECT_NE(border, inside);
    EXPECT_EQ(inside, 0xFFFFFFu);
}

TEST_F(GridView, ClicksSelectAndDraggingALineInTheFixedBandResizesIt)
{
    auto* g = MakeGrid(Info(10, 4, kGridSelectable | kGridResizeRows | kGridResizeCols, 1, 1));
    Script("click " + At(60, 40));
    Turns(5);
    EXPECT_EQ(g->GetCurrentCell(), SCell32(2, 2));
    // The line below row 1 lies at 10 + 2 * 11 - 1 = 31, in the fixed column.
    Script("drag " + At(15, 31) + " " + At(15, 41) + " steps 4");
    Turns(10);
    EXPECT_EQ(g->GetRowHeight(1), 20);
    // A drag released where it started changes nothing.
    Script("drag " + At(15, 41) + " " + At(15, 41));
    Turns(10);
    EXPECT_EQ(g->GetRowHeight(1), 20);
    // A column line in the fixed row.
    Script("drag " + At(51, 15) + " " + At(61, 15) + " steps 3");
    Turns(10);
    EXPECT_EQ(g->GetColWidth(1), 30);
}

TEST_F(GridView, ARowOrColumnRedrawsItsFixedCellsWhenNoScrolledCellIsInView)
{
    // The fixed band fills the frame across, so no scrolled column (row) is in view.
    struct Case {
        bool rows;
        SGridViewInfo info;
        SInt16 width, height;
    } cases[] = {{true, Info(10, 3, kGridSelectable, 0, 1), 20, 100}, {false, Info(3, 10, kGridSelectable, 1, 0), 200, 10}};
    for (const Case& c : cases) {
        auto* g = MakeGrid(c.info, c.width, c.height);
        ASSERT_EQ(c.rows ? g->GetVisibleCols() : g->GetVisibleRows(), 0);
        if (c.rows) g->RefreshRows(4, 1);
        else g->RefreshCols(4, 1);
        const Rect cell = c.rows ? CellRect(*g, 4, 0) : CellRect(*g, 0, 4);
        StRegion update;
        GetWindowRegion(window->GetMacWindow(), kWindowUpdateRgn, update);
        EXPECT_TRUE(PtInRgn(Point{static_cast<SInt16>(50 + cell.top + 2), static_cast<SInt16>(100 + cell.left + 2)}, update))
            << (c.rows ? "rows" : "columns");
    }
}
