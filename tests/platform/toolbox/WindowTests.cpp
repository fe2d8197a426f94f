/*
 * Plays scripted mouse input against windows on a headless screen and checks their place, order,
 * events and pixels. Script() queues the input, RunLoop() then handles it as an application would,
 * and the tests look at the window calls, the screen or what the loop recorded in the fixture.
 * Many tests run the loop once before the real step, so that start-up activates and updates are
 * out of the way. Points and rectangles put the vertical value first, while scripts, Doc() and
 * ScreenPixel() take the horizontal one first.
 */
#include <gtest/gtest.h>

#include "tests/platform/toolbox/Harness.h"

using toolbox_test::HeadlessTest;

namespace {

class WindowManager : public HeadlessTest {
protected:
    // Handles events the way an application's loop would until the script has been played.
    void RunLoop(std::vector<EventRecord>* seen = nullptr)
    {
        // Stops once the script is used up and more than three polls in a row brought nothing, or
        // after 400 turns. The test on turn makes each call poll at least once, even when idle is
        // still high from the call before.
        for (int turn = 0; turn < 400 && !(screen.Exhausted() && turn > 0 && idle > 3); ++turn) {
            EventRecord e;
            if (!WaitNextEventIn(everyEvent, &e, 1, {})) {
                ++idle;
                continue;
            }
            idle = 0;
            if (seen) seen->push_back(e);
            if (e.what == mouseDown) {
                WindowPtr w;
                switch (FindWindow(e.where, &w)) {
                case inDrag: DragWindow(w, e.where, nullptr); break;
                case inContent:
                    // A click in a window behind only brings it forward; it counts as a click in
                    // the content when the window was already in front.
                    if (w != FrontWindow()) SelectWindow(w);
                    else clickedIn = w;
                    break;
                case inGoAway:
                    if (TrackGoAway(w, e.where)) closed = w;
                    break;
                default: break;
                }
            } else if (e.what == updateEvt) {
                auto* w = reinterpret_cast<WindowPtr>(e.message);
                // The BeginUpdate and EndUpdate pair empties the window's update region. Without
                // it the same update would be reported again and again.
                BeginUpdate(w);
                ++updates[w];
                EndUpdate(w);
            }
        }
    }
    // Empty polls in a row; an event sets it back to 0, but a new call of RunLoop does not.
    int idle = 0;
    WindowPtr clickedIn = nullptr;
    WindowPtr closed = nullptr;
    std::map<WindowPtr, int> updates;
};

TEST_F(WindowManager, PlacingKeepsTheWholeWindowOnTheScreenBelowTheMenuBar)
{
    // The screen is 640 x 480; a titled window's structure is its content, a 22-pixel title bar
    // above it and a one-pixel edge around.
    DrawMenuBar();
    const SInt16 bar = GetMBarHeight();
    struct Case {
        Rect content;
        WindowPositionMethod method;  // 0: only kept on the screen
        // Content of 100 by 200 gives a structure 123 high (22 + 100 + 1) and 202 wide (200 + 2).
        // Centred, its left edge is (640 - 202) / 2 = 219; its top leaves half of the free height
        // below the menu bar above it, or a third for the alert position.
        Rect structure;
    } cases[] = {
        {{300, 500, 400, 700}, 0, {278, 640 - 202, 401, 640}},                            // off the right edge
        {{-50, -30, 50, 70}, 0, {bar, 0, static_cast<SInt16>(bar + 123), 102}},            // above and left
        {{0, 0, 100, 200}, kWindowCenterOnMainScreen, {static_cast<SInt16>(bar + (480 - bar - 123) / 2), 219,
                                                        static_cast<SInt16>(bar + (480 - bar - 123) / 2 + 123), 421}},
        {{0, 0, 100, 200}, kWindowAlertPositionOnMainScreen, {static_cast<SInt16>(bar + (480 - bar - 123) / 3), 219,
                                                               static_cast<SInt16>(bar + (480 - bar - 123) / 3 + 123), 421}},
        // Larger than the screen: the title bar and the top left corner stay on it.
        {{100, 100, 700, 900}, kWindowCenterOnMainScreen, {bar, 0, static_cast<SInt16>(bar + 623), 802}},
        // Content as wide as the screen: all of it shows, the side edges just outside.
        {{100, 30, 200, 670}, 0, {78, -1, 201, 641}},
    };
    for (const auto& c : cases) {
        WindowPtr w = Doc(c.content.left, c.content.top, c.content.right, c.content.bottom);
        if (c.method) {
            ASSERT_EQ(RepositionWindow(w, nullptr, c.method), noErr);
        }
        Rect structure{};
        // This also runs after a placement, so a centred window that already fits must come
        // through unmoved.
        ASSERT_EQ(ConstrainWindowToScreen(w, kWindowStructureRgn, kWindowConstrainMoveRegardlessOfFit, nullptr, &structure),
                  noErr);
        EXPECT_EQ(structure, c.structure) << c.content.top << "," << c.content.left;
        DisposeWindow(w);
    }
    // With the menu bar hidden the whole screen is there.
    HideMenuBar();
    // The structure would start at -100 - 22 = -122; it has to come down to 0 and not to the menu
    // bar's height.
    WindowPtr w = Doc(10, -100, 110, 0);
    Rect structure{};
    ConstrainWindowToScreen(w, kWindowStructureRgn, kWindowConstrainMoveRegardlessOfFit, nullptr, &structure);
    EXPECT_EQ(structure.top, 0);
    DisposeWindow(w);
    ShowMenuBar();
}

TEST_F(WindowManager, FindWindowNamesTheWindowAndPart)
{
    WindowPtr back = Doc(50, 60, 250, 260, "back");
    WindowPtr front = Doc(150, 160, 350, 360, "front");
    ASSERT_EQ(FrontWindow(), front);
    struct Case {
        // Vertical first: {150, 250} is 10 pixels above the front window's content, which starts
        // at 160, and so in its title bar.
        Point p;
        WindowPartCode part;
        WindowPtr window;
    } cases[] = {
        {{100, 100}, inContent, back},
        {{200, 200}, inContent, front},       // overlap: the front one
        {{150, 250}, inDrag, front},          // title bar
        {{150, 158}, inGoAway, front},        // close box
        {{50, 60}, inGoAway, nullptr},        // back window's close box: not while inactive
        {{355, 345}, inGrow, front},
        {{10, 5}, inDesk, nullptr},
        {{470, 600}, inDesk, nullptr},
    };
    for (const auto& c : cases) {
        WindowPtr w = nullptr;
        const WindowPartCode part = FindWindow(c.p, &w);
        // Only the close box is ruled out here; which part is reported instead is left open.
        if (c.window == nullptr && c.part == inGoAway) {
            EXPECT_NE(part, inGoAway);
            continue;
        }
        EXPECT_EQ(part, c.part) << c.p.h << "," << c.p.v;
        EXPECT_EQ(w, c.window) << c.p.h << "," << c.p.v;
    }
}

TEST_F(WindowManager, ClickSelectsTheWindowAndActivatesIt)
{
    WindowPtr back = Doc(50, 60, 250, 260, "back");
    WindowPtr front = Doc(300, 60, 500, 260, "front");
    // Handed only to the second run, so it holds what the clicks bring and none of the start-up
    // events.
    std::vector<EventRecord> seen;
    RunLoop();  // start-up activates and updates
    Script("click 100 100\nclick 120 120\n");
    RunLoop(&seen);
    EXPECT_EQ(FrontWindow(), back);
    EXPECT_EQ(clickedIn, back);  // the second click reached the now front window
    bool deactivatedFront = false, activatedBack = false;
    for (const auto& e : seen) {
        // Activation and deactivation share one event kind: the message holds the window, and
        // activeFlag in the modifiers tells which of the two it is.
        if (e.what != activateEvt) continue;
        if (reinterpret_cast<WindowPtr>(e.message) == front && !(e.modifiers & activeFlag)) deactivatedFront = true;
        if (reinterpret_cast<WindowPtr>(e.message) == back && (e.modifiers & activeFlag)) activatedBack = true;
    }
    EXPECT_TRUE(deactivatedFront);
    EXPECT_TRUE(activatedBack);
}

TEST_F(WindowManager, DragByTheTitleBarMovesTheWindowAndItsPixels)
{
    WindowPtr w = Doc(50, 60, 150, 160);
    RunLoop();
    PaintContent(w, RGBColor{0xFFFF, 0, 0});
    EXPECT_EQ(ScreenPixel(100, 100), 0xFF0000u);
    // Starts in the title bar and goes 80 right and 40 down, so content at top 60, left 50 ends at
    // top 100, left 130.
    Script("drag 100 50 180 90 steps 5\n");
    RunLoop();
    Rect c;
    GetWindowBounds(w, kWindowContentRgn, &c);
    EXPECT_EQ(c, (Rect{100, 130, 200, 230}));
    EXPECT_EQ(ScreenPixel(180, 150), 0xFF0000u);  // the content's pixels moved with it
    EXPECT_NE(ScreenPixel(70, 70), 0xFF0000u);    // and the old place shows the desktop
    // The port's origin has to follow the window: local 0, 0 is now the moved content's top left
    // corner.
    Point p{0, 0};
    SetPortWindowPort(w);
    LocalToGlobal(&p);
    EXPECT_EQ(p, (Point{100, 130}));
}

TEST_F(WindowManager, UncoveredAreaGetsAnUpdateOfJustThatArea)
{
    WindowPtr back = Doc(50, 60, 250, 260, "back");
    WindowPtr front = Doc(150, 160, 350, 360, "front");
    RunLoop();
    RgnHandle upd = NewRgn();
    GetWindowRegion(back, kWindowUpdateRgn, upd);
    EXPECT_TRUE(EmptyRgn(upd));
    // The front structure starts at top 160 - 22 = 138 and left 150 - 1 = 149; the back content
    // ends at bottom 260 and right 250. Their overlap is what the back window must redraw, in
    // screen coordinates.
    HideWindow(front);
    GetWindowRegion(back, kWindowUpdateRgn, upd);
    Rect b;
    GetRegionBounds(upd, &b);
    // The front window's frame and content over the back one's content.
    EXPECT_EQ(b, (Rect{138, 149, 260, 250}));
    // Drops the start-up counts, so that the 1 expected below belongs to the uncovered area alone.
    updates.clear();
    RunLoop();
    EXPECT_EQ(updates[back], 1);
    GetWindowRegion(back, kWindowUpdateRgn, upd);
    EXPECT_TRUE(EmptyRgn(upd));
    DisposeRgn(upd);
}

TEST_F(WindowManager, DrawingIsClippedToWhatShowsAndToTheUpdate)
{
    WindowPtr back = Doc(50, 60, 250, 260, "back");
    WindowPtr front = Doc(150, 160, 350, 360, "front");
    RunLoop();
    PaintContent(back, RGBColor{0, 0, 0xFFFF});
    EXPECT_EQ(ScreenPixel(100, 100), 0x0000FFu);
    EXPECT_NE(ScreenPixel(200, 200), 0x0000FFu);  // the front window covers it
    PaintContent(front, RGBColor{0, 0xFFFF, 0});
    // Local to the front window, whose content starts at 150 across and 160 down: on the screen it
    // covers 160 to 170 across and 170 to 180 down.
    Rect r{10, 10, 20, 20};
    InvalWindowRect(front, &r);
    // Until EndUpdate, drawing reaches only the invalid area, so the red paint over the whole
    // content changes just that square and the rest stays green.
    BeginUpdate(front);
    PaintContent(front, RGBColor{0xFFFF, 0, 0});
    EndUpdate(front);
    EXPECT_EQ(ScreenPixel(165, 175), 0xFF0000u);  // inside the update
    EXPECT_EQ(ScreenPixel(200, 200), 0x00FF00u);  // outside it
}

TEST_F(WindowManager, CloseBoxTracksAndSelectingBehindAModalIsRefused)
{
    WindowPtr doc = Doc(50, 60, 250, 260, "doc");
    RunLoop();
    Script("click 58 44\n");  // the close box, at the title bar's left
    RunLoop();
    // The loop only notes the window and does not dispose of it, so doc is still open behind the
    // modal one.
    EXPECT_EQ(closed, doc);
    Rect r{100, 300, 200, 500};
    WindowPtr modal = NewCWindow(nullptr, &r, nullptr, true, dBoxProc, kFirstWindowOfClass, false, 0);
    WindowPtr other = Doc(20, 300, 120, 400, "other");  // opened while the modal shows
    EXPECT_EQ(FrontWindow(), modal);
    SelectWindow(other);
    EXPECT_EQ(FrontWindow(), modal);
    EXPECT_TRUE(IsWindowModal(modal));
}

}  // namespace

