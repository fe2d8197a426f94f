/*
 * Builds view, menu and dialog resources byte by byte, lets the framework make objects from them,
 * and drives these with scripted mouse and keys. A test adds its resources before it creates
 * anything from them, plays a script, and then runs turns of the event loop before it looks at the
 * outcome. Results are read from the objects, from single pixels of the headless screen and, for
 * the demonstration window, from a whole reference image.
 */
#include <gtest/gtest.h>

#include "tests/platform/framework/ViewResourceBuilder.h"
#include "tests/platform/framework/WindowHarness.h"
#include "platform/framework/LApplication.h"
#include "platform/framework/LControlPane.h"
#include "platform/framework/LPushButton.h"
#include "platform/framework/LDialogBox.h"
#include "platform/framework/LView.h"
#include "platform/framework/LWindow.h"
#include "platform/framework/StDialogHandler.h"

namespace {

// The head that ViewData and ButtonData append their own fields to, so a changed order or width
// here shifts all that follows. The position is relative to the enclosing view, and the four
// binding bytes go out as left, top, right, bottom.
FieldBytes PaneData(PaneIDT id, SInt16 w, SInt16 h, SInt32 left, SInt32 top, SBooleanRect b = {})
{
    FieldBytes f;
    f.S32(id).S16(w).S16(h).U8(1).U8(1).U8(b.left).U8(b.top).U8(b.right).U8(b.bottom).S32(left).S32(top).S32(0).S32(-1);
    return f;
}

FieldBytes ViewData(PaneIDT id, SInt16 w, SInt16 h, SInt32 left, SInt32 top, SBooleanRect b = {})
{
    FieldBytes f = PaneData(id, w, h, left, top, b);
    f.S32(w).S32(h).S32(0).S32(0).S32(1).S32(1).U8(0);
    return f;
}

// The bounds go out in Rect's own order, top and left first. The dialog test appends two more
// fields to this record and passes 0x0FD3, which differs from the default attributes in the bit
// 0x10.
FieldBytes WindowData(const std::string& title, Rect bounds, SInt16 proc = 0, UInt32 attrs = 0x0FC3)
{
    FieldBytes f;
    f.S32(0).PStr(title).S16(bounds.top).S16(bounds.left).S16(bounds.bottom).S16(bounds.right).S16(proc).S32(static_cast<SInt32>(attrs));
    f.S16(50).S16(50).S16(2000).S16(2000).S32(0);
    return f;
}

// Every button is 80 by 20, which the expected frames and the click positions in the tests count
// on: a button's centre is 40,10 from its corner.
FieldBytes ButtonData(PaneIDT id, SInt32 left, SInt32 top, MessageT message, const std::string& title)
{
    FieldBytes f = PaneData(id, 80, 20, left, top);
    f.S32(message).S32(0).S32(0).S32(0).S16(0).PStr(title).U8(0);
    return f;
}

struct App : LApplication {};

class FrameworkWindows : public WindowHarness {
protected:
    // One turn also gives the repeaters their time once; the attachment test counts on exactly
    // that.
    void Turns(int n)
    {
        for (int i = 0; i < n; ++i) app.ProcessNextEvent();
    }
    // A fixture member is constructed before SetUp and destroyed after TearDown, so the
    // application exists before the backend is installed and outlives the windows it commands.
    App app;
};

TEST_F(FrameworkWindows, WindowFromAViewResourceWithNestedViewsDrawsAndFollowsResizes)
{
    ViewResourceBuilder r;
    // View 10 holds view 20 and pane 40, and the button sits in view 20. View 10 is bound on all
    // four sides and so stretches with the window; pane 40 is bound at the right and bottom only,
    // so it keeps its size and moves.
    r.Object('wind', WindowData("Nested", Rect{100, 50, 300, 350}))
        .Begin()
        .Object('view', ViewData(10, 280, 180, 10, 10, {true, true, true, true}))
        .Begin()
        .Object('view', ViewData(20, 100, 60, 20, 20))
        .Begin()
        .Object('pbut', ButtonData(30, 5, 5, 900, "OK"))
        .End()
        .Object('pane', PaneData(40, 30, 30, 240, 140, {false, false, true, true}))
        .End()
        .End()
        .Stop();
    AddResourceBytes('PPob', 128, r.bytes);

    LWindow* window = LWindow::CreateWindow(128, &app);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetSuperCommander(), &app);
    EXPECT_TRUE(window->IsVisible());
    EXPECT_EQ(LWindow::FetchWindowObject(window->GetMacWindow()), window);
    Str255 title;
    window->GetDescriptor(title);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(title + 1), title[0]), "Nested");

    auto* button = dynamic_cast<LPushButton*>(window->FindPaneByID(30));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->IsVisible());
    Point global{0, 0};
    button->LocalToPortPoint(global);
    Rect frame;
    // A Rect is top, left, bottom, right: from 35,35 a height of 20 gives the bottom 55 and a
    // width of 80 gives the right 115.
    button->CalcPortFrameRect(frame);
    EXPECT_EQ(frame, (Rect{35, 35, 55, 115}));  // 10 + 20 + 5 deep
    // A Point has v first. The window's content starts 100 down and 50 across, so 35,35 in the
    // port becomes 135,85 on the screen.
    Point corner{frame.top, frame.left};
    window->PortToGlobalPoint(corner);
    EXPECT_EQ(corner, (Point{135, 85}));

    Turns(5);  // the update event draws the window
    EXPECT_EQ(ScreenPixel(85 + 40, 135), 0x707070u);  // the top of the button's outline
    EXPECT_EQ(ScreenPixel(85 + 40, 137), 0xEEEEEEu);  // its face

    // The window was 300 by 200, so it grows by 100 both ways. Pane 40 began at 10 + 240 = 250
    // across and 10 + 140 = 150 down, and must now be at 350 and 250.
    window->ResizeWindowTo(400, 300);
    LPane* corner40 = window->FindPaneByID(40);
    corner40->CalcPortFrameRect(frame);
    EXPECT_EQ(frame, (Rect{250, 350, 280, 380}));  // bound to the right and bottom of a bound view
}

