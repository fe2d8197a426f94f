/*
 * Drives the table views through clicks, key presses, scrolling and drawing on an offscreen root,
 * and checks geometry, storage, selection, broadcasts and pixels against worked numbers. Plain
 * tests build a table on the stack or on the heap, while two fixtures share a text table: one
 * records its messages, the other puts a thousand rows in a scroller. Steps in the table-driven
 * tests build on each other, since the selection and its anchor carry over from one click or key
 * to the next. Drawing tests activate or refresh the root first and take its focus again before
 * they read pixels. The last test builds the same classes from resource bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/tables/TableTestSupport.h"
#include "platform/framework/LColumnView.h"
#include "platform/framework/LListBox.h"
#include "platform/framework/LListener.h"
#include "platform/framework/LScrollBar.h"
#include "platform/framework/LScrollerView.h"
#include "platform/framework/UReanimator.h"
#include "platform/framework/URegistrar.h"
#include "platform/framework/UTableClasses.h"
#include "platform/qd/Fonts.h"
#include "tests/platform/framework/ViewResourceBuilder.h"
#include "platform/qd/QuickDraw.h"

namespace {

using testing_support::SJ;

// ---- geometry

TEST(TableGeometry, MultiSizeCellsAndHitsFollowEachRowAndColumn)
{
    OffscreenRoot port;
    LTableView table(PaneAt(1, 0, 0, 200, 100, port.root.get()), TableViewInfo(),
                     RowTableInfo(STableInfo::selector_None, 4, 3, 10, 50));
    // The arguments are the size, then the first and last row it applies to. Rows become 10, 20, 0
    // and 10 high and columns 30, 50 and 50 wide, so cell (4, 2) starts at 10 + 20 + 0 = 30 down
    // and 30 across.
    table.SetRowHeight(20, 2, 2);
    table.SetRowHeight(0, 3, 3);  // a row of no height is never hit
    table.SetColWidth(30, 1, 1);
    SInt32 l, t, r, b;
    ASSERT_TRUE(table.GetImageCellBounds(STableCell(4, 2), l, t, r, b));
    EXPECT_EQ((std::vector<SInt32>{l, t, r, b}), (std::vector<SInt32>{30, 30, 80, 40}));
    SDimension32 image;
    table.GetImageSize(image);
    EXPECT_EQ(image, (SDimension32{130, 40}));

    // A point outside the image gives false but still fills in the nearest cell: h 130 is one past
    // the last column and yields column 3, and v 40 is one past the last row and yields row 4. At
    // v 30 the hit skips the empty row 3 and lands on row 4.
    struct Case {
        SInt32 h, v;
        TableIndexT row, col;
        bool inside;
    } cases[] = {
        {0, 0, 1, 1, true},     {29, 9, 1, 1, true},   {30, 10, 2, 2, true},  {79, 29, 2, 2, true},
        {80, 30, 4, 3, true},   {129, 39, 4, 3, true}, {130, 5, 1, 3, false}, {5, 40, 4, 1, false},
        {-1, -1, 1, 1, false},
    };
    for (const Case& c : cases) {
        STableCell cell;
        EXPECT_EQ(table.GetCellHitBy(SPoint32{c.h, c.v}, cell), c.inside) << c.h << "," << c.v;
        EXPECT_EQ(cell, STableCell(c.row, c.col)) << c.h << "," << c.v;
    }
    EXPECT_FALSE(table.GetImageCellBounds(STableCell(5, 1), l, t, r, b));
}

TEST(TableGeometry, OneSizeGeometrySetsTheScrollUnit)
{
    OffscreenRoot port;
    STableInfo info = RowTableInfo(STableInfo::selector_None, 10, 2, 12, 40);
    info.geometry = STableInfo::geometry_Mono;
    LTableView table(PaneAt(1, 0, 0, 200, 100, port.root.get()), TableViewInfo(), info);
    // There is one height for the whole table, so setting it for row 1 changes row 7 as well, and
    // the vertical scroll unit follows it.
    table.SetRowHeight(18, 1, 1);
    SPoint32 unit;
    table.GetScrollUnit(unit);
    EXPECT_EQ(unit.v, 18);
    EXPECT_EQ(table.GetRowHeight(7), 18);
    STableCell cell;
    // Row 10 covers 162 to 179 down, so 18 * 9 + 17 = 179 is its last pixel; 41 across is in
    // column 2, as columns are 40 wide.
    EXPECT_TRUE(table.GetCellHitBy(SPoint32{41, 18 * 9 + 17}, cell));
    EXPECT_EQ(cell, STableCell(10, 2));
}

// ---- storage

TEST(TableStorage, FixedSizeCellsArePaddedAndCutAndMoveWithTheirRows)
{
    OffscreenRoot port;
    STableInfo info = RowTableInfo(STableInfo::selector_None, 2, 2);
    // Each cell holds exactly four bytes: "ab" is filled up with zero bytes and "abcdefg" loses
    // its last three.
    info.cellDataSize = 4;
    LTableView table(PaneAt(1, 0, 0, 200, 100, port.root.get()), TableViewInfo(), info);
    table.SetCellData(STableCell(1, 1), "ab", 2);
    table.SetCellData(STableCell(2, 2), "abcdefg", 7);
    EXPECT_EQ(CellText(table, STableCell(1, 1)), std::string("ab\0\0", 4));
    EXPECT_EQ(CellText(table, STableCell(2, 2)), "abcd");

    // The arguments are the count, the row or column to insert after (0 puts them in front), and
    // the data for the new cells. "abcd" goes from (2, 2) to (3, 2) with the new row, then to (3,
    // 3) with the new column.
    table.InsertRows(1, 0, "new!", 4);
    table.InsertCols(1, 1, "col.", 4);
    EXPECT_EQ(CellText(table, STableCell(1, 1)), "new!");
    EXPECT_EQ(CellText(table, STableCell(3, 3)), "abcd");
    EXPECT_EQ(CellText(table, STableCell(3, 2)), "col.");
    STableCell found;
    ASSERT_TRUE(table.FindCellData(found, "abcd", 4));
    EXPECT_EQ(found, STableCell(3, 3));

    // Removal takes a count and the first index to go, unlike insertion, which takes the index
    // before. Dropping column 2 and then row 1 brings "abcd" from (3, 3) back to (2, 2).
    table.RemoveCols(1, 2, false);
    table.RemoveRows(1, 1, false);
    EXPECT_EQ(CellText(table, STableCell(2, 2)), "abcd");

    char small[2];
    // The size goes in as the room in the buffer and comes out as the bytes delivered, so a short
    // buffer gets the first two bytes of the four.
    UInt32 size = sizeof(small);
    table.GetCellData(STableCell(2, 2), small, size);
    EXPECT_EQ(size, 2u);
    size = 99;
    table.GetCellData(STableCell(9, 9), nullptr, size);  // no such cell: nothing to read
    EXPECT_EQ(size, 0u);
}

TEST(TableStorage, ColumnsAddedToATableWithRowsGetACellPerRow)
{
    OffscreenRoot port;
    LTableView table(PaneAt(1, 0, 0, 200, 100, port.root.get()), TableViewInfo(),
                     RowTableInfo(STableInfo::selector_None, 5, 0));
    // The rows existed before there was any column, so the storage has to create five cells for
    // each new column; reading the last one, (5, 2), shows that none was left out.
    table.InsertCols(2, 0, "x", 1);
    LTableStorage* storage = table.GetTableStorage();
    TableIndexT rows = 0, cols = 0;
    storage->GetStorageSize(rows, cols);
    EXPECT_EQ(rows, 5u);
    EXPECT_EQ(cols, 2u);
    EXPECT_EQ(CellText(table, STableCell(5, 2)), "x");
}

// ---- selection by clicks

struct ClickStep {
    // One click and the rows expected to be selected after it, given what the earlier steps left
    // behind.
    TableIndexT row;
    UInt16 modifiers;
    std::vector<TableIndexT> selected;
};

// Gives each test a nine-row, two-column text table with multiple-row selection and a frozen first
// row. The table reports changes through its own counter and broadcasts clicks to the listener, so
// the two can be checked separately.
class TableClicks : public ::testing::Test {
protected:
    void SetUp() override
    {
        info.textTraitsID = 0;
        info.singleClickMessage = 'sngl';
        info.doubleClickMessage = 'dubl';
        info.frozenRows = 1;
        table = new CountingTable(PaneAt(1, 0, 0, 200, 160, port.root.get()), TableViewInfo(),
                                  RowTableInfo(STableInfo::selector_MultiRow, 9, 2), info, nullptr);
        table->AddListener(&heard);
        // Activation comes last, once the table is in place under the root.
        port.root->Activate();
    }
    void Click(TableIndexT row, UInt16 modifiers)
    {
        // The time is kept in the fixture and moves on with each call, so clicks in a row stay
        // apart even on the same row.
        when += 100;  // never a double click
        // Points are given as v, then h. Rows are 16 high, so row 3 gives (3 - 1) * 16 + 4 = 36,
        // four pixels into its 32 to 48. With nine rows ending at 144 in a 160-high frame, nothing
        // has to scroll.
        SMouseDownEvent md = MouseDownAt(Point{static_cast<SInt16>((row - 1) * 16 + 4), 10}, modifiers, when);
        table->Click(md);
    }
    struct Heard : LListener {
        std::vector<MessageT> messages;
        void ListenToMessage(MessageT m, void*) override { messages.push_back(m); }
    } heard;
    // Declared after the listener, so it is destroyed before it: the listener is still there while
    // the root is torn down.
    OffscreenRoot port{200, 160};
    STextTableInfo info;
    CountingTable* table = nullptr;
    UInt32 when = 1000;
};

TEST_F(TableClicks, ShiftExtendsFromTheAnchorAndCommandTogglesOneRow)
{
    // The order matters, since each step starts from the selection and anchor of the one before.
    // The anchor stays at row 3 through both Shift clicks, which is why the second one gives rows
    // 2 and 3 and drops 4 to 6.
    const ClickStep steps[] = {
        {3, 0, {3}},
        {6, shiftKey, {3, 4, 5, 6}},
        {2, shiftKey, {2, 3}},              // the block is rebuilt from the anchor
        {5, cmdKey, {2, 3, 5}},
        {3, cmdKey, {2, 5}},                // removing a row clears the anchor...
        {7, shiftKey, {7}},                 // ...so Shift starts afresh
        {9, shiftKey | cmdKey, {7, 9}},     // Command wins over Shift
        {1, 0, {7, 9}},                     // the frozen row is not selected and keeps the rest
        {8, 0, {8}},
    };
    int expectedChanges = 0;
    std::vector<TableIndexT> before;
    for (const ClickStep& s : steps) {
        Click(s.row, s.modifiers);
        EXPECT_EQ(SelectedRows(*table), s.selected) << "click on row " << s.row;
        // A report is due when the set of rows differs from the previous one, however many rows
        // changed. The click on the frozen row leaves {7, 9} as it was, so nine clicks give eight
        // reports.
        if (s.selected != before) ++expectedChanges;
        before = s.selected;
        EXPECT_EQ(table->changes, expectedChanges) << "one report per changing click";
    }
    // Messages count clicks, not changes: the click on the frozen row broadcasts too.
    EXPECT_EQ(heard.messages.size(), std::size(steps));
}

TEST_F(TableClicks, ASecondClickInTimeIsADoubleClickAndAClickPastTheRowsUnselects)
{
    SMouseDownEvent md = MouseDownAt(Point{40, 10}, 0, 5000);
    table->Click(md);
    // The same record is reused ten ticks later at the same point, which is close enough to count
    // as a double click. The second click sends the double-click message in place of another
    // single one.
    md.macEvent.when += 10;
    table->Click(md);
    EXPECT_EQ(heard.messages, (std::vector<MessageT>{'sngl', 'dubl'}));
    EXPECT_EQ(SelectedRows(*table), (std::vector<TableIndexT>{3}));

    // The point is inside the 200 by 160 frame but outside the cells on both axes: columns end at
    // 160 and rows at 144.
    md = MouseDownAt(Point{158, 190}, 0, 9000);  // past the last column
    table->Click(md);
    EXPECT_TRUE(SelectedRows(*table).empty());
}

TEST(TableSelectors, SingleSelectorsKeepOneCellOrRowAndCommandUnselectsIt)
{
    OffscreenRoot port;
    // Both selectors go through the same clicks and differ in one respect: whether the cell beside
    // the clicked one is selected with it.
    for (UInt8 kind : {STableInfo::selector_SingleCell, STableInfo::selector_SingleRow}) {
        CountingTable table(PaneAt(1, 0, 0, 200, 100, port.root.get()), TableViewInfo(), RowTableInfo(kind, 5, 2),
                            STextTableInfo{}, nullptr);
        // With 16-high rows and 80-wide columns, v 20 and h 90 is cell (2, 2).
        SMouseDownEvent first = MouseDownAt(Point{20, 90}, 0, 100);
        table.Click(first);
        EXPECT_TRUE(table.CellIsSelected(STableCell(2, 2)));
        EXPECT_EQ(table.CellIsSelected(STableCell(2, 1)), kind == STableInfo::selector_SingleRow);
        // v 50 is in row 4, which covers 48 to 64. Shift does not extend a single selection; it
        // moves to the new cell and the old one is let go.
        SMouseDownEvent other = MouseDownAt(Point{50, 10}, shiftKey, 200);
        table.Click(other);
        EXPECT_FALSE(table.CellIsSelected(STableCell(2, 2)));
        EXPECT_EQ(table.GetFirstSelectedCell(), STableCell(4, 1));
        SMouseDownEvent toggle = MouseDownAt(Point{50, 10}, cmdKey, 300);
        table.Click(toggle);
        EXPECT_TRUE(table.GetFirstSelectedCell().IsNullCell());
        // One report for each of the three clicks, including the move, which both drops a cell and
        // takes another.
        EXPECT_EQ(table.changes, 3);
    }
}

TEST(TableSelectors, RowsKeepTheirSelectionWhenOthersComeAndGo)
{
    OffscreenRoot port;
    CountingTable table(PaneAt(1, 0, 0, 200, 100, port.root.get()), TableViewInfo(),
                        RowTableInfo(STableInfo::selector_MultiRow, 6, 1), STextTableInfo{}, nullptr);
    table.SelectCell(STableCell(2, 1));
    table.SelectCell(STableCell(5, 1));
    // Two rows go in after row 3, so the selected row 5 becomes row 7 while row 2, above the
    // insertion, keeps its number.
    table.InsertRows(2, 3);
    EXPECT_EQ(SelectedRows(table), (std::vector<TableIndexT>{2, 7}));
    const int before = table.changes;
    // Removing row 4 turns the selected row 7 into row 6. The selection holds the same rows under
    // new numbers, so this does not count as a change.
    table.RemoveRows(1, 4, false);  // an unselected row: nothing to report
    EXPECT_EQ(table.changes, before);
    // Rows 1 to 3 go, the selected row 2 among them, so this time there is a report. Row 6 becomes
    // row 3, and four rows remain.
    table.RemoveRows(3, 1, false);
    EXPECT_EQ(SelectedRows(table), (std::vector<TableIndexT>{3}));
    EXPECT_EQ(table.changes, before + 1);
    table.SelectAllCells();
    EXPECT_EQ(SelectedRows(table).size(), 4u);
}

TEST(TableSelectors, SelectAllLeavesTheFrozenRowsOut)
{
    OffscreenRoot port;
    STextTableInfo info;
    info.frozenRows = 2;
    CountingTable table(PaneAt(1, 0, 0, 200, 100, port.root.get()), TableViewInfo(),
                        RowTableInfo(STableInfo::selector_MultiRow, 5, 1), info, nullptr);
    Boolean enabled = false, usesMark = false;
    UInt16 mark = 0;
    Str255 name{};
    table.FindCommandStatus(cmd_SelectAll, enabled, usesMark, mark, name);
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(table.ObeyCommand(cmd_SelectAll, nullptr));
    EXPECT_EQ(SelectedRows(table), (std::vector<TableIndexT>{3, 4, 5}));
    // Three rows become selected in a single command, and that is one report rather than three.
    EXPECT_EQ(table.changes, 1);
}

// ---- keys

TEST(TableKeys, ArrowsMoveTheSelectionWithinTheRowsBelowTheFrozenOnes)
{
    OffscreenRoot port;
    STextTableInfo info;
    info.frozenRows = 1;
    CountingTable table(PaneAt(1, 0, 0, 200, 100, port.root.get()), TableViewInfo(),
                        RowTableInfo(STableInfo::selector_MultiRow, 5, 2), info, nullptr);
    // Keys are applied in order to the same table. Shift-Down grows the block from its far end
    // while the anchor stays at row 3, so the plain Up that follows goes to row 2, not to row 4.
    struct Step {
        UInt8 key;
        UInt16 modifiers;
        std::vector<TableIndexT> selected;
    } steps[] = {
        {kDownArrowCharCode, 0, {2}},            // nothing selected: the first row below the frozen one
        {kUpArrowCharCode, 0, {2}},              // not into the frozen row
        {kDownArrowCharCode, 0, {3}},
        {kDownArrowCharCode, shiftKey, {3, 4}},
        {kDownArrowCharCode, shiftKey, {3, 4, 5}},
        {kDownArrowCharCode, shiftKey, {3, 4, 5}},  // the last row
        {kRightArrowCharCode, 0, {3, 4, 5}},     // whole rows: across moves nothing
        {kUpArrowCharCode, 0, {2}},              // from the anchor
    };
    for (const Step& s : steps) {
        // An arrow counts as handled even when it cannot move anything, as at the last row or with
        // Right on whole rows.
        EXPECT_TRUE(table.HandleKeyPress(KeyDown(s.key, s.modifiers)));
        EXPECT_EQ(SelectedRows(table), s.selected) << "key " << int(s.key);
    }
    table.UnselectAllCells();
    EXPECT_TRUE(table.HandleKeyPress(KeyDown(kUpArrowCharCode)));
    EXPECT_EQ(SelectedRows(table), (std::vector<TableIndexT>{5}));  // nothing selected: from the end
    EXPECT_FALSE(table.HandleKeyPress(KeyDown('a')));                // not a key of the table's
    // An arrow with Command held is left unhandled, unlike one with Shift.
    EXPECT_FALSE(table.HandleKeyPress(KeyDown(kDownArrowCharCode, cmdKey)));
}

TEST(TableKeys, ArrowsMoveAcrossWithTheCellSelector)
{
    OffscreenRoot port;
    CountingTable table(PaneAt(1, 0, 0, 200, 100, port.root.get()), TableViewInfo(),
                        RowTableInfo(STableInfo::selector_SingleCell, 3, 3), STextTableInfo{}, nullptr);
    table.SelectCell(STableCell(2, 2));
    table.HandleKeyPress(KeyDown(kRightArrowCharCode));
    EXPECT_EQ(table.GetFirstSelectedCell(), STableCell(2, 3));
    // Column 3 is the last: a second Right stays there instead of wrapping to the next row.
    table.HandleKeyPress(KeyDown(kRightArrowCharCode));
    EXPECT_EQ(table.GetFirstSelectedCell(), STableCell(2, 3));
    table.HandleKeyPress(KeyDown(kLeftArrowCharCode));
    table.HandleKeyPress(KeyDown(kUpArrowCharCode));
    EXPECT_EQ(table.GetFirstSelectedCell(), STableCell(1, 2));
}

// ---- a thousand rows in a scroller

class ThousandRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        scroller = new LScrollerView(PaneAt(1, 10, 10, 216, 200, port.root.get()), SViewInfo{}, -1, 0, 0, 0, 16,
                                     nullptr, true);
        STextTableInfo info;
        info.frozenRows = 1;
        // The table takes 200 of the scroller's 216 pixels of width, which leaves 16 for the
        // vertical bar. Its vertical scroll unit is 16, the height of a row.
        table = new CountingTable(PaneAt(2, 0, 0, 200, 200, scroller), TableViewInfo({1, 16}),
                                  RowTableInfo(STableInfo::selector_MultiRow, 1, 2, 16, 100), info, nullptr);
        scroller->InstallView(table);
        {
            // Adjustment is put off while the rows go in one by one. The inner block ends the
            // deferral before the root is activated and a test looks at the scroll bar.
            StDeferTableAdjustment defer(table);
            for (int i = 1; i <= 1000; ++i) {
                const std::string text = SJ("行") + std::to_string(i);
                // Row i is the one to insert after, so text number i lands in row i + 1: the
                // header holds row 1, and number 500 is found in row 501.
                table->InsertRows(1, static_cast<TableIndexT>(i), text.data(), static_cast<UInt32>(text.size()));
            }
        }
        port.root->Activate();
    }
    // The image coordinate at the top of the frame, which is where the frozen header is drawn.
    SInt32 ScrollTop() const
    {
        SPoint32 pos;
        table->GetScrollPosition(pos);
        return pos.v;
    }
    OffscreenRoot port{240, 220};
    LScrollerView* scroller = nullptr;
    CountingTable* table = nullptr;
};

TEST_F(ThousandRows, TheBarFollowsTheImageAndScrollingShowsTheCellAsked)
{
    SDimension32 image;
    table->GetImageSize(image);
    EXPECT_EQ(image.height, 1001 * 16);
    LScrollBar* bar = scroller->GetVerticalBar();
    ASSERT_NE(bar, nullptr);
    // The bar runs over the scroll positions, not the whole image: 16016 - 200 = 15816 puts the
    // last row at the frame's bottom.
    EXPECT_EQ(bar->GetMaxValue(), 1001 * 16 - 200);

    table->ScrollCellIntoFrame(STableCell(1001, 1));
    EXPECT_EQ(ScrollTop(), 1001 * 16 - 200);
    EXPECT_EQ(bar->GetValue(), ScrollTop());
    // The frozen row stays on top; the rows below it end with the last.
    Rect cellRect;
    table->GetLocalCellRect(STableCell(1, 1), cellRect);
    // Local and image coordinates coincide at this height, so the frozen row is reported at the
    // scroll position rather than at its place of 0 in the image.
    EXPECT_EQ(cellRect.top, ScrollTop());
    Rect area;
    table->GetCellArea(area);
    STableCell first, last;
    // The area starts at 15816 + 16 = 15832, halfway down row 990 (15824 to 15840). A row that
    // shows in part is included, so the first is 990.
    ASSERT_TRUE(table->FetchIntersectingCells(area, first, last));
    EXPECT_EQ(last.row, 1001u);
    EXPECT_EQ(first.row, 1001u - 11);  // 184 pixels below the header: 11.5 rows

    // Going up to row 500 brings its top just below the header.
    table->ScrollCellIntoFrame(STableCell(501, 1));
    // Row 501 starts at 8000. Scrolling to 8000 would hide it behind the 16-pixel header, so the
    // position stops at 7984.
    EXPECT_EQ(ScrollTop(), 500 * 16 - 16);
    // A click lands on the row drawn there, 32-bit arithmetic and all.
    Point port{static_cast<SInt16>(10 + 16 + 5), 30};
    STableCell hit;
    // The point is five pixels below the header: 31 down in the port is 21 in the frame and 8005
    // in the image, within row 501's 8000 to 8016.
    ASSERT_TRUE(table->GetCellHitBy(table->PortToImagePoint(port), hit));
    EXPECT_EQ(hit.row, 501u);
    EXPECT_EQ(CellText(*table, hit), SJ("行500"));

    EXPECT_TRUE(table->HandleKeyPress(KeyDown(kHomeCharCode)));
    EXPECT_EQ(ScrollTop(), 0);
    EXPECT_TRUE(table->HandleKeyPress(KeyDown(kPageDownCharCode)));
    // A page is the 184 pixels below the header less one row, so that a row of the old page stays
    // in sight.
    EXPECT_EQ(ScrollTop(), 184 - 16);
    EXPECT_TRUE(table->HandleKeyPress(KeyDown(kEndCharCode)));
    EXPECT_EQ(bar->GetValue(), bar->GetMaxValue());
}

TEST_F(ThousandRows, ArrowKeysScrollTheSelectionIntoView)
{
    // Row 12 ends at 192 and shows in full in the 200-pixel frame; row 13 ends at 208, so
    // scrolling starts with the first Down.
    table->SelectCell(STableCell(12, 1));
    for (int i = 0; i < 3; ++i) table->HandleKeyPress(KeyDown(kDownArrowCharCode));
    EXPECT_EQ(SelectedRows(*table), (std::vector<TableIndexT>{15}));
    // Row 15 ends at 15 * 16 = 240 in the image: its bottom is at the frame's bottom.
    EXPECT_EQ(ScrollTop(), 240 - 200);
}

TEST_F(ThousandRows, SelectedRowsDrawOnTheHiliteColourWhileActiveAndOutlinedWhileNot)
{
    table->SelectCell(STableCell(3, 1));  // image 32..48, below the header row
    port.root->Refresh();
    port.root->UpdatePort();
    RGBColor hilite;
    LMGetHiliteRGB(&hilite);
    // Each colour component has 16 bits; the high byte of each is packed as red, green, blue to
    // match what the port's pixel reader returns.
    const UInt32 hiliteRGB = (UInt32(hilite.red >> 8) << 16) | (UInt32(hilite.green >> 8) << 8) | (hilite.blue >> 8);
    // A pixel past the text, inside the selected row's second column.
    const SInt16 h = 10 + 190, v = 10 + 40;
    // Port (200, 50) is image (190, 40), as the table starts at 10, 10. That is midway down row 3
    // and well into the second column.
    EXPECT_EQ(port.Pixel(h, v), hiliteRGB);
    EXPECT_EQ(port.Pixel(h, 10 + 56), 0xFFFFFFu);  // the next row is not selected

    // Pixels are read in the root's coordinates: the tables leave their own focus behind.
    port.root->Deactivate();
    port.root->FocusDraw();
    // No update is asked for after deactivation: the table redraws the selection at once, and the
    // inside of the row goes back to white.
    EXPECT_EQ(port.Pixel(h, v), 0xFFFFFFu);
    EXPECT_NE(port.Pixel(h, 10 + 32), 0xFFFFFFu);  // the outline's top edge
    port.root->Activate();
    port.root->FocusDraw();
    EXPECT_EQ(port.Pixel(h, v), hiliteRGB);

    table->UnselectAllCells();
    port.root->FocusDraw();
    // Unselecting also erases the highlight directly, without waiting for an update.
    EXPECT_EQ(port.Pixel(h, v), 0xFFFFFFu);
}

// ---- fitting text

TEST(TableCellSizer, FitsWholeCharactersAndTheTableDrawsThroughIt)
{
    OffscreenRoot port;
    // Text is measured with the current port's font, so the focus and the font settings must come
    // before any width is taken.
    port.root->FocusDraw();
    TextFont(0);
    TextSize(12);
    std::string text = SJ("山田太郎");
    // The characters take two bytes each, so four bytes are two characters. One pixel under their
    // width has to give 2, not 3, since a character is never split.
    const SInt16 two = TextWidth(text.data(), 0, 4);
    LTableCellSizer sizer;
    EXPECT_EQ(sizer.TruncatedLength(text.data(), 8, static_cast<SInt16>(two + 1)), 4);
    EXPECT_EQ(sizer.TruncatedLength(text.data(), 8, static_cast<SInt16>(two - 1)), 2);
    EXPECT_EQ(sizer.TruncatedLength(text.data(), 8, 1000), 8);

    struct FirstCharacter : LTableCellSizer {
        int calls = 0;
        // Counts the call and then returns 2, so the count shows whether the table's drawing goes
        // through the sizer it was given.
        SInt16 TruncText(Ptr, SInt16, SInt16) override { return ++calls, 2; }
    };
    auto* first = new FirstCharacter;
    CountingTable table(PaneAt(1, 0, 0, 200, 100, port.root.get()), TableViewInfo(),
                        RowTableInfo(STableInfo::selector_None, 2, 1), STextTableInfo{}, nullptr);
    table.SetCellSizer(first);
    table.SetCellData(STableCell(1, 1), text.data(), static_cast<UInt32>(text.size()));
    port.root->Refresh();
    port.root->UpdatePort();
    EXPECT_EQ(first->calls, 1);  // the empty row has nothing to fit
}

TEST(TallTables, RowsFarDownAnImageTallerThan16BitsDrawAndHitWhereTheyShow)
{
    OffscreenRoot port(240, 220);
    // 5000 rows of 16 make an image 80000 high, more than a 16-bit coordinate can hold, so local
    // coordinates need a shift.
    auto* table = new CountingTable(PaneAt(2, 10, 10, 200, 200, port.root.get()), TableViewInfo({1, 16}),
                                    RowTableInfo(STableInfo::selector_MultiRow, 5000, 1, 16, 200), STextTableInfo{},
                                    nullptr);
    const std::string text = SJ("最後の行");
    table->SetCellData(STableCell(4990, 1), text.data(), static_cast<UInt32>(text.size()));
    table->SelectCell(STableCell(4990, 1));
    table->ScrollCellIntoFrame(STableCell(4990, 1));  // image 79824..79840
    SPoint32 pos;
    table->GetScrollPosition(pos);
    // Row 4990 ends at 4990 * 16 = 79840, and it is brought in just far enough to sit at the
    // bottom of the 200-pixel frame.
    EXPECT_EQ(pos.v, 79840 - 200);

    Rect frame, cell;
    table->CalcLocalFrameRect(frame);
    ASSERT_TRUE(table->GetLocalCellRect(STableCell(4990, 1), cell));
    EXPECT_EQ(cell.bottom, frame.bottom);
    // The cell's local rectangle is 16-bit; converting its top back to the image must restore the
    // full 4989 * 16 = 79824.
    EXPECT_EQ(table->LocalToImage(Point{cell.top, cell.left}).v, 79824);
    STableCell first, last;
    ASSERT_TRUE(table->FetchIntersectingCells(frame, first, last));
    // The frame covers 79640 to 79840. 79640 / 16 = 4977.5 makes row 4978 the first, showing its
    // lower half; the bottom edge is exclusive, so row 4991 is not included.
    EXPECT_EQ(first.row, 4978u);
    EXPECT_EQ(last.row, 4990u);

    // The selected row is drawn at the frame's bottom, and a click there hits it.
    port.root->Activate();
    port.root->Refresh();
    port.root->UpdatePort();
    port.root->FocusDraw();
    RGBColor hilite;
    LMGetHiliteRGB(&hilite);
    // Two pixels above the frame's bottom is image 79838, in the selected row. The check at 20
    // pixels above is 79820, in row 4989, which stays white.
    EXPECT_EQ(port.Pixel(200, 10 + 200 - 2),
              (UInt32(hilite.red >> 8) << 16) | (UInt32(hilite.green >> 8) << 8) | (hilite.blue >> 8));
    EXPECT_EQ(port.Pixel(200, 10 + 200 - 20), 0xFFFFFFu);
    STableCell hit;
    ASSERT_TRUE(table->GetCellHitBy(table->PortToImagePoint(Point{static_cast<SInt16>(10 + 200 - 2), 50}), hit));
    EXPECT_EQ(hit.row, 4990u);
    table->ScrollCellIntoFrame(STableCell(1, 1));
    // Back at the top, coordinates fit again and the shift returns to zero.
    EXPECT_EQ(table->GetLocalShift(), (SPoint32{0, 0}));
}

// ---- column view and list box

TEST(ColumnView, KeepsOneColumnAsWideAsItsFrameAndBroadcastsClicks)
{
    OffscreenRoot port;
    // Four columns of width 0 are asked for on purpose: the view cuts them to one and takes the
    // width from its 150-pixel frame. A later insertion of columns is ignored too.
    STableInfo info = RowTableInfo(STableInfo::selector_SingleRow, 3, 4, 16, 0);
    info.geometry = STableInfo::geometry_Mono;
    LColumnView column(PaneAt(1, 0, 0, 150, 100, port.root.get()), TableViewInfo(), info,
                       LColumnView::SColumnInfo{'one ', 'two ', 'TEXT', 0});
    TableIndexT rows = 0, cols = 0;
    column.GetTableSize(rows, cols);
    EXPECT_EQ(cols, 1u);
    EXPECT_EQ(column.GetColWidth(1), 150);
    column.InsertCols(2, 1);
    column.GetTableSize(rows, cols);
    EXPECT_EQ(cols, 1u);
    EXPECT_EQ(column.GetDragFlavor(), 'TEXT');

    struct : LListener {
        std::vector<MessageT> m;
        void ListenToMessage(MessageT msg, void*) override { m.push_back(msg); }
    } heard;
    column.AddListener(&heard);
    // v 20 is in row 2. The second click, five ticks later, sends the second message and leaves
    // the row selected.
    SMouseDownEvent md = MouseDownAt(Point{20, 5}, 0, 700);
    column.Click(md);
    md.macEvent.when += 5;
    column.Click(md);
    EXPECT_EQ(heard.m, (std::vector<MessageT>{'one ', 'two '}));
    EXPECT_TRUE(column.CellIsSelected(STableCell(2, 1)));
}

TEST(ListBox, HoldsTextLines)
{
    OffscreenRoot port;
    LListBox list(PaneAt(1, 0, 0, 150, 100, port.root.get()), TableViewInfo(),
                  RowTableInfo(STableInfo::selector_SingleRow, 0, 0), STextTableInfo{}, nullptr);
    const std::string yama = SJ("山田");
    Str255 p;
    // A Pascal string keeps its length in the first byte and its text from the second on.
    p[0] = static_cast<UInt8>(yama.size());
    std::copy(yama.begin(), yama.end(), p + 1);
    // Adding returns the new line's number, counted from 1; equal texts make separate lines.
    EXPECT_EQ(list.AddItem(p), 1u);
    EXPECT_EQ(list.AddItem(p), 2u);
    list.SetItemText(2, testing_support::PStr("B"));
    Str255 out;
    list.GetItemText(1, out);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out + 1), out[0]), yama);
    list.GetItemText(2, out);
    EXPECT_EQ(out[0], 1);
    // Asking for a line past the end gives an empty string, not the text left in the buffer by the
    // call before.
    list.GetItemText(3, out);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(list.GetColWidth(1), 150);
}

// ---- from view resources

FieldBytes TableData(PaneIDT id, SInt16 w, SInt16 h, UInt8 geometry, UInt8 selector, UInt32 rows, UInt32 cols,
                     SInt32 cellSize)
{
    // The fields are read by position, so their order and widths must match what the classes read:
    // one wrong size shifts everything after it. The pane and view fields come first, then the
    // table's own, with row height 14 and column width 0. Data particular to a class is appended
    // by the caller.
    FieldBytes f;
    f.S32(id).S16(w).S16(h).U8(1).U8(1).U8(0).U8(0).U8(0).U8(0).S32(0).S32(0).S32(0).S32(-1);
    f.S32(w).S32(h).S32(0).S32(0).S32(1).S32(1).U8(0);
    f.U8(geometry).S16(14).S16(0).U8(selector).U8(0).S32(static_cast<SInt32>(rows)).S32(static_cast<SInt32>(cols)).S32(cellSize);
    return f;
}

TEST(TableResources, EachTableClassReadsItsData)
{
    OffscreenRoot port;
    // The classes must be registered, LView among them for the enclosing object, before the bytes
    // are turned into objects.
    RegisterTableClasses();
    TRegistrar<LView>::Register();
    LPane::SetDefaultView(port.root.get());
    LCommander top(nullptr);
    // The list box is made with this as its super commander, which is checked further down.
    LCommander::SetDefaultCommander(&top);

    FieldBytes column = TableData(2, 120, 90, STableInfo::geometry_Mono, STableInfo::selector_SingleRow, 3, 2, 0);
    // The column view reads on from the table data: the click message, the double-click message,
    // the drag flavor and its flags.
    column.S32('clk1').S32('clk2').S32('TEXT').S32(1);
    FieldBytes list = TableData(3, 140, 90, STableInfo::geometry_Multi, STableInfo::selector_MultiRow, 0, 0, -1);
    list.S16(0).S32(0).S32('open').S16(0).S16(0).U8(0);
    // The three tables stand between Begin and End, which makes them subpanes of the view; that is
    // why they are looked up from it by ID.
    ViewResourceBuilder r;
    r.Object('view', FieldBytes()
                         .S32(1).S16(200).S16(200).U8(1).U8(1).U8(0).U8(0).U8(0).U8(0).S32(0).S32(0).S32(0).S32(-1)
                         .S32(200).S32(200).S32(0).S32(0).S32(1).S32(1).U8(0))
        .Begin()
        .Object('tabv', TableData(1001, 100, 50, STableInfo::geometry_Multi, STableInfo::selector_None, 4, 3, 8))
        .Object('colv', column)
        .Object('lbox', list)
        .End()
        .Stop();
    SReanimated made = UReanimator::ObjectsFromBytes(r.bytes.data(), static_cast<UInt32>(r.bytes.size()));
    ASSERT_NE(made.view, nullptr);

    // The cast checks that the class built is the one its tag calls for, as the lookup alone would
    // accept any pane with that ID.
    auto* table = dynamic_cast<LTableView*>(made.view->FindPaneByID(1001));
    ASSERT_NE(table, nullptr);
    TableIndexT rows = 0, cols = 0;
    table->GetTableSize(rows, cols);
    EXPECT_EQ(rows, 4u);
    EXPECT_EQ(cols, 3u);
    EXPECT_NE(dynamic_cast<LTableMultiGeometry*>(table->GetTableGeometry()), nullptr);
    EXPECT_EQ(table->GetTableSelector(), nullptr);
    ASSERT_NE(dynamic_cast<LTableArrayStorage*>(table->GetTableStorage()), nullptr);
    EXPECT_EQ(static_cast<LTableArrayStorage*>(table->GetTableStorage())->GetDataSize(), 8u);

    auto* col = dynamic_cast<LColumnView*>(made.view->FindPaneByID(2));
    ASSERT_NE(col, nullptr);
    col->GetTableSize(rows, cols);
    // The resource asks for two columns and the column view keeps one.
    EXPECT_EQ(cols, 1u);
    EXPECT_EQ(col->GetColWidth(1), 120);  // width 0: the frame's
    EXPECT_EQ(col->GetRowHeight(2), 14);
    EXPECT_NE(dynamic_cast<LTableMonoGeometry*>(col->GetTableGeometry()), nullptr);
    EXPECT_NE(dynamic_cast<LTableSingleRowSelector*>(col->GetTableSelector()), nullptr);
    EXPECT_EQ(col->GetDoubleClickMessage(), 'clk2');
    EXPECT_EQ(col->GetFlavorFlags(), 1u);

    auto* box = dynamic_cast<LListBox*>(made.view->FindPaneByID(3));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetDoubleClickMessage(), 'open');
    EXPECT_EQ(box->GetSuperCommander(), &top);
    EXPECT_NE(box->GetTableStorage(), nullptr);  // a list box always holds its lines
    EXPECT_EQ(box->AddItem(testing_support::PStr("x")), 1u);

    // The objects go first, while the root and commander they refer to still exist. Then the
    // defaults are cleared, because they point at locals of this test and would dangle in the next
    // one.
    made.Destroy();
    LCommander::SetDefaultCommander(nullptr);
    LPane::SetDefaultView(nullptr);
}

}  // namespace
