/*
 * Plays scripted mouse, keyboard, text, wheel and quit input into the headless screen and checks
 * what the event calls hand back. A test usually queues lines with Script, then draws events with
 * Next or WaitNextEventIn, whose waits let the script advance on the manual clock. Some tests skip
 * the script and use PostEvent or a real signal instead. Queue, mask, hook, quit flag and signal
 * handlers are shared state beyond a test's locals, so several tests reset or unhook what they
 * changed. The last part installs Carbon handlers that record wheel events.
 */
#include <gtest/gtest.h>

#include <csignal>

#include "platform/core/SysBeep.h"
#include "platform/qd/QuickDraw.h"
#include "tests/support/TestSupport.h"
#include "tests/platform/toolbox/Harness.h"

using testing_support::SJ;
using toolbox_test::HeadlessTest;

namespace {

class EventManager : public HeadlessTest {};

TEST_F(EventManager, ClickGivesDownThenUpWithPositionAndModifiers)
{
    // Scripts give x then y, while Point holds v then h, so "30 40" is expected as Point{40, 30}.
    Script("click 30 40 shift\n");
    EventRecord e;
    ASSERT_TRUE(Next(&e));
    EXPECT_EQ(e.what, mouseDown);
    EXPECT_EQ(e.where, (Point{40, 30}));
    EXPECT_TRUE(e.modifiers & shiftKey);
    // btnState is set while the button is up, so it is clear on the mouse-down and set on the
    // mouse-up.
    EXPECT_FALSE(e.modifiers & btnState);  // the button is down
    ASSERT_TRUE(Next(&e));
    EXPECT_EQ(e.what, mouseUp);
    EXPECT_TRUE(e.modifiers & btnState);
    // With the queue empty and no sleep the call returns false, yet it still fills in the record
    // as a nullEvent.
    EXPECT_FALSE(WaitNextEventIn(everyEvent, &e, 0, {}));
    EXPECT_EQ(e.what, nullEvent);
}

TEST_F(EventManager, SecondClickNearbyCountsAsDoubleClick)
{
    // The second click is off by (1, 2) pixels after a wait of 5 and still counts. The third is at
    // the same spot as the second, so only the wait of 40 can start the count again at 1.
    Script("click 10 10\nwait 5\nclick 11 12\nwait 40\nclick 11 12\n");
    SInt32 counts[3];
    int n = 0;
    EventRecord e;
    while (n < 3 && Next(&e, mDownMask)) counts[n++] = events::ClickCount();
    ASSERT_EQ(n, 3);
    EXPECT_EQ(counts[0], 1);
    EXPECT_EQ(counts[1], 2);
    EXPECT_EQ(counts[2], 1);  // too late
}

TEST_F(EventManager, StillDownFollowsADragStepByStep)
{
    Script("drag 0 0 100 50 steps 4\n");
    EventRecord e;
    ASSERT_TRUE(Next(&e, mDownMask));
    std::vector<SInt16> xs;
    Point p;
    while (StillDown()) {
        GetGlobalMouse(&p);
        // The loop may look several times at one position; storing only changes makes the size
        // below count separate steps.
        if (xs.empty() || xs.back() != p.h) xs.push_back(p.h);
    }
    GetGlobalMouse(&p);
    EXPECT_EQ(p, (Point{50, 100}));
    EXPECT_GE(xs.size(), 3u);  // the loop saw positions between the ends
    EXPECT_FALSE(Button());
    // EventAvail only looks and leaves the mouse-up queued, so WaitMouseUp can still find it; the
    // second look shows that it was then removed.
    EXPECT_TRUE(EventAvail(mUpMask, &e));
    EXPECT_FALSE(WaitMouseUp());  // takes the mouse-up
    EXPECT_FALSE(EventAvail(mUpMask, &e));
}

TEST_F(EventManager, KeysCarryCharacterAndKeyCode)
{
    EXPECT_FALSE(GetEventMask() & keyUpMask);  // key-ups are asked for
    // The mask must be widened before the script plays, or the keyUp rows below would have no
    // events to match.
    SetEventMask(everyEvent);
    Script("key return\nkey z cmd\nkey left repeat 2\n");
    struct Want {
        EventKind what;
        UInt8 ch;
        UInt8 code;
        bool cmd;
    } want[] = {{keyDown, 0x0D, kVK_Return, false}, {keyUp, 0x0D, kVK_Return, false}, {keyDown, 'z', 0x06, true},
                {keyUp, 'z', 0x06, true},           {keyDown, 0x1C, kVK_LeftArrow, false},
                {autoKey, 0x1C, kVK_LeftArrow, false}, {autoKey, 0x1C, kVK_LeftArrow, false},
                {keyUp, 0x1C, kVK_LeftArrow, false}};
    // "repeat 2" adds two autoKey events between one keyDown and one keyUp, so the left arrow
    // makes four of the eight rows.
    for (const auto& w : want) {
        EventRecord e;
        ASSERT_TRUE(Next(&e));
        EXPECT_EQ(e.what, w.what);
        EXPECT_EQ(e.message & charCodeMask, w.ch);
        // The message holds the character in its low byte and the key code in the byte above,
        // hence the shift by 8.
        EXPECT_EQ((e.message & keyCodeMask) >> 8, w.code);
        EXPECT_EQ((e.modifiers & cmdKey) != 0, w.cmd);
    }
}

TEST_F(EventManager, TextTypedAfterAShortcutCarriesNoCommandKey)
{
    Script("key z cmd\ntype \"2\"\nkeydown shift\ntype \"A\"\n");
    EventRecord e;
    ASSERT_TRUE(Next(&e, keyDownMask));
    EXPECT_TRUE(e.modifiers & cmdKey);
    ASSERT_TRUE(Next(&e, keyDownMask));
    EXPECT_EQ(e.message & charCodeMask, static_cast<URefCon>('2'));
    EXPECT_FALSE(e.modifiers & cmdKey);
    ASSERT_TRUE(Next(&e, keyDownMask));
    EXPECT_EQ(e.message & charCodeMask, static_cast<URefCon>('A'));
    EXPECT_TRUE(e.modifiers & shiftKey);
    EXPECT_FALSE(e.modifiers & cmdKey);
}

TEST_F(EventManager, TypedTextBecomesShiftJISKeyDowns)
{
    // The beep count outlives a single test, so it starts from zero here.
    sysbeep::ResetCount();
    Script("type \"a山\"\ntype \"\xF0\x9F\x98\x80\"\n");  // the emoji has no Shift-JIS code
    std::string bytes;
    EventRecord e;
    while (Next(&e, keyDownMask)) bytes += static_cast<char>(e.message & charCodeMask);
    // The kanji takes two bytes in Shift-JIS and comes as one key-down per byte: three key-downs
    // in all with the 'a'.
    EXPECT_EQ(bytes, "a" + SJ("山"));
    EXPECT_EQ(sysbeep::Count(), 1);
}

TEST_F(EventManager, TextHookTakesTextBeforeKeyEvents)
{
    std::vector<std::string> seen;
    events::SetTextInputHook([&](const toolbox::RawEvent& r) {
        seen.push_back((r.kind == toolbox::RawEvent::TextEditing ? "edit:" : "text:") + r.text);
        return true;
    });
    Script("compose \"か\"\ncommit \"仮\"\ncancel\n");
    EventRecord e;
    // This call also plays the script: Next keeps waiting until its tries run out, and the hook
    // gets the text meanwhile. Because the hook returns true, no key-down follows.
    EXPECT_FALSE(Next(&e, keyDownMask));
    // The hook holds a reference to the local seen, so it must be gone before the test returns.
    events::SetTextInputHook({});
    // Cancelling a composition reaches the hook as an edit with empty text.
    EXPECT_EQ(seen, (std::vector<std::string>{"edit:か", "text:仮", "edit:"}));
}

TEST_F(EventManager, FlushRemovesOnlyTheMaskUpToTheStopEvent)
{
    PostEvent(keyDown, 'a');
    PostEvent(mouseDown, 0);
    PostEvent(keyDown, 'b');
    PostEvent(mouseUp, 0);
    PostEvent(keyDown, 'c');
    FlushEvents(keyDownMask, mUpMask);  // 'a' and 'b' go; 'c' is after the stop event
    std::vector<EventKind> kinds;
    EventRecord e;
    while (GetNextEvent(everyEvent, &e)) kinds.push_back(e.what);
    EXPECT_EQ(kinds, (std::vector<EventKind>{mouseDown, mouseUp, keyDown}));
}

TEST_F(EventManager, MouseOutsideTheRegionGivesMouseMoved)
{
    Script("move 5 5\nmove 50 50\n");
    RgnHandle box = NewRgn();
    SetRectRgn(box, 0, 0, 20, 20);
    EventRecord e;
    bool moved = false;
    // The loop stops at the first mouse-moved event so that e still holds it for the position
    // check; 20 tries bound the wait.
    for (int i = 0; i < 20 && !moved; ++i) {
        WaitNextEvent(everyEvent, &e, 1, box);
        // An osEvt carries its kind in the top byte of the message.
        moved = e.what == osEvt && (e.message >> 24) == mouseMovedMessage;
    }
    DisposeRgn(box);
    EXPECT_TRUE(moved);
    EXPECT_EQ(e.where, (Point{50, 50}));
}

TEST_F(EventManager, GetKeysShowsHeldKeysAndModifiers)
{
    Script("keydown escape\nkeydown shift\nmove 1 1\n");
    // Pumping plays the script without taking events from the queue; one round for each of the
    // three lines would be the least, five leave room.
    for (int i = 0; i < 5; ++i) events::Pump();
    KeyMap keys;
    GetKeys(keys);
    EXPECT_TRUE(IsKeyInMap(keys, kVK_Escape));
    EXPECT_TRUE(IsKeyInMap(keys, kVK_Shift));
    EXPECT_FALSE(IsKeyInMap(keys, kVK_Command));
    EXPECT_TRUE(GetCurrentKeyModifiers() & shiftKey);
}

TEST_F(EventManager, WaitNextEventSleepsOnTheClockAndWindowCloseAsksToQuit)
{
    const UInt32 before = TickCount();
    EventRecord e;
    EXPECT_FALSE(WaitNextEventIn(everyEvent, &e, 30, {}));
    EXPECT_GE(TickCount() - before, 30u);
    Script("quit\n");
    WaitNextEventIn(everyEvent, &e, 5, {});
    EXPECT_TRUE(events::QuitRequested());
}

TEST_F(EventManager, AQuitRequestSendsOneQuitEventAndNeverCutsAWaitShort)
{
    Script("quit\nquit\n");
    EventRecord e;
    // The request stays up until the program clears it; waiting for other events still sleeps.
    const UInt32 before = TickCount();
    // Leaving high-level events out of the mask keeps the quit event queued for the count below,
    // while the raised request must not shorten the 30 ticks.
    EXPECT_FALSE(WaitNextEventIn(everyEvent & ~highLevelEventMask, &e, 30, {}));
    EXPECT_GE(TickCount() - before, 30u);
    EXPECT_TRUE(events::QuitRequested());
    int quits = 0;
    while (WaitNextEventIn(highLevelEventMask, &e, 1, {})) ++quits;
    EXPECT_EQ(quits, 1);
    // Once the program has taken it, the next close asks again.
    events::ClearQuitRequest();
    Script("quit\n");
    quits = 0;
    while (WaitNextEventIn(highLevelEventMask, &e, 2, {})) ++quits;
    EXPECT_EQ(quits, 1);
}

TEST_F(EventManager, ATerminationSignalIsSeenAtTheNextLookAndNeverCutsAWaitShort)
{
    events::InstallTerminationSignals();
    EXPECT_FALSE(events::TerminationRequested());
    // raise returns only after the handler has run, so the request can be checked on the very next
    // line.
    std::raise(SIGTERM);
    EXPECT_TRUE(events::TerminationRequested());
    const UInt32 before = TickCount();
    EventRecord e;
    EXPECT_FALSE(WaitNextEventIn(everyEvent, &e, 12, {}));
    EXPECT_GE(TickCount() - before, 12u);
    events::Reset();
    EXPECT_FALSE(events::TerminationRequested());
    // The handler went back to the default with the first signal: a second one would end the
    // process. Put the usual handling back for the rest of the tests.
    struct sigaction now{};
    // A null new action makes sigaction only report the present handler.
    sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
}

}  // namespace