TEST_F(FrameworkWindows, DialogHandlerHearsItsButtonsFromClicksAndKeys)
{
    ViewResourceBuilder r;
    FieldBytes dialog = WindowData("Ask", Rect{120, 100, 220, 320}, 5, 0x0FD3);
    // The two IDs after the window's fields name the panes for return and escape: 1 becomes the
    // default button, 2 answers escape.
    dialog.S32(1).S32(2);
    r.Object('dlog', dialog)
        .Begin()
        .Object('pbut', ButtonData(1, 120, 60, msg_OK, "OK"))
        .Object('pbut', ButtonData(2, 20, 60, msg_Cancel, "Cancel"))
        .End()
        .Stop();
    AddResourceBytes('PPob', 200, r.bytes);

    StDialogHandler handler(200, &app);
    auto* dialogBox = dynamic_cast<LDialogBox*>(handler.GetDialog());
    ASSERT_NE(dialogBox, nullptr);
    EXPECT_TRUE(dynamic_cast<LPushButton*>(dialogBox->FindPaneByID(1))->IsDefaultButton());

    // Stops at the first message, so later events wait for the next run. The limit on turns keeps
    // a missing message from hanging the test; it then shows up as msg_Nothing.
    const auto run = [&](int turns) {
        for (int i = 0; i < turns; ++i)
            if (MessageT m = handler.DoDialog(); m != msg_Nothing) return m;
        return MessageT(msg_Nothing);
    };
    // Lets the events of the opening dialog pass before the first click; no answer is expected
    // yet.
    run(5);
    Script("click 240 190");  // the OK button: content 100,120 + 120,60 + 20,10
    EXPECT_EQ(run(20), msg_OK);
    Script("key escape");
    EXPECT_EQ(run(20), msg_Cancel);
    Script("key return");
    EXPECT_EQ(run(20), msg_OK);

    dialogBox->FindPaneByID(1)->Disable();
    Script("key return");
    EXPECT_EQ(run(20), msg_Nothing);  // a disabled default button is not pressed

    dialogBox->ProcessCommand(cmd_Close);  // the window closes itself; the handler copes
    EXPECT_EQ(handler.GetDialog(), nullptr);
    // DoDialog may still be called when the dialog is gone, and reports nothing.
    EXPECT_EQ(run(3), msg_Nothing);
}

}  // namespace

