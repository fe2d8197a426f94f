// The sortable text table and its storage: header clicks sort and reverse, selection follows
// the rows, Shift- and Command-clicks, arrow keys, select all, and column resizing by the header
// edges with the resize cursor.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/framework/LListener.h"
#include "platform/framework/LString.h"
#include "platform/framework/URegistrar.h"
#include "platform/toolbox/Backend.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/Theme.h"
#include "tests/widgets/ViewFixture.h"
#include "widgets/CTableMultiRowSelector.h"
#include "widgets/CTextTableStorage.h"
#include "widgets/CTextTableView.h"

using namespace widget_tests;

namespace {

TEST(TextTableStorageTest, CellsAreCutTo255BytesAndRowsMoveTogether)
{
    // The storage is used without a table view, so these checks cover the cell data alone.
    CTextTableStorage storage(nullptr);
    // The second argument is the index to insert after, so 0 puts the new columns in front; null
    // data leaves their cells empty.
    storage.InsertCols(2, 0, nullptr, 0);
    storage.InsertRows(5, 0, nullptr, 0);
    TableIndexT rows = 0, cols = 0;
    storage.GetStorageSize(rows, cols);
    EXPECT_EQ(rows, 5u);
    EXPECT_EQ(cols, 2u);
    const std::string longText(300, 'x');
    storage.SetCellData(STableCell(1, 1), longText.data(), 300);
    UInt32 size = 0;
    // A null buffer asks for the stored size only, which shows that the cut was made when the text
    // was stored.
    storage.GetCellData(STableCell(1, 1), nullptr, size);
    EXPECT_EQ(size, 255u);
    const std::string twenty = "abcdefghijklmnopqrst";
    storage.SetCellData(STableCell(2, 1), twenty.data(), 20);
    char buffer[10];
    // The size goes in as the buffer's capacity and comes out as the number of bytes copied: 20
    // stored bytes come back as 10.
    size = sizeof buffer;
    storage.GetCellData(STableCell(2, 1), buffer, size);
    EXPECT_EQ(size, 10u);
    EXPECT_EQ(std::string(buffer, 10), "abcdefghij");
    // A row past the end is no cell: nothing is written and nothing read.
    storage.SetCellData(STableCell(9, 1), "zz", 2);
    // An arbitrary size that must survive the call, proving that a missing cell leaves even the
    // size argument alone.
    size = 77;
    storage.GetCellData(STableCell(9, 1), buffer, size);
    EXPECT_EQ(size, 77u);

    storage.InsertCols(1, 2, "new", 3);
    size = 10;
    storage.GetCellData(STableCell(5, 3), buffer, size);
    EXPECT_EQ(std::string(buffer, size), "new") << "a new column holds the data in every row";
    storage.SetCellData(STableCell(2, 2), "B2", 2);
    // Row indexes are zero-based here, unlike those in STableCell: 1 and 3 exchange table rows 2
    // and 4. Both columns are read back from row 4 to show that the whole row moved.
    storage.SwapRowItems(1, 3);
    size = 10;
    storage.GetCellData(STableCell(4, 1), buffer, size);
    EXPECT_EQ(std::string(buffer, size), "abcdefghij");
    size = 10;
    storage.GetCellData(STableCell(4, 2), buffer, size);
    EXPECT_EQ(std::string(buffer, size), "B2");
}

// Counts 'Sel ' messages alone, so others the table may broadcast do not disturb the totals.
struct Recorder : LListener {
    int selections = 0;
    void ListenToMessage(MessageT inMessage, void*) override { selections += inMessage == 'Sel '; }
};

// A table at (10, 10) in the window, 400 x 200, three columns of 100 pixels under one header row.
class TextTableTest : public WidgetWindow {
protected:
    void SetUp() override
    {
        WidgetWindow::SetUp();
        TRegistrar<CTextTableView>::Register('TxTb');
        ViewResourceBuilder r;
        // The stream carries no field names, so values must be appended in exactly the order and
        // width in which the table reads them. The last line holds the 'Sel ' message the recorder
        // listens for and the three column titles, preceded by their count.
        FieldBytes data = ViewData(1, 400, 200, 10, 10);
        data.U8(1).S16(16).S16(100).U8(3).U8(0).S32(0).S32(0).S32(-1);  // the framework table
        data.S16(0).S32(0).S32(0).S16(0).S16(0).U8(0);                  // the framework text table
        data.U8(0).U8(0).S16(1).S32('Sel ').U8(1).U8(1).S16(3).PStr("Name").PStr("Town").PStr("Code");
        r.Object('wind', WindowData(Rect{100, 100, 400, 600})).Begin().Object('TxTb', data).End();
        window = Build(r);
        table = dynamic_cast<CTextTableView*>(window->FindPaneByID(1));
        ASSERT_NE(table, nullptr);
        // With equal widths the right edges of the columns lie at 210, 310 and 410 on the screen,
        // which the scripted clicks and drags depend on.
        for (SInt16 c = 1; c <= 3; ++c) table->SetColWidth(100, static_cast<TableIndexT>(c), static_cast<TableIndexT>(c));
        table->AddListener(&recorder);
    }
    void Fill(const std::vector<std::string>& names)
    {
        // Inserting after row 1 keeps the header on top, so names[i] lands in row i + 2. Column 3
        // records the original index, to show later where a row came from, and column 2 stays
        // empty.
        table->InsertRows(static_cast<UInt32>(names.size()), 1);
        for (size_t i = 0; i < names.size(); ++i) {
            LStr255 text(names[i].c_str());
            table->SetCellText(STableCell(static_cast<TableIndexT>(i) + 2, 1), text);
            LStr255 number(static_cast<SInt32>(i));
            table->SetCellText(STableCell(static_cast<TableIndexT>(i) + 2, 3), number);
        }
        Turns(3);
    }
    std::vector<std::string> Column(TableIndexT inCol)
    {
        std::vector<std::string> out;
        TableIndexT rows = 0, cols = 0;
        table->GetTableSize(rows, cols);
        // Starts at 2 to leave out the header row.
        for (TableIndexT r = 2; r <= rows; ++r) {
            LStr255 t;
            table->GetCellText(STableCell(r, inCol), t);
            out.emplace_back(t.View());
        }
        return out;
    }
    // Screen point of a body row (display row 0 is table row 2) in column 1.
    std::string ClickRow(int inRow, const char* inMods = "")
    {
        // 110 is the window's 100 plus the table's 10, and the last 2 moves the point inside the
        // row. The height of row 2 is used for every row, so the table must be filled first and
        // its body rows must be equally high.
        const SInt16 v = static_cast<SInt16>(110 + HeaderHeight() + inRow * table->GetRowHeight(2) + 2);
        return "click 150 " + std::to_string(v) + " " + inMods + "\nwait 2\n";
    }
    SInt16 HeaderHeight() const { return table->GetRowHeight(1); }
    std::vector<TableIndexT> Selected()
    {
        std::vector<TableIndexT> out;
        STableCell cell;
        // The walk starts from a default cell and visits selected cells one by one. A selected row
        // yields a cell for each column, so only column 1 is counted, giving each row once.
        while (table->GetNextSelectedCell(cell))
            if (cell.col == 1) out.push_back(cell.row);
        return out;
    }

