/*
 * Builds dialog, alert, window and control resources in memory and answers the modal loops with
 * scripted input. The script must be queued before the call that opens the dialog, because that
 * call does not return until an item is chosen. What happens inside a loop is seen through filter
 * procedures that write to globals and return false, which leaves the event to the dialog. Item
 * numbers follow the order in the item list from 1, so OK is 1 and Cancel is 2 in the alert used
 * throughout.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Endian.h"
#include "platform/core/SysBeep.h"
#include "platform/toolbox/Dialogs.h"
#include "tests/platform/toolbox/Harness.h"

using testing_support::SJ;

namespace {

struct DItem {
    UInt8 type;
    Rect box;
    std::string data;
};

std::string DITL(const std::vector<DItem>& items)
{
    std::string b(2, '\0');
    // The list begins with its item count less one: three items store 2, and an empty list wraps
    // to 0xFFFF, which reads as -1.
    endian::WriteBE16(reinterpret_cast<UInt8*>(&b[0]), static_cast<UInt16>(items.size() - 1));
    for (const auto& it : items) {
        // Four bytes left zero, then the box in eight, the type and the data length: 14 bytes
        // before the data.
        std::string rec(14, '\0');
        auto* p = reinterpret_cast<UInt8*>(&rec[4]);
        endian::WriteBE16(p, static_cast<UInt16>(it.box.top));
        endian::WriteBE16(p + 2, static_cast<UInt16>(it.box.left));
        endian::WriteBE16(p + 4, static_cast<UInt16>(it.box.bottom));
        endian::WriteBE16(p + 6, static_cast<UInt16>(it.box.right));
        p[8] = it.type;
        // The length is a single byte, so an item's data must not exceed 255 bytes.
        p[9] = static_cast<UInt8>(it.data.size());
        rec += it.data;
        // Records start on even offsets. Text of 19 bytes gets one zero after it, and the length
        // byte still says 19.
        if (it.data.size() & 1) rec += '\0';
        b += rec;
    }
    return b;
}

std::string RectBytes(Rect r)
{
    std::string b(8, '\0');
    auto* p = reinterpret_cast<UInt8*>(&b[0]);
    endian::WriteBE16(p, static_cast<UInt16>(r.top));
    endian::WriteBE16(p + 2, static_cast<UInt16>(r.left));
    endian::WriteBE16(p + 4, static_cast<UInt16>(r.bottom));
    endian::WriteBE16(p + 6, static_cast<UInt16>(r.right));
    return b;
}

class DialogTest : public toolbox_test::ResourceTest {
protected:
    // ALRT 257: OK, Cancel, a message with ^0; placed at (100, 100) on the screen.
    void AddAlert()
    {
        // The button title "^0" and the one inside the message are both filled in from ParamText
        // when the alert runs.
        Add('DITL', 257,
            DITL({{ctrlItem | btnCtrl, Rect{70, 200, 90, 280}, "^0"},
                  {ctrlItem | btnCtrl, Rect{70, 110, 90, 190}, "Cancel"},
                  {statText | itemDisable, Rect{10, 60, 60, 280}, SJ("ファイル「^0」がありません")}}));
        // The bytes 01 01 are 257, the ID of the item list. The length 4 is given explicitly, as
        // in the other templates, where embedded zeros would otherwise end the string early.
        Add('ALRT', 257, RectBytes(Rect{100, 100, 200, 400}) + std::string("\x01\x01\x55\x55", 4));
    }
};

std::string gTitle;
// The alert's window is gone once the call returns, so the title has to be read while the loop
// runs.
Boolean Peek(DialogPtr d, EventRecord*, DialogItemIndex*)
{
    ControlHandle c;
    if (GetDialogItemAsControl(d, 1, &c) == noErr) {
        Str255 t;
        GetControlTitle(c, t);
        gTitle.assign(reinterpret_cast<char*>(t + 1), t[0]);
    }
    return false;
}

// Counts the alert loop's turns and makes the request once the clock reaches a tick.
SInt32 gTurns = 0;
UInt32 gAt = 0;
std::function<void()> gAction;
void OnceAfter(UInt32 ticks, std::function<void()> action)
{
    gTurns = 0;
    gAt = TickCount() + ticks;
    gAction = std::move(action);
}
Boolean CountTurns(DialogPtr, EventRecord*, DialogItemIndex*)
{
    ++gTurns;
    if (gAction && TickCount() >= gAt) {
        // The action is moved out and cleared before it is called, so it runs once, and an action
        // that sets up another does not have it wiped.
        auto action = std::move(gAction);
        gAction = nullptr;
        action();
    }
    return false;
}

TEST_F(DialogTest, AlertAnswersTheItemClickedOrTheKeyPressed)
{
    AddAlert();
    ParamText(reinterpret_cast<ConstStr255Param>("\x02OK"), nullptr, nullptr, nullptr);
    // OK is at (200, 70) in the alert, which sits at (100, 100).
    Script("click 340 180\n");
    EXPECT_EQ(StopAlert(257, Peek), 1);
    EXPECT_EQ(gTitle, "OK");  // ParamText reached the button
    Script("key return\n");
    // Return picks item 1, while Escape and Command-period both pick the Cancel button, item 2.
    EXPECT_EQ(CautionAlert(257, nullptr), 1);
    Script("key escape\n");
    EXPECT_EQ(NoteAlert(257, nullptr), 2);
    Script("key . cmd\n");
    EXPECT_EQ(Alert(257, nullptr), 2);
    EXPECT_EQ(FrontWindow(), nullptr);  // every alert went away
}

TEST_F(DialogTest, TheSystemsRequestToEndLeavesAnAlertAsCancelledWithoutSpinning)
{
    AddAlert();
    // The request comes while the alert waits; the loop sleeps between its looks.
    Script("wait 30\n");
    OnceAfter(20, [] { events::RequestTermination(); });
    const UInt32 before = TickCount();
    // The request to end is answered like Cancel, and the time check below shows that the alert
    // did not close before the request came.
    EXPECT_EQ(StopAlert(257, CountTurns), 2);
    EXPECT_EQ(FrontWindow(), nullptr);
    EXPECT_GE(TickCount() - before, 20u);
    // At most one turn a tick: the loop waited for input instead of polling.
    EXPECT_LE(gTurns, static_cast<SInt32>(TickCount() - before) + 2);
}

TEST_F(DialogTest, MissingOrTruncatedResourcesAreRefusedSafely)
{
    sysbeep::ResetCount();
    // An alert that does not exist answers -1 with one beep and waits for nothing.
    EXPECT_EQ(StopAlert(999, nullptr), -1);
    EXPECT_EQ(sysbeep::Count(), 1);
    std::string ditl = DITL({{ctrlItem | btnCtrl, Rect{70, 200, 90, 280}, "OK"},
                             {statText, Rect{10, 60, 60, 280}, "a long message text"}});
    // The second record is 14 + 19 + 1 = 34 bytes. Without its last 8, just 12 of the 19 text
    // bytes are left, so its length points past the end; the first item must still work and take
    // Return.
    Add('DITL', 300, ditl.substr(0, ditl.size() - 8));  // the second item cut short
    Add('ALRT', 300, RectBytes(Rect{100, 100, 200, 400}) + std::string("\x01\x2C\x55\x55", 4));
    Script("key return\n");
    EXPECT_EQ(Alert(300, nullptr), 1);
}

TEST_F(DialogTest, NestedModalLoopsReturnInOrder)
{
    AddAlert();
    // DLOG 400: OK and "More" buttons; More opens the alert over it.
    Add('DITL', 400,
        DITL({{ctrlItem | btnCtrl, Rect{60, 120, 80, 200}, "OK"}, {ctrlItem | btnCtrl, Rect{60, 20, 80, 100}, "More"}}));
    std::string dlog = RectBytes(Rect{60, 50, 160, 270});
    // The last two bytes, 01 90, are 400, the item list. The string holds zeros, so its length of
    // 12 has to be given.
    dlog += std::string("\x00\x05\x01\x00\x00\x00\x00\x00\x00\x00\x01\x90", 12);  // movable, visible, DITL 400
    dlog += std::string("\x04" "Test", 5);
    Add('DLOG', 400, dlog);
    DialogPtr outer = GetNewDialog(400, nullptr, kFirstWindowOfClass);
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(CountDITL(outer), 2);
    // More at (70..150, 120..140) on the screen; then Return in the alert; then OK.
    Script("click 100 130\nwait 2\nkey return\nwait 2\nclick 200 130\n");
    std::vector<std::string> log;
    // The limit ends the test with a wrong log, and not a hang, if OK is never reached.
    for (int turns = 0; turns < 10; ++turns) {
        DialogItemIndex hit = 0;
        ModalDialog(nullptr, &hit);
        log.push_back("outer " + std::to_string(hit));
        // The alert runs its whole loop within this turn and takes the Return key, so "inner 1" is
        // logged before the outer dialog sees its next click.
        if (hit == 2) log.push_back("inner " + std::to_string(StopAlert(257, nullptr)));
        if (hit == 1) break;
    }
    EXPECT_EQ(log, (std::vector<std::string>{"outer 2", "inner 1", "outer 1"}));
    EXPECT_EQ(FrontWindow(), GetDialogWindow(outer));
    DisposeDialog(outer);
}

TEST_F(DialogTest, StandardAlertHasItsButtonsAndIcon)
{
    AlertStdAlertParamRec p;
    // The literal is split after the length byte because a hex escape would otherwise swallow the
    // C of Cancel as another digit.
    p.cancelText = reinterpret_cast<ConstStringPtr>("\x06" "Cancel");
    // Names the button that Escape presses; it is item 2, with the default button as item 1.
    p.cancelButton = kAlertStdAlertCancelButton;
    Script("key escape\n");
    DialogItemIndex hit = 0;
    ASSERT_EQ(StandardAlert(kAlertCautionAlert, reinterpret_cast<ConstStr255Param>("\x05" "Saved"), nullptr, &p, &hit),
              noErr);
    EXPECT_EQ(hit, 2);
}

}  // namespace

namespace {

TEST_F(DialogTest, WindowAndControlResourcesGiveTheirFields)
{
    std::string wind = RectBytes(Rect{50, 60, 150, 260});
    wind += std::string("\x00\x08\x01\x00\x01\x00\x00\x00\x00\x2A", 10);  // zoom document, visible, close box, refCon 42
    wind += std::string("\x03" "Doc", 4);
    Add('WIND', 128, wind);
    // 12 bytes hold the box, the window kind and the visible flag but not the rest, so no window
    // may be made of them.
    Add('WIND', 129, wind.substr(0, 12));
    WindowPtr w = GetNewCWindow(128, nullptr, kFirstWindowOfClass);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(IsWindowVisible(w));
    EXPECT_EQ(GetWRefCon(w), 42);
    Str255 t;
    GetWTitle(w, t);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(t + 1), t[0]), "Doc");
    WindowAttributes attrs;
    GetWindowAttributes(w, &attrs);
    EXPECT_TRUE(attrs & kWindowCloseBoxAttribute);
    EXPECT_TRUE(attrs & kWindowFullZoomAttribute);
    EXPECT_EQ(GetNewCWindow(129, nullptr, kFirstWindowOfClass), nullptr);

    std::string cntl = RectBytes(Rect{10, 10, 26, 200});
    // The maximum is stored before the minimum, the reverse of NewControl's arguments, so 10 comes
    // before 1. The bytes 01 80 are 384, the scroll bar's procID.
    cntl += std::string("\x00\x05\x01\x00\x00\x0A\x00\x01\x01\x80\x00\x00\x00\x07", 14);  // value 5, visible, max 10, min 1, procID 384, refCon 7
    cntl += std::string("\x03" "Bar", 4);
    Add('CNTL', 128, cntl);
    ControlHandle c = GetNewControl(128, w);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(GetControlValue(c), 5);
    EXPECT_EQ(GetControlMaximum(c), 10);
    EXPECT_EQ(GetControlMinimum(c), 1);
    EXPECT_EQ(GetControlProcID(c), kControlScrollBarProc);
    EXPECT_EQ(GetControlReference(c), 7);
}

}  // namespace