#include <cstdlib>
#include <filesystem>

#include "platform/backend/headless/PNGFile.h"
#include "platform/framework/LPopupButton.h"
#include "platform/framework/LScrollBar.h"
#include "platform/framework/LScrollerView.h"

namespace {

// The screen's pixels inside a global rectangle, as x, R, G, B rows.
std::vector<UInt8> ScreenArea(const headless::HeadlessBackend& screen, const Rect& area)
{
    auto px = screen.Screen();
    std::vector<UInt8> out;
    for (SInt16 v = area.top; v < area.bottom; ++v) {
        // Rows in the screen may be longer than its width, so each is found through rowBytes. The
        // copy is packed, width * 4 bytes a row, as WritePNG is told below. The area must lie on
        // the screen, since it is not cut to it.
        const UInt8* row = px.base + v * px.rowBytes + area.left * 4;
        out.insert(out.end(), row, row + (area.right - area.left) * 4);
    }
    return out;
}

TEST_F(FrameworkWindows, DemonstrationWindowFromResourcesMatchesItsReference)
{
    const std::string resPath = std::string(QM_BINARY_DIR) + "/tests/platform/framework/demo-window.rsrc";
    FSRef ref;
    ASSERT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(resPath.c_str()), &ref, nullptr), noErr);
    ResFileRefNum demo = kResFileNotOpened;
    // The opened file becomes the current one and is searched first for the window's resources.
    ASSERT_EQ(FSOpenResourceFile(&ref, 0, nullptr, fsRdPerm, &demo), noErr);

    LWindow* window = LWindow::CreateWindow(1000, &app);
    ASSERT_NE(window, nullptr);
    auto* popup = dynamic_cast<LPopupButton*>(window->FindPaneByID(5));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetMaxValue(), 4);  // from 'MENU' 300
    auto* scroller = dynamic_cast<LScrollerView*>(window->FindPaneByID(7));
    ASSERT_NE(scroller, nullptr);
    ASSERT_NE(scroller->GetVerticalBar(), nullptr);
    EXPECT_EQ(scroller->GetHorizontalBar(), nullptr);
    EXPECT_EQ(scroller->GetScrollingView(), window->FindPaneByID(8));
    // The bar's maximum is 142, so the step of 20 checked below is not cut short by the end of its
    // range.
    EXPECT_EQ(scroller->GetVerticalBar()->GetMaxValue(), 240 - 98);
    Turns(5);

    // One click on the bar's down arrow scrolls the list by its unit.
    Rect barFrame;
    scroller->GetVerticalBar()->CalcPortFrameRect(barFrame);
    // Five pixels up from the bottom of the bar lies within its down arrow. The casts are needed
    // because arithmetic on 16-bit fields gives an int, which braces do not narrow.
    Point arrow{static_cast<SInt16>(barFrame.bottom - 5), static_cast<SInt16>(barFrame.left + 8)};
    window->PortToGlobalPoint(arrow);
    Script("click " + std::to_string(arrow.h) + " " + std::to_string(arrow.v));
    Turns(30);
    // Exactly one unit: an arrow that repeated during the click would have gone further.
    EXPECT_EQ(scroller->GetVerticalBar()->GetValue(), 20);

    Rect area;
    // The structure region takes in the title bar and frame, so these are compared too.
    GetWindowBounds(window->GetMacWindow(), kWindowStructureRgn, &area);
    const std::vector<UInt8> shot = ScreenArea(screen, area);
    const SInt32 width = area.right - area.left, height = area.bottom - area.top;
    const std::string outPath = std::string(QM_BINARY_DIR) + "/tests/platform/framework/demo-window.png";
    // The shot is written before any comparison, so it is there to look at when the test fails.
    ASSERT_TRUE(headless::WritePNG(outPath, shot.data(), width * 4, width, height));

    const std::string refPath = std::string(QM_SOURCE_DIR) + "/tests/fixtures/framework/demo-window.png";
    // With the variable set, the new shot replaces the reference first and is then compared with
    // itself. Such a run passes whatever was drawn, so the new picture has to be judged by eye.
    if (std::getenv("QM_UPDATE_REFERENCES")) std::filesystem::copy_file(outPath, refPath, std::filesystem::copy_options::overwrite_existing);
    std::vector<UInt8> expected;
    SInt32 refWidth = 0, refHeight = 0;
    ASSERT_TRUE(headless::ReadPNG(refPath, &expected, &refWidth, &refHeight)) << refPath;
    // The loop below indexes both images by the size of the shot, so the sizes must agree first.
    ASSERT_EQ(refWidth, width);
    ASSERT_EQ(refHeight, height);
    // Glyph edges may differ by a shade between font builds; shapes and colours may not.
    SInt32 differing = 0;
    for (size_t i = 0; i < shot.size(); i += 4) {
        // Starts at 1 to pass over the x byte. The break counts a pixel once, however many of its
        // channels differ.
        for (int c = 1; c < 4; ++c)
            if (std::abs(int(shot[i + c]) - int(expected[i + c])) > 64) {
                ++differing;
                break;
            }
    }
    // Half a percent of the pixels may differ: 300 in a window of 300 by 200.
    EXPECT_LE(differing, width * height / 200) << "see " << outPath;
    CloseResFile(demo);
}

}  // namespace

