/*
 * Plays scripted mouse input against controls in a headless window and compares their drawing with
 * a stored picture. A press goes from the event queue through FindControl to TrackControl, which
 * uses up the moves and the release that follow, so each script must hold as many complete
 * gestures as the test takes. Scripts use screen coordinates and controls use the window's, 20 to
 * the right and 40 down. Action procedures report through one global list, which tests empty
 * before each gesture.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/backend/headless/PNGFile.h"
#include "platform/toolbox/Controls.h"
#include "platform/toolbox/Theme.h"
#include "tests/platform/toolbox/Harness.h"
#include "tests/support/TestSupport.h"

namespace {

class ControlTest : public toolbox_test::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        // Left 20, top 40, right 420, bottom 440, giving a content area of 400 by 400.
        window = Doc(20, 40, 420, 440, "controls");
        SetPortWindowPort(window);
    }
    ControlHandle Make(SInt16 proc, Rect r, SInt16 value = 0, SInt16 min = 0, SInt16 max = 1)
    {
        return NewControl(window, &r, nullptr, true, value, min, max, proc, 0);
    }
    // Takes the next mouse-down and hands it to the control under it, as a dialog would.
    ControlPartCode ClickControl(ControlHandle* hit, ControlActionUPP action = nullptr)
    {
        EventRecord e;
        // With no press waiting the answer is -1, which cannot be confused with kControlNoPart,
        // the answer for a miss, an inactive control or a release outside.
        if (!Next(&e, mDownMask)) return -1;
        Point local = e.where;
        GlobalToLocal(&local);
        ControlHandle c = nullptr;
        // An inactive control gives no part but is still reported in hit, so a test can tell it
        // from a click on empty ground.
        if (FindControl(local, window, &c) == kControlNoPart) {
            *hit = c;
            return kControlNoPart;
        }
        *hit = c;
        // Returns after the button is released; the answer is the part where the press ended, or
        // no part when it ended elsewhere.
        return TrackControl(c, local, action);
    }
    WindowPtr window = nullptr;
};

std::vector<std::pair<ControlPartCode, SInt32>> gActions;
void Record(ControlHandle c, ControlPartCode part) { gActions.push_back({part, GetControl32BitValue(c)}); }
void Step(ControlHandle c, ControlPartCode part)
{
    // Records the value before changing it, so the list shows what the control held when each
    // action came.
    Record(c, part);
    if (part == kControlUpButtonPart) SetControl32BitValue(c, GetControl32BitValue(c) - 1);
    if (part == kControlDownButtonPart) SetControl32BitValue(c, GetControl32BitValue(c) + 1);
}

TEST_F(ControlTest, ClickReachesTheControlUnderItAndReleaseOutsideCancels)
{
    // The clicks become local by taking off (20, 40): 50 60 is h 30, v 20 in this button, 60 88 is
    // h 40, v 48 in the check box, and 50 120 is h 30, v 80 in the inactive button. The drag ends
    // at h 180, v 260, outside them.
    ControlHandle ok = Make(kControlPushButtonProc, Rect{10, 10, 30, 90});
    ControlHandle box = Make(kControlCheckBoxProc, Rect{40, 10, 56, 150});
    ControlHandle off = Make(kControlPushButtonProc, Rect{70, 10, 90, 90});
    DeactivateControl(off);
    // Content starts at (20, 40) on the screen.
    Script("click 50 60\nclick 60 88\ndrag 50 60 200 300 steps 3\nclick 50 120\n");
    ControlHandle hit;
    EXPECT_EQ(ClickControl(&hit), kControlButtonPart);
    EXPECT_EQ(hit, ok);
    EXPECT_EQ(ClickControl(&hit), kControlCheckBoxPart);
    EXPECT_EQ(hit, box);
    EXPECT_EQ(ClickControl(&hit), kControlNoPart);  // released outside
    EXPECT_EQ(hit, ok);
    EXPECT_EQ(ClickControl(&hit), kControlNoPart);  // inactive
    EXPECT_EQ(hit, off);
}

TEST_F(ControlTest, ScrollBarThumbTracksLiveAndArrowsRepeat)
{
    ControlHandle bar = Make(kControlScrollBarLiveProc, Rect{10, 380, 310, 395}, 0, 0, 100);
    // The view size makes the thumb proportional; the same value goes into the track info below,
    // or the computed thumb would not match the drawn one.
    SetControlViewSize(bar, 50);
    Rect thumb;
    {
        ThemeTrackDrawInfo info;
        info.bounds = Rect{10, 380, 310, 395};
        info.max = 100;
        info.viewSize = 50;
        // Asks the theme where the thumb is instead of fixing a number, so the drag starts on it
        // even if arrow or thumb sizes change.
        thumb = theme::TrackPartsOf(info).thumb;
    }
    // 387 lies within the bar's 380 to 395, and 5 pixels below the thumb's top is a sure grip on
    // it.
    const SInt16 x = 20 + 387, y0 = static_cast<SInt16>(40 + thumb.top + 5);
    gActions.clear();
    Script("drag " + std::to_string(x) + " " + std::to_string(y0) + " " + std::to_string(x) + " " +
           std::to_string(y0 + 100) + " steps 5\n");
    ControlHandle hit;
    EXPECT_EQ(ClickControl(&hit, Record), kControlIndicatorPart);
    ASSERT_GE(gActions.size(), 3u);  // the value changed while dragging, not only at the end
    // Values rise strictly, so no step of the downward drag reports the same value twice.
    for (std::size_t i = 1; i < gActions.size(); ++i) EXPECT_GT(gActions[i].second, gActions[i - 1].second);
    EXPECT_EQ(gActions.front().first, kControlIndicatorPart);
    const SInt32 after = GetControl32BitValue(bar);
    EXPECT_GT(after, 40);
    // Holding the down arrow repeats the action.
    gActions.clear();
    // Local v 305 is 5 pixels above the bar's lower end, in the down arrow. The wait keeps the
    // button down long enough for repeats.
    Script("down " + std::to_string(x) + " " + std::to_string(40 + 305) + "\nwait 60\nup\n");
    EXPECT_EQ(ClickControl(&hit, Step), kControlDownButtonPart);
    EXPECT_GE(gActions.size(), 5u);
    // Each action adds one, so the final value is the old one plus the number of actions, stopped
    // at the maximum: 60 and 12 actions give 72, 95 and 12 give 100.
    EXPECT_EQ(GetControl32BitValue(bar), std::min<SInt32>(100, after + static_cast<SInt32>(gActions.size())));
}

TEST_F(ControlTest, PopupButtonChoosesFromItsMenu)
{
    MenuHandle m = NewMenu(300, reinterpret_cast<ConstStr255Param>("\x01p"));
    // The first byte is the Pascal length: 4 + 4 + 6 = 14 characters, hex 0E. The last semicolon
    // adds no fourth item, as the maximum of 3 shows.
    AppendMenu(m, reinterpret_cast<ConstStr255Param>("\x0E" "One;Two;Three;"));
    // Puts the menu in the menu list without giving it a title in the menu bar.
    InsertMenu(m, kInsertHierarchicalMenu);
    // Made with a maximum of 1; giving it the menu raises that to the number of items.
    ControlHandle pop = Make(kControlPopupButtonProc, Rect{100, 10, 120, 150}, 1, 1, 1);
    SetControlPopupMenuHandle(pop, m);
    EXPECT_EQ(GetControl32BitMaximum(pop), 3);
    // Item 1 opens over the button; item 3 is two rows (36 pixels) lower.
    Script("drag 60 150 60 186 steps 3\n");
    ControlHandle hit;
    EXPECT_EQ(ClickControl(&hit), kControlMenuPart);
    EXPECT_EQ(GetControl32BitValue(pop), 3);
}

// Every kind of control in each of its looks, compared with the committed picture. Titles are
// left out so that the picture does not change with the fonts.
TEST_F(ControlTest, EachControlInEachStateMatchesTheReferencePicture)
{
    // The window from SetUp has a title, which would bring the font into the picture, so an
    // untitled one takes its place.
    DisposeWindow(window);
    window = Doc(20, 40, 420, 440, "");
    // value is used in the first column and other in the remaining three; the minimum is 0 for
    // every row.
    struct Row {
        SInt16 proc;
        SInt16 height, width;
        SInt16 value, other, max;
    } rows[] = {
        {kControlPushButtonProc, 20, 80, 0, 0, 1},  {kControlCheckBoxProc, 16, 80, 0, 1, 2},
        {kControlCheckBoxProc, 16, 80, 2, 2, 2},    {kControlRadioButtonProc, 16, 80, 0, 1, 1},
        {kControlBevelButtonNormalBevelProc, 24, 80, 0, 1, 1}, {kControlPopupButtonProc, 20, 80, 1, 1, 1},
        {kControlListHeaderProc, 17, 80, 1, 0, 1},  {kControlEditTextProc, 18, 80, 0, 0, 0},
        {kControlPlacardProc, 16, 80, 0, 0, 0},     {kControlSliderProc, 16, 80, 30, 70, 100},
        {kControlScrollBarLiveProc, 15, 80, 20, 80, 100}, {kControlColorSwatchProc, 20, 40, 0, 0, 0},
    };
    // Columns: active, active with the other value (the default ring, the focus ring), pressed
    // with the other value, inactive with the other value.
    SInt16 top = 10;
    for (const auto& r : rows) {
        for (int col = 0; col < 4; ++col) {
            // Columns are 95 apart and at most 80 wide, which leaves gaps of at least 15 pixels.
            const SInt16 left = static_cast<SInt16>(10 + col * 95);
            Rect b{top, left, static_cast<SInt16>(top + r.height), static_cast<SInt16>(left + r.width)};
            const SInt16 value = col == 0 ? r.value : r.other;
            ControlHandle c = NewControl(window, &b, nullptr, true, value, 0, r.max, r.proc, 0);
            Boolean yes = 1;
            if (col == 1 && r.proc == kControlPushButtonProc) SetControlData(c, 0, kControlPushButtonDefaultTag, 1, &yes);
            if (col == 1 && r.proc == kControlEditTextProc) SetControlData(c, 0, kControlFocusTag, 1, &yes);
            // The header's other value is 0, so this column sets it back to 1 before asking for
            // the upward sort mark.
            if (col == 2 && r.proc == kControlListHeaderProc) {
                SetControl32BitValue(c, 1);
                SetControlData(c, 0, kControlListHeaderSortUpTag, 1, &yes);
            }
            if (r.proc == kControlColorSwatchProc) {
                RGBColor colors[] = {{0xFFFF, 0, 0}, {0, 0x8000, 0}, {0, 0, 0xFFFF}, {0xFFFF, 0xFFFF, 0}};
                SetControlData(c, 0, kControlColorSwatchColorTag, sizeof(RGBColor), &colors[col]);
            }
            if (r.proc == kControlScrollBarLiveProc) SetControlViewSize(c, 40);
            // A scroll bar or slider is pressed on its indicator; the remaining kinds take part
            // code 10.
            if (col == 2)
                HiliteControl(c, r.proc == kControlScrollBarLiveProc || r.proc == kControlSliderProc ? kControlIndicatorPart : 10);
            // Comes last, after value, data and view size are set, so the inactive look is drawn
            // with them.
            if (col == 3) DeactivateControl(c);
        }
        top = static_cast<SInt16>(top + r.height + 10);
    }
    // Brings the drawn windows to the screen before the picture is taken from it.
    windows::PresentScreen(true);
    testing_support::TempDir dir;
    const std::string shot = dir / "controls.png";
    ASSERT_TRUE(screen.WriteScreenshot(shot));
    const std::string reference = testing_support::FixturePath("toolbox/controls.png");
    // Writing a new reference ends in a skip and not a pass, so a run that compared nothing is not
    // mistaken for a good one.
    if (std::getenv("QM_UPDATE_REFERENCES")) {
        ASSERT_TRUE(screen.WriteScreenshot(reference));
        GTEST_SKIP() << "reference written";
    }
    std::vector<UInt8> want, got;
    SInt32 ww, wh, gw, gh;
    ASSERT_TRUE(headless::ReadPNG(reference, &want, &ww, &wh)) << reference;
    ASSERT_TRUE(headless::ReadPNG(shot, &got, &gw, &gh));
    // Sizes are checked first, since the loop below walks both pictures with the length of the
    // first.
    ASSERT_EQ(ww, gw);
    ASSERT_EQ(wh, gh);
    SInt32 differing = 0;
    // Four bytes make a pixel, so a pixel counts once however many of its channels differ, and the
    // message tells how much of the picture changed.
    for (std::size_t i = 0; i < want.size(); i += 4)
        if (std::memcmp(&want[i], &got[i], 4) != 0) ++differing;
    EXPECT_EQ(differing, 0) << "the screen differs from " << reference << " (set QM_UPDATE_REFERENCES=1 to rewrite it)";
}

}  // namespace
