// Edit fields in a window on the headless screen, driven by event scripts.

#include <gtest/gtest.h>

#include "platform/framework/LApplication.h"
#include "platform/framework/LEditField.h"
#include "platform/framework/LEditText.h"
#include "platform/framework/LTextEditView.h"
#include "platform/framework/LUndoer.h"
#include "platform/framework/LWindow.h"
#include "platform/framework/UTextClasses.h"
#include "tests/platform/framework/ViewResourceBuilder.h"
#include "tests/platform/framework/WindowHarness.h"

using testing_support::SJ;

namespace {

// Adds nothing to LApplication; the tests turn its event loop by hand, one event at a time.
struct App : LApplication {};

class WindowText : public WindowHarness {
protected:
    // The order matters: the text classes are registered before the window is created, since the
    // window resource names its field by the code 'edit' and not by a C++ type. The LUndoer
    // attached to the application is what the undo command at the end of the test relies on.
    void SetUp() override
    {
        WindowHarness::SetUp();
        RegisterTextClasses();
        app.AddAttachment(new LUndoer);
        FieldBytes window;
        // The four 16-bit values after the title are top 100, left 50, bottom 300 and right 350. A
        // field at (10, 10) therefore starts at h 60, v 110 on the screen, and the click at 70 121
        // lands 10 pixels in and 11 down.
        window.S32(0).PStr("Text").S16(100).S16(50).S16(300).S16(350).S16(0).S32(0x0FC3);
        window.S16(50).S16(50).S16(2000).S16(2000).S32(0);
        FieldBytes field;
        // Pane 5, 200 wide and 22 high, visible and enabled, 10 from the left and 10 from the top.
        // The bytes are read by position, so a value added, dropped or given another width shifts
        // everything after it.
        field.S32(5).S16(200).S16(22).U8(1).U8(1).U8(0).U8(0).U8(0).U8(0).S32(10).S32(10).S32(0).S32(-1);
        field.PStr("").S16(0).S16(20).U8(editAttr_Box).U8(keyFilter_None);
        ViewResourceBuilder r;
        r.Object('wind', window).Begin().Object('edit', field).End().Stop();
        AddResourceBytes('PPob', 300, r.bytes);
        mWindow = LWindow::CreateWindow(300, &app);
        ASSERT_NE(mWindow, nullptr);
        mField = dynamic_cast<LEditField*>(mWindow->FindPaneByID(5));
        ASSERT_NE(mField, nullptr);
        Turns(5);
    }
    void Turns(int n)
    {
        // The number of turns is fixed and not tied to the script, so callers ask for more turns
        // than the script needs; with too few, the checks would see a half-played script.
        for (int i = 0; i < n; ++i) app.ProcessNextEvent();
    }
    std::string Text() const
    {
        // The text handle holds bare Shift-JIS bytes without a terminating zero, so teLength,
        // which counts bytes and not characters, sets the end.
        TEHandle te = mField->GetMacTEH();
        return std::string(*(**te).hText, static_cast<size_t>((**te).teLength));
    }
    App app;
    LWindow* mWindow = nullptr;
    LEditField* mField = nullptr;
};

TEST_F(WindowText, ClicksTypingAndUndoInAWindow)
{
    // The five characters take 9 bytes in Shift-JIS: four of two bytes and a space. Backspace has
    // to remove both bytes of the last one and leave 7; taking a single byte would leave half a
    // character.
    Script("click 70 121\ntype \"山田 太郎\"\nkey backspace\n");
    Turns(30);
    EXPECT_TRUE(mField->IsTarget());
    EXPECT_EQ(Text(), SJ("山田 太"));
    // The text is drawn in the field: dark pixels in its first characters.
    bool ink = false;
    // The field covers the screen from h 60 and v 110, so the scan starts a few pixels inside its
    // edge and does not take the frame for text. The packed pixel is compared as one number:
    // 0x7FFFFF counts as ink, 0x808080 does not.
    for (SInt16 h = 63; h < 80 && !ink; ++h)
        for (SInt16 v = 114; v < 128 && !ink; ++v) ink = ScreenPixel(h, v) < 0x808080u;
    EXPECT_TRUE(ink);
    // A double click selects a word.
    const Point p = TEGetPoint(1, mField->GetMacTEH());
    // TEGetPoint answers a point at the foot of the line, so 4 pixels are taken off to bring the
    // click up into the characters.
    Point global{static_cast<SInt16>(p.v - 4), static_cast<SInt16>(p.h)};
    // Scripts click in screen coordinates, so the point goes from the field to the window's port
    // and from there to the screen. The script line takes h before v, the reverse of Point's
    // order.
    mField->LocalToPortPoint(global);
    mWindow->PortToGlobalPoint(global);
    Script("click " + std::to_string(global.h) + " " + std::to_string(global.v) + " count 2\n");
    Turns(10);
    EXPECT_EQ((**mField->GetMacTEH()).selStart, 0);
    // The word ends at the space: two characters of two bytes each, so bytes 0 to 4.
    EXPECT_EQ((**mField->GetMacTEH()).selEnd, 4);
    // One undo takes back the typing together with the backspace, even though the double click has
    // changed the selection since.
    app.ProcessCommand(cmd_Undo);
    EXPECT_EQ(Text(), "");
}

// The pane data of a text pane at (left, top) in the default view.
FieldBytes PaneBytes(PaneIDT inID, SInt32 inLeft, SInt32 inTop, bool inVisible = true, bool inEnabled = true)
{
    FieldBytes b;
    // The flags follow the size, visible first and enabled second; EditBytes and the views of the
    // tab group append their own data after these common bytes.
    b.S32(static_cast<SInt32>(inID)).S16(150).S16(22).U8(inVisible).U8(inEnabled).U8(0).U8(0).U8(0).U8(0);
    b.S32(inLeft).S32(inTop).S32(0).S32(-1);
    return b;
}
FieldBytes EditBytes(PaneIDT inID, SInt32 inTop, const std::string& inText, bool inVisible = true, bool inEnabled = true)
{
    FieldBytes b = PaneBytes(inID, 10, inTop, inVisible, inEnabled);
    b.PStr(inText).S16(0).S16(20).U8(editAttr_Box).U8(keyFilter_None);
    return b;
}

// A tab group of the window's fields, in this order: 5, a hidden 6, a disabled 7, 8 inside a
// hidden view, the edit text 9 and the text view 10; field 11 is outside the group.
class TabGroupText : public WindowText {
protected:
    void SetUp() override
    {
        // Calls the harness directly and passes over WindowText::SetUp, so window 300 is not built
        // and no LUndoer is attached; mField stays null in these tests.
        WindowHarness::SetUp();
        RegisterTextClasses();
        FieldBytes window;
        window.S32(0).PStr("Tabs").S16(100).S16(50).S16(400).S16(450).S16(0).S32(0x0FC3);
        window.S16(50).S16(50).S16(2000).S16(2000).S32(0);
        // The view at top 100 is hidden while field 8 inside it is marked visible, which separates
        // a pane's own flag from what is really on the screen.
        FieldBytes hiddenView = PaneBytes(20, 10, 100, false);
        hiddenView.S32(150).S32(22).S32(0).S32(0).S32(1).S32(1).U8(0);
        FieldBytes editText = PaneBytes(9, 10, 130);
        editText.S32(0).PStr("nine").S16(0).S16(20).U8(editAttr_Box).U8(keyFilter_None).U8(0);
        FieldBytes textView = PaneBytes(10, 10, 160);
        textView.S32(150).S32(22).S32(0).S32(0).S32(1).S32(1).U8(0);
        textView.S16(static_cast<SInt16>(textAttr_Editable | textAttr_Selectable | textAttr_WordWrap)).S16(0).S16(0);
        ViewResourceBuilder r;
        // What stands between this second Begin and its End belongs to the group, and the order
        // written here is the tab order. Field 11 comes after that End, in the window itself.
        r.Object('wind', window).Begin().Object('tabg', {}).Begin();
        r.Object('edit', EditBytes(5, 10, "one")).Object('edit', EditBytes(6, 40, "six", false));
        r.Object('edit', EditBytes(7, 70, "seven", true, false));
        r.Object('view', hiddenView).Begin().Object('edit', EditBytes(8, 0, "eight")).End();
        r.Object('etxt', editText).Object('txtv', textView).End();
        r.Object('edit', EditBytes(11, 200, "out")).End().Stop();
        AddResourceBytes('PPob', 301, r.bytes);
        mWindow = LWindow::CreateWindow(301, &app);
        ASSERT_NE(mWindow, nullptr);
        Turns(5);
    }
    // A field is both a pane and a commander, so the cast goes across from one base to the other;
    // it gives null for a pane that is not a commander.
    LCommander* Commander(PaneIDT inID) const { return dynamic_cast<LCommander*>(mWindow->FindPaneByID(inID)); }
    std::string TextOf(PaneIDT inID) const
    {
        // Going through LTETextOwner lets one helper read edit fields, edit texts and text views
        // alike. The ID must belong to one of these, as the cast result is used at once.
        TEHandle te = dynamic_cast<LTETextOwner*>(mWindow->FindPaneByID(inID))->GetMacTEH();
        return std::string(*(**te).hText, static_cast<size_t>((**te).teLength));
    }
    std::pair<SInt16, SInt16> Selection(PaneIDT inID) const
    {
        TEHandle te = dynamic_cast<LTETextOwner*>(mWindow->FindPaneByID(inID))->GetMacTEH();
        return {(**te).selStart, (**te).selEnd};
    }
    // The click into a field of the left column by its top.
    static std::string ClickAt(SInt32 inTop) { return "click 70 " + std::to_string(100 + inTop + 11) + "\n"; }
};

// Tab and Shift-Tab skip what cannot take keys, wrap round, and hand over the whole text; no tab
// character is typed anywhere, and a field outside the group keeps Tab to itself.
TEST_F(TabGroupText, TabAndShiftTabGoToTheFieldsThatCanTakeKeysWithTheirWholeText)
{
    for (PaneIDT id : {6, 7}) EXPECT_FALSE(Commander(id)->AllowBeTarget(Commander(id))) << id;
    // AllowBeTarget alone would let field 8 in, so the Tab below, which goes from 5 to 9, shows
    // that the group also looks at the views around a field.
    EXPECT_TRUE(Commander(8)->AllowBeTarget(Commander(8))) << "shown itself, in a view not shown yet";
    Script(ClickAt(10) + "key tab\n");
    Turns(10);
    EXPECT_TRUE(Commander(9)->IsTarget());
    EXPECT_EQ(Selection(9), std::make_pair(SInt16(0), SInt16(4)));
    // Typing replaces the selected "nine" by "X", which proves that Tab had selected the whole
    // text and not just placed the caret. The last Tab leaves the text view and wraps to field 5.
    Script("type \"X\"\nkey tab\ntype \"ten\"\nkey tab\n");
    Turns(20);
    EXPECT_EQ(TextOf(9), "X");
    EXPECT_EQ(TextOf(10), "ten");
    EXPECT_TRUE(Commander(5)->IsTarget()) << "past the last one, the first";
    EXPECT_EQ(Selection(5), std::make_pair(SInt16(0), SInt16(3)));
    Script("key tab shift\n");
    Turns(10);
    EXPECT_TRUE(Commander(10)->IsTarget()) << "before the first one, the last";
    EXPECT_EQ(Selection(10), std::make_pair(SInt16(0), SInt16(3)));
    Script("key tab shift\n");
    Turns(10);
    EXPECT_TRUE(Commander(9)->IsTarget());
    EXPECT_EQ(Selection(9), std::make_pair(SInt16(0), SInt16(1)));

    // Shown and enabled again, they are in the round.
    mWindow->FindPaneByID(6)->Show();
    mWindow->FindPaneByID(7)->Enable();
    // Field 9 still has the keys here, so the click goes back to 5, at v 100 + 10 + 11 = 121,
    // before the order is walked again.
    Script(ClickAt(10) + "key tab\n");
    Turns(10);
    EXPECT_TRUE(Commander(6)->IsTarget());
    Script("key tab\n");
    Turns(10);
    EXPECT_TRUE(Commander(7)->IsTarget());

    // With no group around field 11, neither key moves the target, and its text stays unchanged.
    Script(ClickAt(200) + "key tab\nkey tab shift\n");
    Turns(10);
    EXPECT_TRUE(Commander(11)->IsTarget());
    for (PaneIDT id : {5, 6, 7, 8, 11}) EXPECT_EQ(TextOf(id).find('\t'), std::string::npos) << id;
    EXPECT_EQ(TextOf(11), "out");
}

}  // namespace