#include "platform/framework/LMenuBar.h"
#include "platform/toolbox/Menus.h"

namespace {

struct MenuApp : LApplication {
    int opened = 0;
    // Returning true says that the command was dealt with; others go on to the application's own
    // handling.
    Boolean ObeyCommand(CommandT c, void* p) override
    {
        if (c == 500) {
            ++opened;
            return true;
        }
        return LApplication::ObeyCommand(c, p);
    }
    // Must agree with ObeyCommand about 500: this decides whether the item is enabled, ObeyCommand
    // what choosing it does.
    void FindCommandStatus(CommandT c, Boolean& en, Boolean& mark, UInt16& m, Str255 name) override
    {
        if (c == 500) en = true;
        else LApplication::FindCommandStatus(c, en, mark, m, name);
    }
};

// Built on WindowHarness itself, so that MenuApp is the only application object.
TEST_F(WindowHarness, MenuShortcutsReachTheChainAndItemsFollowTheirStatus)
{
    MenuApp menuApp;
    FieldBytes menu;
    // The -1 sets all the enable flags, so when item 2 is found disabled later, that came from the
    // command status and not from the resource.
    menu.S16(129).S16(0).S16(0).S16(0).S16(0).S32(-1).PStr("File");
    // Four bytes follow each name, and the second is the shortcut key, here the first letter: O
    // for Open.
    for (const char* item : {"Open", "Save", "Quit"}) menu.PStr(item).U8(0).U8(static_cast<UInt8>(item[0])).U8(0).U8(0);
    // An empty name ends the list of items.
    menu.U8(0);
    AddResourceBytes('MENU', 129, menu);
    AddResourceBytes('MBAR', 128, FieldBytes().S16(1).S16(129));
    // Commands belong to items by position, and the resource has the menu's ID: item 1 is 500,
    // item 2 is 501, item 3 quits.
    AddResourceBytes('Mcmd', 129, FieldBytes().S16(3).S32(500).S32(501).S32(cmd_Quit));

    LMenuBar menuBar(128);
    EXPECT_EQ(menuBar.FindCommand(129, 3), cmd_Quit);
    // Item 9 has no entry in the table, so its command is made up from menu and item, and both can
    // be taken out of it again.
    EXPECT_EQ(menuBar.FindCommand(129, 9), LMenuBar::SyntheticCommand(129, 9));
    ResIDT menuID = 0;
    SInt16 item = 0;
    EXPECT_TRUE(LMenuBar::IsSyntheticCommand(LMenuBar::SyntheticCommand(129, 9), menuID, item));
    EXPECT_EQ(item, 9);

    Script("key o cmd");
    for (int i = 0; i < 20; ++i) menuApp.ProcessNextEvent();
    EXPECT_EQ(menuApp.opened, 1);

    // Asks for the item states to be worked out anew; that happens in the next turn, so one must
    // run before they are read.
    LCommander::SetUpdateCommandStatus(true);
    menuApp.ProcessNextEvent();
    MenuHandle file = GetMenuHandle(129);
    EXPECT_TRUE(IsMenuItemEnabled(file, 1));
    EXPECT_FALSE(IsMenuItemEnabled(file, 2));  // nobody handles 501
    Script("key q cmd");
    for (int i = 0; i < 20 && menuApp.GetState() != programState_Quitting; ++i) menuApp.ProcessNextEvent();
    EXPECT_EQ(menuApp.GetState(), programState_Quitting);
    // TearDown leaves the menus alone, so the test that installed some resets them.
    menus::Reset();
}

}  // namespace