#include "platform/toolbox/CarbonEvents.h"

namespace {

// User data for OnWheel, one per installed handler. Each entry of seen is axis, delta, position
// and modifiers; handle decides whether the event stops here.
struct Wheel {
    std::vector<std::tuple<UInt16, SInt32, Point, UInt32>> seen;
    bool handle = true;
};

OSStatus OnWheel(EventHandlerCallRef, EventRef e, void* ud)
{
    auto* w = static_cast<Wheel*>(ud);
    // 9 is neither axis, so a parameter that was not delivered cannot pass for a real one.
    UInt16 axis = 9;
    SInt32 delta = 0;
    Point where;
    UInt32 mods = 0;
    GetEventParameter(e, kEventParamMouseWheelAxis, typeMouseWheelAxis, nullptr, sizeof axis, nullptr, &axis);
    GetEventParameter(e, kEventParamMouseWheelDelta, typeLongInteger, nullptr, sizeof delta, nullptr, &delta);
    GetEventParameter(e, kEventParamMouseLocation, typeQDPoint, nullptr, sizeof where, nullptr, &where);
    GetEventParameter(e, kEventParamKeyModifiers, typeUInt32, nullptr, sizeof mods, nullptr, &mods);
    w->seen.emplace_back(axis, delta, where, mods);
    // eventNotHandledErr lets the event go on to the handler installed before this one; noErr ends
    // it here.
    return w->handle ? OSStatus{noErr} : OSStatus{eventNotHandledErr};
}

TEST_F(EventManager, WheelReachesItsHandlersNewestFirst)
{
    Wheel first, second;
    // The second handler runs first, being newer. If it returned noErr, first.seen would stay
    // empty.
    second.handle = false;  // passes the event on
    EventTypeSpec spec{kEventClassMouse, kEventMouseWheelMoved};
    EventHandlerRef a, b;
    ASSERT_EQ(InstallEventHandler(GetApplicationEventTarget(), OnWheel, 1, &spec, &first, &a), noErr);
    ASSERT_EQ(InstallEventHandler(GetApplicationEventTarget(), OnWheel, 1, &spec, &second, &b), noErr);
    // The deltas are horizontal 2 and vertical -3, at x 100 and y 120. One line gives two events,
    // one per axis.
    Script("wheel 2 -3 100 120 option\n");
    EventRecord e;
    for (int i = 0; i < 3; ++i) WaitNextEventIn(everyEvent, &e, 1, {});
    ASSERT_EQ(first.seen.size(), 2u);  // the vertical step, then the horizontal one
    EXPECT_EQ(second.seen.size(), 2u);
    const auto& [axis, delta, where, mods] = first.seen[0];
    EXPECT_EQ(axis, kEventMouseWheelAxisY);
    EXPECT_EQ(delta, -3);
    EXPECT_EQ(where, (Point{120, 100}));
    EXPECT_TRUE(mods & optionKey);
    EXPECT_EQ(std::get<0>(first.seen[1]), kEventMouseWheelAxisX);
    // The handlers hold the addresses of first and second, so both must be removed before these
    // locals go.
    RemoveEventHandler(b);
    RemoveEventHandler(a);
    // Removing a handler a second time is refused with paramErr.
    EXPECT_EQ(RemoveEventHandler(a), paramErr);
}

}  // namespace
