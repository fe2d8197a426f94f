// The colour swatch with its picker and the bevel button with its menu, driven by the mouse and
// the keyboard on the headless screen.

#include <gtest/gtest.h>

#include <string>

#include "tests/platform/framework/ViewResourceBuilder.h"
#include "tests/platform/framework/WindowHarness.h"
#include "platform/core/SysBeep.h"
#include "platform/framework/LApplication.h"
#include "platform/framework/LBevelButton.h"
#include "platform/framework/LGAColorSwatchControl.h"
#include "platform/framework/LListener.h"
#include "platform/framework/LWindow.h"
#include "platform/toolbox/ColorPicker.h"
#include "platform/toolbox/Menus.h"

namespace {

// Packs the part of a view resource that describes a pane. The fields carry no names or
// separators, so their order and widths must match what the pane classes read back; size comes
// before position.
FieldBytes PaneData(PaneIDT id, SInt16 w, SInt16 h, SInt32 left, SInt32 top)
{
    FieldBytes f;
    f.S32(id).S16(w).S16(h).U8(1).U8(1).U8(0).U8(0).U8(0).U8(0).S32(left).S32(top).S32(0).S32(-1);
    return f;
}

// Adds the control's fields directly behind the pane's. Callers append whatever the particular
// control type reads after that, so this part must come out complete and in order.
FieldBytes ControlPaneData(PaneIDT id, SInt16 w, SInt16 h, SInt32 left, SInt32 top, MessageT message, SInt32 value,
                           const std::string& title)
{
    FieldBytes f = PaneData(id, w, h, left, top);
    f.S32(static_cast<SInt32>(message)).S32(value).S32(0).S32(0).S16(0).PStr(title);
    return f;
}

struct App : LApplication {};

// Keeps the last message with its payload and counts the messages. The count is not reset here, so
// each test case sets it to zero before its script runs.
struct Heard : LListener {
    int count = 0;
    MessageT message = 0;
    RGBColor color{};
    SInt32 value = -1;
    void ListenToMessage(MessageT inMessage, void* ioParam) override
    {
        ++count;
        message = inMessage;
        // The message decides what ioParam points to: a colour for 'Colr', a 32-bit value for
        // anything else. A control with another kind of payload must not be given this listener
        // without a new branch.
        if (inMessage == 'Colr') color = *static_cast<const RGBColor*>(ioParam);
        else value = *static_cast<const SInt32*>(ioParam);
    }
};

// A window at (50, 100) with a black swatch at (20, 20) and a menu bevel button at (20, 60).
class PickerControls : public WindowHarness {
protected:
    void SetUp() override
    {
        WindowHarness::SetUp();
        menus::Reset();
        FieldBytes menu;
        // The -1 sets all the enable bits, so the menu and its items can be chosen.
        menu.S16(300).S16(0).S16(0).S16(0).S16(0).S32(-1).PStr("Who");
        for (const char* item : {"One", "Two", "Three"}) menu.PStr(item).U8(0).U8(0).U8(0).U8(0);
        // A zero length where the next item's text would start ends the item list.
        menu.U8(0);
        AddResourceBytes('MENU', 300, menu.b);

        FieldBytes window;
        // The bounds are top 100, left 50, bottom 300, right 350, in global coordinates. The
        // script points further down are worked out from this corner, so moving the window means
        // changing them as well.
        window.S32(0).PStr("Controls").S16(100).S16(50).S16(300).S16(350).S16(0).S32(0x0FC3);
        window.S16(50).S16(50).S16(2000).S16(2000).S32(0);
        FieldBytes swatch = ControlPaneData(1, 40, 22, 20, 20, 'Colr', 0, "");
        swatch.S16(0).S16(0).S16(0);
        FieldBytes bevel = ControlPaneData(2, 100, 22, 20, 60, 'Whom', 0, "Pick");
        // The closing 300 is the id of the menu added above.
        bevel.S16(1).S16(0).S32(0).S16(0).S16(300);
        ViewResourceBuilder r;
        // The objects between Begin and End become sub panes of the window, which is why
        // FindPaneByID can look them up from it.
        r.Object('wind', window.b).Begin().Object('cswt', swatch.b).Object('bbut', bevel.b).End().Stop();
        AddResourceBytes('PPob', 128, r.bytes);

        // Both resources must be in place by now, since the window is built from 'PPob' 128 and
        // its bevel button refers to menu 300.
        mWindow = LWindow::CreateWindow(128, &app);
        ASSERT_NE(mWindow, nullptr);
        mSwatch = dynamic_cast<LGAColorSwatchControl*>(mWindow->FindPaneByID(1));
        mBevel = dynamic_cast<LBevelButton*>(mWindow->FindPaneByID(2));
        ASSERT_NE(mSwatch, nullptr);
        ASSERT_NE(mBevel, nullptr);
        mSwatch->AddListener(&heard);
        mBevel->AddListener(&heard);
        Turns(5);
    }
    void TearDown() override
    {
        WindowHarness::TearDown();
        menus::Reset();
    }
    // Handles a fixed number of events instead of waiting for a condition, so n must be large
    // enough for a script to play to its end before anything is checked.
    void Turns(int n)
    {
        for (int i = 0; i < n; ++i) app.ProcessNextEvent();
    }
    // Asks the picker where an item is, so the scripts do not depend on its layout. The text is
    // horizontal first, as the scripts expect, unlike the order inside a Point.
    static std::string PickerPoint(DialogItemIndex item)
    {
        const Point p = colorpicker::ItemCentre(item);
        return std::to_string(p.h) + " " + std::to_string(p.v);
    }
    RGBColor Swatch() const
    {
        RGBColor c;
        mSwatch->GetSwatchColor(c);
        return c;
    }
    UInt8 Mark(SInt16 item) const
    {
        CharParameter mark = 0;
        GetItemMark(mBevel->GetMacMenuH(), item, &mark);
        return static_cast<UInt8>(mark);
    }

