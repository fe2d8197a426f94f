/*
 * Tests the widgets inside live windows: a test packs a window resource from bytes, opens it
 * through Make, drives it with values, keys or scripted mouse input, and checks the state left
 * behind. Effects that come with the event loop need Turns between the action and the check. The
 * fixture registers the widget classes before a window is built, and its App keeps a list of the
 * commands that reach it, which a test clears between steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/framework/LApplication.h"
#include "platform/framework/LControlPane.h"
#include "platform/framework/LPeriodical.h"
#include "platform/framework/LScrollerView.h"
#include "platform/framework/LWindow.h"
#include "platform/framework/URegistrar.h"
#include "platform/framework/UTableClasses.h"
#include "tests/platform/framework/ViewResourceBuilder.h"
#include "tests/platform/framework/WindowHarness.h"
#include "tests/widgets/ViewFixture.h"
#include "widgets/CPictureGrid.h"
#include "widgets/CPostCommandAttachment.h"
#include "widgets/CTabSelectAttachment.h"
#include "widgets/CTextColumn.h"
#include "widgets/CWheelScrollAttachment.h"
#include "widgets/CWhiteBackPatAttachment.h"

namespace {

using widget_tests::PaneData;
using widget_tests::ViewData;
// Rect takes top, left, bottom, right, so the content starts at screen h 100, v 50. The scripted
// mouse positions below are counted from there.
FieldBytes WindowData() { return widget_tests::WindowData(Rect{50, 100, 350, 500}); }
FieldBytes GridData(SInt32 rows, SInt32 cols, UInt32 attributes, UInt8 fixedRows, UInt8 fixedCols)
{
    FieldBytes f;
    // Rows are 10 high and columns 20 wide with a line of 1 between them, so one row takes 11
    // pixels. The resize test depends on these numbers.
    f.S32(rows).S32(cols).S16(10).S16(20).S16(1).S32(static_cast<SInt32>(attributes)).U8(fixedRows).U8(fixedCols);
    f.U8(0).U8(0).U8(0).U8(0);
    return f;
}

struct App : LApplication {
    std::vector<CommandT> obeyed;
    Boolean ObeyCommand(CommandT c, void* p) override
    {
        // Commands from 1000 up belong to the tests: they are recorded and reported as handled.
        // Lower ones go on to the framework, so its own commands keep working.
        if (c >= 1000) {
            obeyed.push_back(c);
            return true;
        }
        return LApplication::ObeyCommand(c, p);
    }
};

class Widgets : public WindowHarness {
protected:
    void SetUp() override
    {
        WindowHarness::SetUp();
        // The registrations must precede Make, because a window resource names its classes by tag
        // and the framework looks them up while it builds the window.
        RegisterTableClasses();
        RegisterClass_(CPostCommandAttachment);
        RegisterClass_(CTabSelectAttachment);
        RegisterClass_(CWhiteBackPatAttachment);
        RegisterClass_(CTextColumn);
        RegisterClass_(CPictureGrid);
        LCommander::SetTopCommander(&app);
    }
    LWindow* Make(ViewResourceBuilder& r)
    {
        // The bytes are taken as they stand, so the test must have ended the stream with Stop.
        AddResourceBytes('PPob', 128, r.bytes);
        LWindow* w = LWindow::CreateWindow(128, &app);
        Turns(3);
        return w;
    }
    void Turns(int n)
    {
        for (int i = 0; i < n; ++i) app.ProcessNextEvent();
    }
    App app;
};

FieldBytes CheckBox(PaneIDT id, SInt32 left, SInt32 top, MessageT message)
{
    FieldBytes f = PaneData(id, 100, 20, left, top);
    f.S32(message).S32(0).S32(0).S32(1).S16(0).PStr("box");
    return f;
}
FieldBytes PostCommand(CommandT command, bool anyValue)
{
    FieldBytes f;
    // The last byte chooses whether switching the control off posts the command too; the first
    // test covers both settings.
    f.S32(-1).U8(1).S32(command).U8(anyValue ? 1 : 0);
    return f;
}

}  // namespace

TEST_F(Widgets, APostCommandAttachmentPostsOnceWhenItsControlIsClicked)
{
    ViewResourceBuilder r;
    r.Object('wind', WindowData())
        .Begin()
        .Object('chbx', CheckBox(1, 10, 10, 0)).Begin().Object('PCmd', PostCommand(1001, false)).End()
        .Object('chbx', CheckBox(2, 10, 40, 77)).Begin().Object('PCmd', PostCommand(1002, true)).End()
        .End()
        .Stop();
    LWindow* w = Make(r);
    auto* plain = dynamic_cast<LControl*>(w->FindPaneByID(1));
    auto* any = dynamic_cast<LControl*>(w->FindPaneByID(2));
    ASSERT_TRUE(plain && any);
    // A control whose resource has message 0 ends up with the attachment's clicked message, while
    // one with a message of its own, here 77, keeps it.
    EXPECT_EQ(plain->GetValueMessage(), CPostCommandAttachment::kClickedMessage);
    EXPECT_EQ(any->GetValueMessage(), 77);

    // On, off and on again without an event turn in between: the two switches to 1 must merge into
    // a single posted command.
    plain->SetValue(1);
    plain->SetValue(0);
    plain->SetValue(1);  // a second broadcast before the idle turn
    Turns(3);
    EXPECT_EQ(app.obeyed, (std::vector<CommandT>{1001}));
    app.obeyed.clear();
    plain->SetValue(0);
    Turns(3);
    EXPECT_TRUE(app.obeyed.empty()) << "turning it off posts nothing";
    // Here the turns between the two changes matter: without them both posts would fall into one
    // idle turn and could not be counted as two.
    any->SetValue(1);
    Turns(3);
    any->SetValue(0);
    Turns(3);
    EXPECT_EQ(app.obeyed, (std::vector<CommandT>{1002, 1002}));
}

TEST_F(Widgets, TabSelectionIsTakenByAnEnabledHostOnly)
{
    ViewResourceBuilder r;
    FieldBytes tab;
    tab.S32(0).U8(1);
    r.Object('wind', WindowData()).Begin().Object('chbx', CheckBox(1, 10, 10, 0)).Begin().Object('TbSl', tab).End().End().Stop();
    LWindow* w = Make(r);
    LPane* host = w->FindPaneByID(1);
    ASSERT_EQ(host->CountAttachments(), 1);
    LAttachment* a = host->GetAttachment(0);
    EXPECT_EQ(a->GetMessage(), msg_TabSelect);
    // False means the attachment has taken the message. Once the host is disabled, the same call
    // returns true and the message is left untaken.
    EXPECT_FALSE(a->Execute(msg_TabSelect, nullptr));
    host->Disable();
    EXPECT_TRUE(a->Execute(msg_TabSelect, nullptr));
}

TEST_F(Widgets, TextColumnReadsLinesAndMovesItsSelectionWithTheArrows)
{
    Handle text = NewHandle(0);
    // The empty line between B and C gets no row, so the list has three rows and row 3 holds "C".
    const std::string lines = "A\rB\r\rC";
    PtrAndHand(lines.data(), text, static_cast<Size>(lines.size()));
    // AddResource writes to the current resource file, so the test's file is made current first.
    // Afterwards the handle belongs to that file and is not disposed of here.
    UseResFile(mResFile);
    AddResource(text, 'TEXT', 500, nullptr);
    FieldBytes column = ViewData('SrcT', 120, 100, 10, 10);
    // Table data: mono geometry, row height 0, width 0, single cell selector, rows, cols, any size.
    column.U8(0).S16(0).S16(0).U8(1).U8(0).S32(0).S32(1).S32(0);
    column.S32('SrcT').S32(0).S32(0).S32(0).S16(0);
    ViewResourceBuilder r;
    r.Object('wind', WindowData()).Begin().Object('TxCl', column).End().Stop();
    LWindow* w = Make(r);
    auto* list = dynamic_cast<CTextColumn*>(w->FindPaneByID('SrcT'));
    ASSERT_NE(list, nullptr);
    EXPECT_GT(list->GetTableGeometry()->GetRowHeight(1), 0) << "a row height of 0 becomes one text line";

    list->SetTextID(500, true, false);
    ASSERT_EQ(list->GetRowCount(), 3u);
    EXPECT_EQ(list->GetText(3), "C");
    list->SetTextID(501, true, false);  // missing: unchanged
    EXPECT_EQ(list->GetRowCount(), 3u);

    const UInt16 before = list->GetColWidth(1);
    const std::string wide(60, 'W');
    list->AddText(wide.data(), static_cast<UInt32>(wide.size()), true, true);
    EXPECT_GT(list->GetColWidth(1), before);
    const UInt16 widened = list->GetColWidth(1);
    list->AddText("x", 1, true, true);
    EXPECT_EQ(list->GetColWidth(1), widened) << "a narrower line never narrows it";

    EventRecord key{};
    key.what = keyDown;
    key.message = kDownArrowCharCode;
    EXPECT_TRUE(list->HandleKeyPress(key));
    EXPECT_EQ(list->GetSelectedRow(), 0u) << "with nothing selected the arrows do nothing";
    list->SelectRow(1);
    list->HandleKeyPress(key);
    EXPECT_EQ(list->GetSelectedRow(), 2u);
    key.message = kUpArrowCharCode;
    list->HandleKeyPress(key);
    // Two presses from row 2: the first reaches row 1, and the second must stay there instead of
    // leaving the list.
    list->HandleKeyPress(key);
    EXPECT_EQ(list->GetSelectedRow(), 1u);
}

TEST_F(Widgets, APictureGridSelectsAndBroadcastsNothingButStillResizes)
{
    FieldBytes grid = ViewData('PicG', 200, 120, 10, 10);
    FieldBytes g = GridData(5, 5, kGridSelectable | kGridResizeRows, 1, 1);
    // The grid's fields follow directly after those of its view base, in one continuous record.
    grid.b.insert(grid.b.end(), g.b.begin(), g.b.end());
    grid.S32('dblc');
    ViewResourceBuilder r;
    r.Object('wind', WindowData()).Begin().Object('PicG', grid).End().Stop();
    LWindow* w = Make(r);
    auto* pictures = dynamic_cast<CPictureGrid*>(w->FindPaneByID('PicG'));
    ASSERT_NE(pictures, nullptr);
    struct Ear : LListener {
        int heard = 0;
        void ListenToMessage(MessageT, void*) override { ++heard; }
    } ear;
    pictures->AddListener(&ear);
    // Screen (170, 110) is (60, 50) inside the pane, which falls in the third column and fifth
    // row, clear of the fixed row and column. The double click must still leave the current cell
    // at its default.
    Script("click 170 110 count 2");
    Turns(5);
    EXPECT_EQ(pictures->GetCurrentCell(), SCell32());
    EXPECT_EQ(ear.heard, 0);
    // The line below row 1 in the fixed column: 10 + 2 * 11 - 1 = 31 in the window.
    Script("drag 115 81 115 91 steps 3");
    Turns(10);
    // Rows count from 0, so this is the second row: 10 pixels high plus the 10 pixels dragged.
    EXPECT_EQ(pictures->GetRowHeight(1), 20);
}

TEST_F(Widgets, TheWheelScrollsTheGridOrScrollerUnderTheMouse)
{
    FieldBytes grid = ViewData('Grid', 150, 100, 10, 10);
    FieldBytes g = GridData(100, 3, kGridSelectable, 0, 0);
    grid.b.insert(grid.b.end(), g.b.begin(), g.b.end());
    grid.S32(0);
    FieldBytes scroller = ViewData('Scrl', 150, 100, 200, 10);
    // The scroller finds the view it scrolls by the ID 'Innr', which must match the view nested in
    // it below.
    scroller.S16(-1).S16(0).S16(0).S16(0).S16(0).S32('Innr').U8(1);
    ViewResourceBuilder r;
    r.Object('wind', WindowData())
        .Begin()
        .Object('PicG', grid)
        .Object('sclv', scroller)
        .Begin()
        .Object('view', ViewData('Innr', 134, 100, 0, 0, 0, 1000, 12))
        .End()
        .End()
        .Stop();
    LWindow* w = Make(r);
    // A plain grid: the picture grid scrolls like any grid.
    auto* grid_ = dynamic_cast<CGridView*>(w->FindPaneByID('Grid'));
    auto* inner = dynamic_cast<LView*>(w->FindPaneByID('Innr'));
    ASSERT_TRUE(grid_ && inner);
    // It is added to no pane here; the last checks call it directly.
    CWheelScrollAttachment wheel;

    Script("wheel 0 -2 150 100");  // towards the user: down
    Turns(3);
    EXPECT_EQ(grid_->GetTopRow(), 2);
    Script("wheel 0 -1 150 100 option");
    // With option held one notch moves three rows, from 2 to 5; without it one notch moves one
    // row.
    Turns(3);
    EXPECT_EQ(grid_->GetTopRow(), 5);
    Script("wheel 0 1 150 100");
    Turns(3);
    EXPECT_EQ(grid_->GetTopRow(), 4);

    Script("wheel 0 -2 350 100");
    Turns(3);
    SPoint32 pos;
    inner->GetScrollPosition(pos);
    // Two notches of the inner view's scroll unit of 12 make 24.
    EXPECT_EQ(pos.v, 24);
    // Over the title bar or a pane outside any scroller or grid: nothing.
    EXPECT_FALSE(wheel.DoScrollEvent(true, -1, Point{40, 150}, 0));
    // Point takes v before h. v 40 lies above the content top at 50, and v 300, h 480 is (380,
    // 250) in the window, past both panes.
    EXPECT_FALSE(wheel.DoScrollEvent(true, -1, Point{300, 480}, 0));
    EXPECT_EQ(grid_->GetTopRow(), 4);
}