    LWindow* window = nullptr;
    CTextTableView* table = nullptr;
    Recorder recorder;
};

TEST_F(TextTableTest, AHeaderClickSortsTheRowsWithTheirSelectionAndASecondOneReverses)
{
    const std::vector<std::string> names = {"pear", "apple", "fig", "kiwi", "date", "lime", "plum", "sloe",
                                            "yuzu", "cherry", "grape", "melon", "nut", "olive", "quince",
                                            "rowan", "banana", "elder", "haw", "ugli"};
    Fill(names);
    table->SelectCell(STableCell(2, 1));  // pear
    table->SelectCell(STableCell(3, 1));  // apple
    // The two selections above may have sent messages of their own; clearing the count leaves only
    // what the sort sends.
    recorder.selections = 0;
    // Screen y 115 is 5 pixels below the table's top, inside the header, and x 150 is in column 1.
    Script("click 150 115\nwait 2\n");
    Turns(8);
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(Column(1), sorted);
    EXPECT_EQ(table->GetSortCell(), STableCell(1, 1));
    EXPECT_EQ(table->GetSortOrder(), CTextTableView::kSortAscending);
    const auto at = [&](const std::string& name) {
        return static_cast<TableIndexT>(std::find(sorted.begin(), sorted.end(), name) - sorted.begin()) + 2;
    };
    // Selected reports rows from the top down, so apple, sorted into row 2, comes before pear in
    // row 15.
    std::vector<TableIndexT> expected = {at("apple"), at("pear")};
    EXPECT_EQ(Selected(), expected) << "the selection moved with its rows";
    EXPECT_EQ(recorder.selections, 1) << "one selection message for the whole sort";
    LStr255 number;
    // Pear was filled in first, so its column 3 holds 0; finding it beside pear shows the row was
    // not torn apart.
    table->GetCellText(STableCell(at("pear"), 3), number);
    EXPECT_EQ(number.View(), "0") << "every column moved with its row";

    Script("click 150 115\nwait 2\n");
    Turns(8);
    std::reverse(sorted.begin(), sorted.end());
    EXPECT_EQ(Column(1), sorted);
    EXPECT_EQ(table->GetSortOrder(), CTextTableView::kSortDescending);
}

TEST_F(TextTableTest, ATableOfOneRowNeverSortsButItsHeaderStillTogglesTheOrder)
{
    Fill({"only"});
    // x 250 falls in column 2. The first click makes it the sort column in ascending order and the
    // second turns the order round, though there is nothing to reorder.
    Script("click 250 115\nwait 2\nclick 250 115\nwait 2\n");
    Turns(12);
    EXPECT_EQ(Column(1), std::vector<std::string>{"only"});
    EXPECT_EQ(table->GetSortCell(), STableCell(1, 2));
    EXPECT_EQ(table->GetSortOrder(), CTextTableView::kSortDescending);
}

TEST_F(TextTableTest, ShiftSelectsFromTheAnchorAndCommandAddsOrRemovesARow)
{
    Fill({"a", "b", "c", "d", "e", "f", "g", "h"});
    // Display row n is table row n + 2. The first click selects row 3, Shift extends that to rows
    // 3 to 6, Command adds row 8, and the last Command-click takes row 4 out again.
    Script(ClickRow(1) + ClickRow(4, "shift") + ClickRow(6, "cmd") + ClickRow(2, "cmd"));
    Turns(20);
    EXPECT_EQ(Selected(), (std::vector<TableIndexT>{3, 5, 6, 8}));
    // A plain click on a selected row keeps the selection; elsewhere it selects that row alone.
    Script(ClickRow(4) + "wait 40\n");
    Turns(10);
    EXPECT_EQ(Selected(), (std::vector<TableIndexT>{3, 5, 6, 8}));
    // Display row 0 is table row 2, which is not in the selection, so the click replaces all four
    // rows.
    Script(ClickRow(0));
    Turns(10);
    EXPECT_EQ(Selected(), std::vector<TableIndexT>{2});
    table->SelectAllCells();
    EXPECT_EQ(Selected().size(), 8u) << "select all leaves the header row out";
    EXPECT_FALSE(table->CellIsSelected(STableCell(1, 1)));
}

TEST_F(TextTableTest, ArrowKeysMoveOneBodyRowAndCommandKeysAreSwallowed)
{
    Fill({"a", "b", "c"});
    LCommander::SwitchTarget(table);
    EventRecord key{};
    key.what = keyDown;
    key.message = kUpArrowCharCode;
    // The key counts as handled even though the selection stays empty.
    EXPECT_TRUE(table->HandleKeyPress(key));
    EXPECT_TRUE(Selected().empty()) << "up from no selection reaches the header: nothing";
    key.message = kDownArrowCharCode;
    table->HandleKeyPress(key);
    EXPECT_EQ(Selected(), std::vector<TableIndexT>{2});
    table->HandleKeyPress(key);
    EXPECT_EQ(Selected(), std::vector<TableIndexT>{3});
    key.message = kUpArrowCharCode;
    // The first press goes from row 3 to row 2; the second would reach the header and must leave
    // the selection where it is.
    table->HandleKeyPress(key);
    table->HandleKeyPress(key);
    EXPECT_EQ(Selected(), std::vector<TableIndexT>{2}) << "the first body row is the top";
    key.message = 'x';
    key.modifiers = cmdKey;
    // A true result means the table keeps the key and does not pass it on.
    EXPECT_TRUE(table->HandleKeyPress(key));
}

TEST_F(TextTableTest, AHeaderEdgeShowsTheResizeCursorAndDraggingItSetsTheWidth)
{
    Fill({"a", "b"});
    // Point takes the vertical value first, so this is h 110: the table's left edge at 10 plus the
    // column's 100 pixels.
    const Point edge{15, 110};  // port point of column 1's right edge, in the header
    // FindColToResize takes points relative to the table, so the same edge is at h 100 here, while
    // AdjustMouse below takes port points. A result of 0 means no column, since columns count from
    // 1.
    EXPECT_EQ(table->FindColToResize(Point{2, 100}), 1u);
    EXPECT_EQ(table->FindColToResize(Point{2, 98}), 1u);
    EXPECT_EQ(table->FindColToResize(Point{2, 96}), 0u) << "4 pixels away";
    EXPECT_EQ(table->FindColToResize(Point{40, 100}), 0u) << "below the header band";
    EventRecord none{};
    table->AdjustMouse(edge, none, nullptr);
    EXPECT_EQ(screen.LastSystemCursor(), toolbox::Backend::SystemCursor::ResizeLeftRight);
    table->AdjustMouse(Point{60, 60}, none, nullptr);  // a body cell
    EXPECT_EQ(screen.LastSystemCursor(), toolbox::Backend::SystemCursor::Arrow);
    SetThemeCursor(kThemeResizeUpDownCursor);
    EXPECT_EQ(screen.LastSystemCursor(), toolbox::Backend::SystemCursor::ResizeUpDown);

    // Drags use screen points. Moving the edge from 210 to 240 adds 30 to the width of 100, and
    // the next drag has to begin at the new edge.
    Script("drag 210 115 240 115 steps 5\nwait 2\n");
    Turns(10);
    EXPECT_EQ(table->GetColWidth(1), 130);
    // Moving 220 pixels left would give 130 - 220 = -90, so the width has to be held at its
    // minimum.
    Script("drag 240 115 20 115 steps 5\nwait 2\n");
    Turns(10);
    EXPECT_EQ(table->GetColWidth(1), 1) << "never narrower than a pixel";
}

TEST_F(TextTableTest, TextIsPlacedInsideItsCellByItsJustification)
{
    Fill({"abc"});
    // Rect lists top, left, bottom, right: the cell runs from 100 to 200 across and is 16 pixels
    // high.
    const Rect cell{50, 100, 66, 200};
    LStr255 text;
    Rect box;
    // The -1 asks for right justification and the false marks a body cell. The box ends at 188, 12
    // pixels short of the cell's right edge.
    ASSERT_TRUE(table->GetDrawText(STableCell(2, 1), cell, -1, false, text, box));
    EXPECT_EQ(box.right, 200 - 2 - 10) << "right-justified text ends clear of the sort arrow";
    ASSERT_TRUE(table->GetDrawText(STableCell(1, 1), cell, 0, true, text, box));
    EXPECT_EQ(box.left, 104) << "header text sits 4 pixels in";
    // Fill never writes column 2, so there is no text to place and the result is false.
    EXPECT_FALSE(table->GetDrawText(STableCell(2, 2), cell, 0, false, text, box)) << "an empty cell";
}

}  // namespace
