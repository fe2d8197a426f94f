// A text table in a scroller in a window on the headless screen, built from a view resource
// and driven by scripted mouse and keys.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "tests/platform/tables/TableTestSupport.h"
#include "platform/backend/headless/PNGFile.h"
#include "platform/framework/LApplication.h"
#include "platform/framework/LScrollBar.h"
#include "platform/framework/LScrollerView.h"
#include "platform/framework/LWindow.h"
#include "platform/framework/UTableClasses.h"
#include "platform/framework/StSavers.h"
#include "tests/platform/framework/ViewResourceBuilder.h"
#include "tests/platform/framework/WindowHarness.h"

namespace {

using testing_support::SJ;

// The calls append in stream order, so this chain is the record layout. Leaving b out writes four
// zero binding bytes.
FieldBytes PaneData(PaneIDT id, SInt16 w, SInt16 h, SInt32 left, SInt32 top, SBooleanRect b = {})
{
    FieldBytes f;
    f.S32(id).S16(w).S16(h).U8(1).U8(1).U8(b.left).U8(b.top).U8(b.right).U8(b.bottom).S32(left).S32(top).S32(0).S32(-1);
    return f;
}

// Extends the pane record, so the size goes in twice: as the 16-bit frame size, then as a 32-bit
// image size equal to it. All four sides are bound.
FieldBytes ViewData(PaneIDT id, SInt16 w, SInt16 h, SInt32 left, SInt32 top, SInt32 unitH = 1, SInt32 unitV = 1)
{
    FieldBytes f = PaneData(id, w, h, left, top, {true, true, true, true});
    f.S32(w).S32(h).S32(0).S32(0).S32(unitH).S32(unitV).U8(1);
    return f;
}

// Content at global (40, 60), 380 x 250.
constexpr SInt16 kContentLeft = 40, kContentTop = 60;
constexpr SInt16 kTableLeft = 10, kTableTop = 10, kRowHeight = 18;

// Nests the table in the scroller and the scroller in the window. SetUp looks the two up by the
// ids 8 and 7. The table is 344 wide against the scroller's 360, which leaves a 16-pixel strip for
// the vertical bar.
std::vector<UInt8> TableWindowResource()
{
    FieldBytes window;
    window.S32(0).PStr("Table").S16(kContentTop).S16(kContentLeft).S16(kContentTop + 250).S16(kContentLeft + 380);
    window.S16(0).S32(0x0FC3).S16(100).S16(100).S16(1000).S16(1000).S32(0);

    FieldBytes scroller = ViewData(7, 360, 230, kTableLeft, kTableTop);
    scroller.S16(-1).S16(0).S16(0).S16(0).S16(16).S32(8).U8(1);

    FieldBytes table = ViewData(8, 344, 230, 0, 0, 1, kRowHeight);
    // Table: several sizes, row height, column width, several-row selector, drag select,
    // one row and four columns to start, cells of any size.
    table.U8(1).S16(kRowHeight).S16(86).U8(3).U8(1).S32(1).S32(4).S32(0);
    // Text table: traits, click messages, one frozen row, no gap, frozen rows not selectable.
    table.S16(0).S32('sngl').S32('dubl').S16(1).S16(0).U8(0);

    ViewResourceBuilder r;
    r.Object('wind', window).Begin().Object('sclv', scroller).Begin().Object('txtb', table).End().End().Stop();
    return r.bytes;
}

struct App : LApplication {};

// Gives each test an open window whose table has the header in row 1 and a thousand data rows in
// rows 2 to 1001.
class TableWindow : public WindowHarness {
protected:
    void SetUp() override
    {
        WindowHarness::SetUp();
        // The table classes must be known before CreateWindow, which makes the panes from the
        // class tags in the resource.
        RegisterTableClasses();
        AddResourceBytes('PPob', 1000, TableWindowResource());
        window = LWindow::CreateWindow(1000, &app);
        ASSERT_NE(window, nullptr);
        table = dynamic_cast<LTextTableView*>(window->FindPaneByID(8));
        ASSERT_NE(table, nullptr);
        scroller = dynamic_cast<LScrollerView*>(window->FindPaneByID(7));
        ASSERT_NE(scroller, nullptr);
        // Columns 2 and 4 keep the 86 pixels from the resource, so the four add up to 60 + 86 +
        // 110 + 86 = 342 and fit the 344 of the frame.
        table->SetColWidth(60, 1, 1);
        table->SetColWidth(110, 3, 3);
        const char* titles[] = {"番号", "氏名", "住所", "電話"};
        for (TableIndexT c = 1; c <= 4; ++c) {
            const std::string t = SJ(titles[c - 1]);
            table->SetCellData(STableCell(1, c), t.data(), static_cast<UInt32>(t.size()));
        }
        const char* names[] = {"山田太郎", "佐藤花子", "鈴木一郎", "高橋美咲", "田中健"};
        const char* places[] = {"東京都千代田区", "大阪府大阪市北区", "北海道札幌市中央区", "福岡県福岡市", "愛知県名古屋市"};
        // Stays in scope to the end of SetUp, so it covers all thousand inserts and their cell
        // writes.
        StDeferTableAdjustment defer(table);
        for (int i = 1; i <= 1000; ++i) {
            // The new row goes in after row i, so item i lands in row i + 1, below the header:
            // item 1 in row 2, item 1000 in row 1001. Going upwards matters, since row i must
            // exist before anything can follow it.
            table->InsertRows(1, static_cast<TableIndexT>(i));
            const std::string cells[] = {std::to_string(i), SJ(names[i % 5]), SJ(places[i % 5]),
                                         "03-" + std::to_string(1000 + i)};
            for (TableIndexT c = 1; c <= 4; ++c)
                table->SetCellData(STableCell(static_cast<TableIndexT>(i + 1), c), cells[c - 1].data(),
                                   static_cast<UInt32>(cells[c - 1].size()));
        }
    }
    // Runs the event loop by hand. Scripted input and redraws take effect in these passes, so the
    // checks come after enough of them.
    void Turns(int n)
    {
        for (int i = 0; i < n; ++i) app.ProcessNextEvent();
    }
    // Global point inside a table row (1 is the frozen one) at the scroll position 0.
    std::string RowPoint(TableIndexT row) const
    {
        const int x = kContentLeft + kTableLeft + 30;
        // Row 3 gives 60 + 10 + 2 * 18 + 9 = 115, the middle of the row. x is 80, inside the first
        // column, which runs from 50 to 110.
        const int y = kContentTop + kTableTop + static_cast<int>(row - 1) * kRowHeight + kRowHeight / 2;
        return std::to_string(x) + " " + std::to_string(y);
    }
    SInt32 ScrollTop() const
    {
        SPoint32 pos;
        table->GetScrollPosition(pos);
        return pos.v;
    }