namespace {

TEST_F(FrameworkWindows, PopupChosenWithTheMouseBroadcastsTheItem)
{
    const std::string resPath = std::string(QM_BINARY_DIR) + "/tests/platform/framework/demo-window.rsrc";
    FSRef ref;
    ASSERT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(resPath.c_str()), &ref, nullptr), noErr);
    ResFileRefNum demo = kResFileNotOpened;
    ASSERT_EQ(FSOpenResourceFile(&ref, 0, nullptr, fsRdPerm, &demo), noErr);
    LWindow* window = LWindow::CreateWindow(1000, &app);
    auto* popup = dynamic_cast<LPopupButton*>(window->FindPaneByID(5));
    ASSERT_NE(popup, nullptr);
    Turns(5);
    Rect frame;
    popup->CalcPortFrameRect(frame);
    // A point well inside the button, 10 down and 20 across, turned into screen coordinates
    // because scripts use those.
    Point start{static_cast<SInt16>(frame.top + 10), static_cast<SInt16>(frame.left + 20)};
    window->PortToGlobalPoint(start);
    // Down on the button, then along the menu to the last item and up there.
    std::string script = "down " + std::to_string(start.h) + " " + std::to_string(start.v) + "\n";
    // Fourteen moves in steps of two, so that the mouse passes along the menu as a hand would and
    // not in one jump.
    for (int dy = 0; dy <= 26; dy += 2) script += "move " + std::to_string(start.h) + " " + std::to_string(start.v + dy) + "\n";
    script += "up\n";
    Script(script);
    // The script has 16 lines, down, 14 moves and up, so 80 turns leave ample room for all of it.
    Turns(80);
    EXPECT_EQ(popup->GetValue(), 4);  // the item under the mouse when it went up: the last
    Str255 text;
    popup->GetMenuItemText(4, text);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), testing_support::SJ("青"));
    CloseResFile(demo);
}

}  // namespace

#include "platform/framework/LAttachment.h"
#include "platform/framework/LPeriodical.h"

namespace {

TEST_F(FrameworkWindows, AnAttachmentSwallowingEventsLeavesTheRepeatersTheirTime)
{
    struct KeyTaker : LCommander {
        // Counts the keys that get as far as the target, which shows whether the application
        // passed them on.
        int keys = 0;
        using LCommander::LCommander;
        Boolean HandleKeyPress(const EventRecord&) override
        {
            ++keys;
            return true;
        }
    };
    struct Repeater : LPeriodical {
        int turns = 0;
        void SpendTime(const EventRecord&) override { ++turns; }
    };
    KeyTaker taker(&app);
    LCommander::SwitchTarget(&taker);
    Repeater repeater;
    repeater.StartRepeating();
    // The false keeps the application from its own handling of an event once the attachment has
    // seen it.
    auto* swallow = new LAttachment(msg_Event, false);
    app.AddAttachment(swallow);
    Script("type \"a\"");
    Turns(10);
    EXPECT_EQ(taker.keys, 0);
    // One call in each turn, although no event got past the attachment.
    EXPECT_EQ(repeater.turns, 10);
    // Deleting the attachment also takes it off the application; otherwise "b" would be swallowed
    // as "a" was.
    delete swallow;
    Script("type \"b\"");
    Turns(10);
    // Only "b" arrives: the swallowed "a" was dropped, not kept for later.
    EXPECT_EQ(taker.keys, 1);
}

}  // namespace