namespace {

TEST_F(WindowManager, GrowAndZoomChangeTheSizeAndAskForTheNewArea)
{
    Rect bounds{60, 50, 260, 250};
    WindowPtr w = NewCWindow(nullptr, &bounds, nullptr, true, zoomDocProc, kFirstWindowOfClass, true, 0);
    RunLoop();
    Script("drag 245 255 295 305 steps 4\n");
    EventRecord e;
    // RunLoop does nothing with a click in the grow box, so the mouse-down is fetched here and
    // passed to GrowWindow, which follows the rest of the drag.
    ASSERT_TRUE(Next(&e, mDownMask));
    WindowPtr hit;
    ASSERT_EQ(FindWindow(e.where, &hit), inGrow);
    // Not a place but sizes: top and left are the least height and width, bottom and right the
    // greatest.
    Rect limits{100, 100, 400, 400};
    const SInt32 size = GrowWindow(w, e.where, &limits);
    // Height in the high word, width in the low one: the drag adds 50 each way to 200 by 200.
    // SizeWindow takes the width first, hence the low word first below.
    EXPECT_EQ(size, (250 << 16) | 250);
    SizeWindow(w, static_cast<SInt16>(size & 0xFFFF), static_cast<SInt16>(size >> 16), true);
    RgnHandle upd = NewRgn();
    GetWindowRegion(w, kWindowUpdateRgn, upd);
    // The content used to end at 260 down and 250 across and now ends at 310 and 300, so this
    // point lies in the added part.
    Point inNewStrip{280, 280};
    EXPECT_TRUE(PtInRgn(inNewStrip, upd));
    Point inOld{100, 100};
    EXPECT_FALSE(PtInRgn(inOld, upd));  // what was there keeps its pixels
    RunLoop();
    Rect std{100, 100, 300, 400};
    SetWindowStandardState(w, &std);
    ZoomWindow(w, inZoomOut, false);
    Rect c;
    GetWindowBounds(w, kWindowContentRgn, &c);
    EXPECT_EQ(c, std);
    WindowPtr again;
    // Half the height of the title bar up and 14 in from the right edge is the zoom box. In the
    // standard state it must offer the way back.
    EXPECT_EQ(FindWindow(Point{static_cast<SInt16>(c.top - 11), static_cast<SInt16>(c.right - 14)}, &again), inZoomIn);
    ZoomWindow(w, inZoomIn, false);
    GetWindowBounds(w, kWindowContentRgn, &c);
    // Zooming in returns to the size the window was grown to, not the one it was created with.
    EXPECT_EQ(c, (Rect{60, 50, 310, 300}));
    DisposeRgn(upd);
}

}  // namespace

namespace {

TEST_F(WindowManager, FlushingAPortPresentsTheScreenAtOnce)
{
    WindowPtr w = Doc(50, 60, 150, 160);
    // Taken after the window is made, so that the flush alone accounts for the one extra present.
    const SInt32 before = screen.PresentCount();
    QDFlushPortBuffer(GetWindowPort(w), nullptr);
    EXPECT_EQ(screen.PresentCount(), before + 1);
}

}  // namespace