    App app;
    LWindow* window = nullptr;
    LTextTableView* table = nullptr;
    LScrollerView* scroller = nullptr;
};

// The steps share one table and each starts from the selection the one before left, so a step
// cannot be moved or taken out alone.
TEST_F(TableWindow, ClicksShiftClicksCommandClicksAndDragsSelectRows)
{
    Turns(5);
    const struct {
        std::string script;
        std::vector<TableIndexT> selected;
    } steps[] = {
        {"click " + RowPoint(3), {3}},
        {"click " + RowPoint(6) + " shift", {3, 4, 5, 6}},
        {"click " + RowPoint(4) + " cmd", {3, 5, 6}},
        {"click " + RowPoint(9) + " cmd", {3, 5, 6, 9}},
        {"click " + RowPoint(1), {3, 5, 6, 9}},  // the header row
        {"drag " + RowPoint(7) + " " + RowPoint(10) + " steps 6", {7, 8, 9, 10}},
        {"key down", {8}},  // from the anchor the drag started at
        {"key down shift", {8, 9}},
    };
    for (const auto& s : steps) {
        Script(s.script);
        Turns(40);
        EXPECT_EQ(SelectedRows(*table), s.selected) << s.script;
    }
    EXPECT_TRUE(table->IsTarget());
}

TEST_F(TableWindow, AThousandRowsScrollWithTheBarAndTheKeys)
{
    Turns(5);
    LScrollBar* bar = scroller->GetVerticalBar();
    ASSERT_NE(bar, nullptr);
    // All 1001 rows less the visible height: 18018 - 230 = 17788.
    EXPECT_EQ(bar->GetMaxValue(), 1001 * kRowHeight - 230);
    // Makes the table the target so that the keys reach it, and selects row 2. End and Home move
    // the view but not the selection, so the fourteen down keys later start from there and reach
    // row 16.
    Script("click " + RowPoint(2));
    Turns(30);
    ASSERT_TRUE(table->IsTarget());
    Script("key end");
    Turns(30);
    EXPECT_EQ(ScrollTop(), bar->GetMaxValue());
    EXPECT_EQ(bar->GetValue(), ScrollTop());
    // Row 1001 is drawn at the bottom of the frame, under the frozen row's band the rows scroll.
    Rect cellRect;
    ASSERT_TRUE(table->GetLocalCellRect(STableCell(1001, 2), cellRect));
    Rect frame;
    table->CalcLocalFrameRect(frame);
    EXPECT_EQ(cellRect.bottom, frame.bottom);

    // Back to the top, then down from the selected row until the selection leaves the frame.
    Script("key home");
    Turns(30);
    EXPECT_EQ(ScrollTop(), 0);
    std::string keys;
    for (int i = 0; i < 14; ++i) keys += "key down\n";
    Script(keys);
    Turns(60);
    EXPECT_EQ(SelectedRows(*table), (std::vector<TableIndexT>{16}));
    // Scrolled just far enough for the bottom of row 16, at 288, to meet the bottom of the frame:
    // 288 - 230 = 58.
    EXPECT_EQ(ScrollTop(), 16 * kRowHeight - 230);
    EXPECT_EQ(bar->GetValue(), ScrollTop());
}

TEST_F(TableWindow, ScrollingKeepsTheFrozenRowAndDrawsAsAFullRedrawWould)
{
    table->SelectCell(STableCell(5, 1));
    Turns(10);
    // The table's frame on the screen (the scroll bar and the grow box are the window's business).
    Rect area;
    table->CalcPortFrameRect(area);
    // The screen buffer is addressed in global coordinates, so the corners are converted from the
    // port's. Point holds v before h.
    Point topLeft{area.top, area.left}, botRight{area.bottom, area.right};
    window->PortToGlobalPoint(topLeft);
    window->PortToGlobalPoint(botRight);
    area = Rect{topLeft.v, topLeft.h, botRight.v, botRight.h};
    // Fetches the screen again at each call and copies row by row, since rowBytes is the stride of
    // the whole screen and not the width of the area.
    const auto shot = [&] {
        auto px = screen.Screen();
        std::vector<UInt8> out;
        for (SInt16 v = area.top; v < area.bottom; ++v) {
            const UInt8* row = px.base + v * px.rowBytes + area.left * 4;
            out.insert(out.end(), row, row + (area.right - area.left) * 4);
        }
        return out;
    };
    // Each scroll is drawn as a full redraw would draw it: the frozen row stays, the rest moves.
    const SInt32 w = area.right - area.left;
    for (SInt32 delta : {3 * kRowHeight, -kRowHeight, 7, -5}) {
        table->ScrollPinnedImageBy(0, delta, true);
        Turns(10);
        // Must be taken before Refresh, which has the whole table drawn again and would hide a bad
        // scroll.
        const std::vector<UInt8> scrolled = shot();
        table->Refresh();
        Turns(10);
        const std::vector<UInt8> redrawn = shot();
        SInt32 minX = 9999, minY = 9999, maxX = -1, maxY = -1;
        for (size_t i = 0; i < redrawn.size(); i += 4)
            if (std::memcmp(&redrawn[i], &scrolled[i], 4) != 0) {
                // Turns a byte offset into a pixel position: at a width of 344, pixel 700 is x 12,
                // y 2.
                const SInt32 x = static_cast<SInt32>(i / 4) % w, y = static_cast<SInt32>(i / 4) / w;
                minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        EXPECT_EQ(maxX, -1) << "scrolling by " << delta << " differs in " << minX << "," << minY << " .. " << maxX
                            << "," << maxY;
    }
    // 54 - 18 + 7 - 5 = 38, so no step was cut short by the pinning.
    EXPECT_EQ(ScrollTop(), 2 * kRowHeight + 2);
}

TEST_F(TableWindow, ATextTableLooksAsItsReference)
{
    table->SelectCell(STableCell(3, 1));
    table->SelectCell(STableCell(4, 1));
    Turns(10);
    Rect area;
    GetWindowBounds(window->GetMacWindow(), kWindowStructureRgn, &area);
    auto px = screen.Screen();
    std::vector<UInt8> shot;
    for (SInt16 v = area.top; v < area.bottom; ++v) {
        const UInt8* row = px.base + v * px.rowBytes + area.left * 4;
        shot.insert(shot.end(), row, row + (area.right - area.left) * 4);
    }
    const SInt32 width = area.right - area.left, height = area.bottom - area.top;
    const std::string outPath = std::string(QM_BINARY_DIR) + "/tests/platform/tables/text-table.png";
    // Written before the comparison, so a failed run leaves its picture behind to look at.
    ASSERT_TRUE(headless::WritePNG(outPath, shot.data(), width * 4, width, height));
    const std::string refPath = testing_support::FixturePath("tables/text-table.png");
    // With the variable set, the new picture replaces the reference first and the comparison below
    // then reads that same picture back.
    if (std::getenv("QM_UPDATE_REFERENCES"))
        std::filesystem::copy_file(outPath, refPath, std::filesystem::copy_options::overwrite_existing);
    std::vector<UInt8> expected;
    SInt32 refWidth = 0, refHeight = 0;
    ASSERT_TRUE(headless::ReadPNG(refPath, &expected, &refWidth, &refHeight)) << refPath;
    ASSERT_EQ(refWidth, width);
    ASSERT_EQ(refHeight, height);
    // Glyph edges may differ by a shade between font builds; shapes and colours may not.
    SInt32 differing = 0;
    // Byte 0 of each pixel is left out. The break counts a pixel once, however many of its
    // channels are off.
    for (size_t i = 0; i < shot.size(); i += 4)
        for (int c = 1; c < 4; ++c)
            if (std::abs(int(shot[i + c]) - int(expected[i + c])) > 64) {
                ++differing;
                break;
            }
    // Half a percent of the pixels may differ; the 380 x 250 content alone would allow 475.
    EXPECT_LE(differing, width * height / 200) << "see " << outPath;
}

}  // namespace