    App app;
    Heard heard;
    LWindow* mWindow = nullptr;
    LGAColorSwatchControl* mSwatch = nullptr;
    LBevelButton* mBevel = nullptr;
};

// The window's corner plus the swatch's place plus half its size: 50 + 20 + 20 = 90 across, and
// 100 + 20 + 11 = 131 down, here one pixel higher.
constexpr const char* kSwatch = "90 130";   // the swatch's middle
// 50 + 20 + 50 = 120 across and 100 + 60 + 11 = 171 down.
constexpr const char* kBevel = "120 171";  // the bevel button's middle
// The menu drops from the button's bottom (182): items of 18 pixels from 183.
std::string MenuItemPoint(int item) { return "120 " + std::to_string(183 + 18 * (item - 1) + 9); }

TEST_F(PickerControls, SwatchPickerTakesAPatchOrTypedValuesOnOKAndNothingOnCancel)
{
    // Dialog items for patches run row by row from kFirstPatch, so this is the first patch of the
    // third row.
    const DialogItemIndex red = colorpicker::kFirstPatch + 2 * colorpicker::kPatchColumns;  // full hues, first
    // Guards the index arithmetic: if the palette were laid out differently, the cases below would
    // fail for a misleading reason.
    ASSERT_EQ(colorpicker::Palette()[2 * colorpicker::kPatchColumns], (RGBColor{0xFFFF, 0, 0}));
    struct Case {
        std::string script;
        bool told;
        RGBColor expected;
    };
    const std::string clickSwatch = std::string("click ") + kSwatch + "\nwait 5\n";
    // The cases run in order on one swatch, so each starts from the colour the one before it left.
    // The first sets red and the next two cancel, so red stays; the fourth then changes green
    // alone. The last confirms the old colour again and still expects a message, so OK tells the
    // listener even when nothing has changed.
    const Case cases[] = {
        {clickSwatch + "click " + PickerPoint(red) + "\nwait 5\nclick " + PickerPoint(ok) + "\n", true, {0xFFFF, 0, 0}},
        {clickSwatch + "click " + PickerPoint(red) + "\nwait 5\nclick " + PickerPoint(cancel) + "\n", false, {0xFFFF, 0, 0}},
        {clickSwatch + "click " + PickerPoint(colorpicker::kFirstPatch) + "\nwait 5\nkey escape\n", false, {0xFFFF, 0, 0}},
        // A letter is refused; the field keeps the digits, and the old colour comes back by its sample.
        {clickSwatch + "click " + PickerPoint(colorpicker::kGreenField) + "\nkey backspace\ntype \"1x28\"\nkey return\n", true,
         {0xFFFF, 128 * 257, 0}},
        {clickSwatch + "click " + PickerPoint(colorpicker::kFirstPatch) + "\nwait 5\nclick " +
             PickerPoint(colorpicker::kOldSample) + "\nwait 5\nkey return\n",
         true, {0xFFFF, 128 * 257, 0}},
    };
    for (const Case& c : cases) {
        heard.count = 0;
        Script(c.script);
        Turns(60);
        EXPECT_EQ(Swatch(), c.expected) << c.script;
        EXPECT_EQ(heard.count, c.told ? 1 : 0) << c.script;
        if (c.told) {
            EXPECT_EQ(heard.color, c.expected) << c.script;
        }
        EXPECT_EQ(FrontWindow(), mWindow->GetMacWindow()) << "the picker went away";
    }
    // The swatch shows its new colour.
    EXPECT_EQ(ScreenPixel(90, 131), 0xFF8000u);
}

// A field whose text is selected (the first one as the picker opens, or after a patch; one
// reached by Tab, a double click or Ctrl+A) is typed over, not added to.
TEST_F(PickerControls, TypingIntoASelectedChannelFieldReplacesItsValue)
{
    const DialogItemIndex red = colorpicker::kFirstPatch + 2 * colorpicker::kPatchColumns;
    const std::string open = std::string("click ") + kSwatch + "\nwait 5\n";
    const std::string redPatch = "click " + PickerPoint(red) + "\nwait 5\n";
    // The extra text lands on the same script line as the click, so " count 2" turns it into a
    // double click.
    const auto field = [](DialogItemIndex f, const char* extra = "") { return "click " + PickerPoint(f) + extra + "\nwait 5\n"; };
    struct Case {
        const char* what;
        std::string script;
        RGBColor expected;
        int beeps;
    };
    // Fields hold 0 to 255 and colours 16 bits; multiplying by 257 repeats the byte, so 255
    // becomes 0xFFFF and 100 becomes 0x6464.
    const UInt16 v100 = 100 * 257;
    // Most cases pick the red patch first, so they start from full red with no green or blue. The
    // second does not: it relies on the first having left green and blue at 0. In the refused
    // letter case, x beeps once and the 7 then replaces the selected text.
    const Case cases[] = {
        {"the red field after a patch", redPatch + "type \"100\"\n", {v100, 0, 0}, 0},
        {"the first field as the picker opens", "type \"200\"\n", {200 * 257, 0, 0}, 0},
        {"Tab", redPatch + "key tab\ntype \"100\"\n", {0xFFFF, v100, 0}, 0},
        {"a double click", redPatch + field(colorpicker::kBlueField, " count 2") + "type \"100\"\n", {0xFFFF, 0, v100}, 0},
        {"Ctrl+A", redPatch + field(colorpicker::kGreenField) + "key a cmd\ntype \"100\"\n", {0xFFFF, v100, 0}, 0},
        {"a refused letter keeps the selection", redPatch + "key tab\ntype \"x7\"\n", {0xFFFF, 7 * 257, 0}, 1},
        {"a single click puts the caret after the text", redPatch + field(colorpicker::kGreenField) + "type \"7\"\n",
         {0xFFFF, 7 * 257, 0}, 0},
    };
    for (const Case& c : cases) {
        sysbeep::ResetCount();
        // Return confirms the picker, and that is what brings the typed value to the swatch.
        Script(open + c.script + "key return\n");
        Turns(60);
        EXPECT_EQ(Swatch(), c.expected) << c.what;
        EXPECT_EQ(sysbeep::Count(), c.beeps) << c.what;
    }
}

TEST_F(PickerControls, BevelButtonMenuKeepsTheChosenItemAndCancelChangesNothing)
{
    // Item numbers start at 1, so 0 means that nothing has been chosen yet.
    EXPECT_EQ(mBevel->GetCurrentMenuItem(), 0);
    EXPECT_EQ(Mark(1), 0);
    struct Case {
        std::string script;
        SInt16 current;
        int told;
    };
    // The choice carries over from case to case: 2, then 3, and the last four rows must leave it
    // at 3. The second item's point is 183 + 18 + 9 = 210 down.
    const Case cases[] = {
        // Pressed, dragged down the menu, released on the second item.
        {std::string("down ") + kBevel + "\nmove 120 190\nmove " + MenuItemPoint(2) + "\nup\n", 2, 1},
        // A click leaves the menu open; a click on an item chooses it.
        {std::string("click ") + kBevel + "\nwait 5\nclick " + MenuItemPoint(3) + "\n", 3, 1},
        // The same item again still tells.
        {std::string("click ") + kBevel + "\nwait 5\nclick " + MenuItemPoint(3) + "\n", 3, 1},
        {std::string("click ") + kBevel + "\nwait 5\nclick 500 400\n", 3, 0},
        {std::string("click ") + kBevel + "\nwait 5\nkey escape\n", 3, 0},
        {std::string("down ") + kBevel + "\nmove 400 400\nup\n", 3, 0},
    };
    for (const Case& c : cases) {
        heard.count = 0;
        Script(c.script);
        Turns(40);
        EXPECT_EQ(mBevel->GetCurrentMenuItem(), c.current) << c.script;
        EXPECT_EQ(mBevel->GetValue(), c.current) << c.script;
        EXPECT_EQ(heard.count, c.told) << c.script;
        if (c.told) {
            EXPECT_EQ(heard.message, MessageT('Whom'));
            EXPECT_EQ(heard.value, c.current);
        }
        // 0x12 is the Mac check mark character. Looking at all three items also shows that the
        // previous choice lost its mark.
        for (SInt16 i = 1; i <= 3; ++i) EXPECT_EQ(Mark(i), i == c.current ? 0x12 : 0) << c.script << " item " << i;
    }
    mBevel->SetCurrentMenuItem(0);
    EXPECT_EQ(Mark(3), 0);
    // The last case left the count at zero, so this shows that setting the item from code sends no
    // message.
    EXPECT_EQ(heard.count, 0);
}

}  // namespace
