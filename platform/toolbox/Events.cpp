/*
 * Gathers input from the back end into one queue and hands it out by mask, together with events
 * that other managers supply through callbacks. Pump reads raw events; Deliver passes them to Take
 * or holds them back, and Take updates the mouse, button and key state before it queues an event
 * or calls a hook. NextEvent sets the order between the queue and the callbacks, and the waiting,
 * peeking and polling calls are built on Pump and a search. They share one State, in which
 * queuedClicks must hold one entry per queued mouse-down, so code that adds or removes mouse-downs
 * has to change both.
 */
#include "platform/toolbox/Events.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <deque>
#include <vector>

#include "platform/core/MacErrors.h"
#include "platform/core/SysBeep.h"
#include "platform/core/Ticks.h"
#include "platform/text/CP932.h"
#include "platform/qd/QuickDraw.h"
#include "platform/toolbox/AppleEvents.h"
#include "platform/toolbox/EventSources.h"

namespace {

constexpr std::size_t kQueueCapacity = 256;
constexpr UInt32 kDoubleClickTicks = 30;
constexpr SInt16 kDoubleClickSlop = 4;

struct State {
    std::deque<EventRecord> queue;
    Point mouse{};
    bool button = false;
    EventModifiers keyModifiers = 0;  // cmdKey, shiftKey ... without btnState
    UInt8 keys[16]{};
    // Changes when a mouse-down is removed from the queue, not when it arrives, so it describes
    // the press the program is handling now.
    SInt32 clickCount = 1;
    SInt32 pendingClicks = 1;  // click count of the last mouse-down posted
    UInt32 lastClickTick = 0;
    Point lastClickWhere{};
    bool haveLastClick = false;
    bool quit = false;
    bool terminate = false;
    bool background = false;
    events::RawHook textHook;
    events::RawHook wheelHook;
    events::RawHook keyHook;
    std::function<void()> presenter;
    events::sources::Source activate, update, highLevel;
    std::function<Point(Point)> globalToLocal;
    std::deque<SInt32> queuedClicks;  // click counts of queued mouse-downs, in order
    EventMask systemMask = everyEvent & ~keyUpMask;
    // Input from the back end kept back, in order, behind text that must wait for the queue.
    std::deque<toolbox::RawEvent> held;
};

State& S()
{
    static State s;
    return s;
}

// The handler writes just this flag, because a signal can arrive in the middle of other work on
// State; Pump copies it into terminate later.
volatile std::sig_atomic_t gSignalled = 0;

void OnTerminationSignal(int) { gSignalled = 1; }

EventModifiers CurrentModifiers()
{
    // The button bit is worked out from the button state at each call and is kept out of
    // keyModifiers, so the two cannot disagree.
    EventModifiers m = S().keyModifiers;
    if (!S().button) m |= btnState;
    return m;
}

void SetKey(UInt8 code, bool down)
{
    // Code 0x37 gives byte 6 (0x37 >> 3) and bit 7, mask 0x80. The array has 16 bytes, so codes
    // must stay below 0x80; Take masks with 0x7F before it calls.
    UInt8& byte = S().keys[code >> 3];
    const UInt8 bit = static_cast<UInt8>(1u << (code & 7));
    byte = down ? (byte | bit) : (byte & ~bit);
}

// Rewrites the five modifier keys in the key map from the modifier word, so a modifier whose own
// key-up did not arrive is still released by the next event that carries modifiers.
void SyncModifierKeys(EventModifiers mods)
{
    S().keyModifiers = mods & (cmdKey | shiftKey | alphaLock | optionKey | controlKey);
    SetKey(kVK_Command, mods & cmdKey);
    SetKey(kVK_Shift, mods & shiftKey);
    SetKey(kVK_CapsLock, mods & alphaLock);
    SetKey(kVK_Option, mods & optionKey);
    SetKey(kVK_Control, mods & controlKey);
}

// Kinds from 16 up have no bit in the 16-bit mask and pass; the others pass when their bit is set,
// so key-ups are dropped under the default mask.
bool Posted(EventKind what) { return what >= 16 || (S().systemMask & (1u << what)) != 0; }

void Enqueue(const EventRecord& e)
{
    if (!Posted(e.what)) return;
    auto& q = S().queue;
    // When the event dropped is a mouse-down, its click count goes with it; otherwise the later
    // presses would be given the counts of earlier ones.
    if (q.size() >= kQueueCapacity) {
        // A full queue drops its oldest event, as the original did.
        if (q.front().what == mouseDown && !S().queuedClicks.empty()) S().queuedClicks.pop_front();
        q.pop_front();
    }
    q.push_back(e);
}

EventRecord Make(EventKind what, URefCon message, Point where)
{
    EventRecord e;
    e.what = what;
    e.message = message;
    e.when = TickCount();
    e.where = where;
    e.modifiers = CurrentModifiers();
    return e;
}

// Walks UTF-8 text one character at a time and posts a key-down for each Shift-JIS byte. The three
// bytes E3 81 82 become 82 A0, so two events follow, with messages 0x82 and 0xA0 and no key code.
void PostText(const toolbox::RawEvent& raw)
{
    // Characters without a Shift-JIS code are refused with a beep, never replaced.
    std::string sjis;
    std::size_t i = 0;
    const std::string& t = raw.text;
    while (i < t.size()) {
        std::size_t len = 1;
        const auto c = static_cast<UInt8>(t[i]);
        if (c >= 0xF0) len = 4;
        else if (c >= 0xE0) len = 3;
        else if (c >= 0xC0) len = 2;
        // A sequence cut off at the end of the text is shortened to the bytes left, so the view
        // stays inside the string.
        len = std::min(len, t.size() - i);
        std::string_view one(t.data() + i, len);
        if (cp932::Representable(one)) sjis += cp932::FromUTF8(one);
        else SysBeep(1);
        i += len;
    }
    for (char ch : sjis) {
        // The cast to UInt8 keeps a byte such as 0x82 from being sign-extended into the key code
        // bits of the message.
        auto e = Make(keyDown, static_cast<UInt8>(ch), S().mouse);
        Enqueue(e);
    }
}

void Take(const toolbox::RawEvent& raw)
{
    auto& s = S();
    switch (raw.kind) {
    case toolbox::RawEvent::MouseMove:
        s.mouse = raw.where;
        SyncModifierKeys(raw.modifiers);
        break;
    case toolbox::RawEvent::MouseDown: {
        s.mouse = raw.where;
        SyncModifierKeys(raw.modifiers);
        s.button = true;
        const UInt32 now = TickCount();
        SInt32 clicks = 1;
        // A count above 1 from the back end is taken as it is. Otherwise a press at tick 120, 2
        // pixels from one at tick 100, is within 30 ticks and 4 pixels and adds 1 to the previous
        // count. The unsigned difference stays right when the tick counter wraps.
        if (raw.clicks > 1) {
            clicks = raw.clicks;
        } else if (s.haveLastClick && now - s.lastClickTick <= kDoubleClickTicks &&
                   std::abs(raw.where.h - s.lastClickWhere.h) <= kDoubleClickSlop &&
                   std::abs(raw.where.v - s.lastClickWhere.v) <= kDoubleClickSlop) {
            clicks = s.pendingClicks + 1;
        }
        s.pendingClicks = clicks;
        s.lastClickTick = now;
        s.lastClickWhere = raw.where;
        s.haveLastClick = true;
        auto e = Make(mouseDown, 0, raw.where);
        e.modifiers &= ~btnState;
        // The count is pushed only if the event is posted, since Enqueue drops a masked press
        // silently and the two queues would no longer match.
        if (Posted(mouseDown)) {
            Enqueue(e);
            s.queuedClicks.push_back(clicks);
        }
        break;
    }
    case toolbox::RawEvent::MouseUp: {
        s.mouse = raw.where;
        SyncModifierKeys(raw.modifiers);
        s.button = false;
        Enqueue(Make(mouseUp, 0, raw.where));
        break;
    }
    case toolbox::RawEvent::KeyDown:
    case toolbox::RawEvent::KeyUp: {
        const bool down = raw.kind == toolbox::RawEvent::KeyDown;
        SyncModifierKeys(raw.modifiers);
        // The key map changes before the hook runs, so GetKeys reports a held key even when the
        // hook swallows its event.
        SetKey(raw.keyCode & 0x7F, down);
        if (s.keyHook && s.keyHook(raw)) break;
        if (raw.charCode == 0) break;  // typed text arrives as TextInput
        EventKind what = down ? (raw.repeat ? autoKey : keyDown) : keyUp;
        // The key code goes in the second byte and the character in the lowest: Return, with code
        // 0x24 and character 0x0D, gives 0x240D.
        Enqueue(Make(what, (static_cast<UInt32>(raw.keyCode) << 8) | raw.charCode, s.mouse));
        break;
    }
    case toolbox::RawEvent::TextInput:
    case toolbox::RawEvent::TextEditing:
        // Text carries the keys held as it is typed; a shortcut's Command is released by now.
        if (raw.kind == toolbox::RawEvent::TextInput) SyncModifierKeys(raw.modifiers);
        if (s.textHook && s.textHook(raw)) break;
        if (raw.kind == toolbox::RawEvent::TextInput) PostText(raw);
        break;
    case toolbox::RawEvent::Wheel:
        s.mouse = raw.where;
        if (s.wheelHook) s.wheelHook(raw);
        break;
    case toolbox::RawEvent::Quit:
        if (!s.quit) {
            AppleEvent quit;
            AECreateAppleEvent(kCoreEventClass, kAEQuitApplication, nullptr, kAutoGenerateReturnID, 0, &quit);
            AESend(&quit, nullptr, kAENoReply, kAENormalPriority, 0, nullptr, nullptr);
            AEDisposeDesc(&quit);
        }
        s.quit = true;
        break;
    case toolbox::RawEvent::Suspend:
        s.background = true;
        Enqueue(Make(osEvt, static_cast<URefCon>(suspendResumeMessage) << 24, s.mouse));
        break;
    case toolbox::RawEvent::Resume:
        s.background = false;
        // The message kind sits in the top byte and the flags at the bottom, giving 0x01000003
        // here and 0x01000000 for a suspend.
        Enqueue(Make(osEvt, (static_cast<URefCon>(suspendResumeMessage) << 24) | resumeFlag | convertClipboardFlag,
                     s.mouse));
        break;
    case toolbox::RawEvent::Expose:
        break;
    }
}

// Kinds from 16 up match no mask bit, so such events cannot be found in the queue by mask.
bool Matches(EventMask mask, EventKind what) { return what < 16 ? (mask & (1u << what)) != 0 : false; }

bool IsText(const toolbox::RawEvent& raw)
{
    return raw.kind == toolbox::RawEvent::TextInput || raw.kind == toolbox::RawEvent::TextEditing;
}

// Keys and clicks in the queue, given before anything the back end hands over now.
bool KeysOrClicksQueued()
{
    for (const EventRecord& e : S().queue)
        if (Matches(mDownMask | mUpMask | keyDownMask | keyUpMask | autoKeyMask, e.what)) return true;
    return false;
}

// Text that the input method writes straight into a field must not overtake the keys and clicks
// given before it that still wait in the queue: it waits with everything after it until the
// program has taken them.
void Deliver(const toolbox::RawEvent& raw)
{
    auto& s = S();
    // Once something is held, later input of whatever kind is held too, since a click that went
    // past waiting text would reach the program out of order.
    if (s.held.empty() && !(IsText(raw) && KeysOrClicksQueued())) {
        Take(raw);
        return;
    }
    s.held.push_back(raw);
}

void ReleaseHeld()
{
    auto& s = S();
    while (!s.held.empty() && !(IsText(s.held.front()) && KeysOrClicksQueued())) {
        // The event is copied out and removed before Take runs, so a hook that pumps again does
        // not find it still at the front.
        const toolbox::RawEvent raw = std::move(s.held.front());
        s.held.pop_front();
        Take(raw);
    }
}

// The queue's events of the mask (and, when given, the test), oldest first; answers the first.
bool FromQueue(EventMask mask, EventRecord& out, bool remove,
               const std::function<bool(const EventRecord&)>* which = nullptr)
{
    auto& s = S();
    // Counts the mouse-downs passed on the way, which is the index of the found press in
    // queuedClicks. With a queue of press, key, press and counts 1, 2, taking the second press
    // finds downsBefore 1 and sets clickCount to 2.
    std::size_t downsBefore = 0;
    for (auto it = s.queue.begin(); it != s.queue.end(); ++it) {
        if (Matches(mask, it->what) && (which == nullptr || (*which)(*it))) {
            out = *it;
            if (remove) {
                const bool down = it->what == mouseDown;
                if (down && downsBefore < s.queuedClicks.size()) {
                    s.clickCount = s.queuedClicks[downsBefore];
                    s.queuedClicks.erase(s.queuedClicks.begin() + static_cast<std::ptrdiff_t>(downsBefore));
                }
                // The position is saved first because erase invalidates the iterator; afterwards,
                // entries below index are the ones older than the event taken.
                const auto index = static_cast<std::size_t>(it - s.queue.begin());
                s.queue.erase(it);
                // Mouse-ups older than a press taken now belong to earlier clicks: they must not
                // end the tracking of this one.
                if (down) {
                    std::deque<EventRecord> rest;
                    for (std::size_t i = 0; i < s.queue.size(); ++i)
                        if (i >= index || s.queue[i].what != mouseUp) rest.push_back(s.queue[i]);
                    s.queue.swap(rest);
                }
            }
            return true;
        }
        if (it->what == mouseDown) ++downsBefore;
    }
    return false;
}

// Finds the next event in the order the Event Manager gives them.
bool NextEvent(EventMask mask, EventRecord& out, bool remove)
{
    auto& s = S();
    // Activations come before queued input, and updates last, so a window waiting to be redrawn
    // does not hold up clicks and keys. A source that answers false lets the search go on.
    if ((mask & activMask) && s.activate && s.activate(out, remove)) return true;
    if (FromQueue(mask, out, remove)) return true;
    if ((mask & highLevelEventMask) && s.highLevel && s.highLevel(out, remove)) return true;
    if ((mask & updateMask) && s.update && s.update(out, remove)) return true;
    return false;
}

}  // namespace

namespace events {

void Pump(bool pace)
{
    auto& s = S();
    if (gSignalled) s.terminate = true;
    if (s.presenter) s.presenter();
    // Held input goes first, before new raw events are read, which keeps the order in which the
    // back end gave them.
    ReleaseHeld();
    toolbox::Backend* b = toolbox::CurrentBackend();
    if (!b) return;
    std::vector<toolbox::RawEvent> raw;
    b->Pump(raw);
    for (const auto& r : raw) Deliver(r);
    if (pace && raw.empty()) b->Wait(1);
}

SInt32 ClickCount() { return S().clickCount; }
void SetTextInputHook(RawHook hook) { S().textHook = std::move(hook); }
void SetWheelHook(RawHook hook) { S().wheelHook = std::move(hook); }
RawHook WheelHook() { return S().wheelHook; }
void SetKeyHook(RawHook hook) { S().keyHook = std::move(hook); }
void TakeRaw(const toolbox::RawEvent& raw) { Take(raw); }
void SetPresenter(std::function<void()> presenter) { S().presenter = std::move(presenter); }
bool QuitRequested() { return S().quit; }
SInt32 PendingInputCount() { return static_cast<SInt32>(S().queue.size() + S().held.size()); }

bool Settled()
{
    EventRecord e;
    // The search runs with remove false, so asking the question takes nothing from the program.
    return PendingInputCount() == 0 && !NextEvent(activMask | updateMask | highLevelEventMask, e, false);
}

bool TakeQueued(EventMask mask, const std::function<bool(const EventRecord&)>& which, EventRecord* outEvent)
{
    EventRecord scratch;
    return FromQueue(mask, outEvent ? *outEvent : scratch, true, &which);
}
void ClearQuitRequest() { S().quit = false; }

void InstallTerminationSignals()
{
    struct sigaction sa{};
    sa.sa_handler = OnTerminationSignal;
    sigemptyset(&sa.sa_mask);
    // The first signal asks; the handler is then the default again, so a second one ends the
    // process even when the program cannot get back to its loop.
    sa.sa_flags = SA_RESETHAND;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &sa, nullptr);
}

// The flag is read as well because a signal may have come since the last Pump copied it.
bool TerminationRequested() { return S().terminate || gSignalled; }
bool InBackground() { return S().background; }
void RequestTermination() { S().terminate = true; }

// Clears input and requests but leaves the hooks, the presenter and the event sources installed.
// gSignalled must be cleared too, or the next Pump would set terminate again.
void Reset()
{
    auto& s = S();
    s.queue.clear();
    s.queuedClicks.clear();
    s.held.clear();
    s.mouse = {};
    s.button = false;
    s.keyModifiers = 0;
    std::memset(s.keys, 0, sizeof s.keys);
    s.clickCount = s.pendingClicks = 1;
    s.haveLastClick = false;
    s.quit = false;
    s.terminate = false;
    s.background = false;
    gSignalled = 0;
    s.systemMask = everyEvent & ~keyUpMask;
}

namespace sources {
void SetActivateSource(Source source) { S().activate = std::move(source); }
void SetUpdateSource(Source source) { S().update = std::move(source); }
void SetHighLevelSource(Source source) { S().highLevel = std::move(source); }
void SetGlobalToLocal(std::function<Point(Point)> mapper) { S().globalToLocal = std::move(mapper); }
}  // namespace sources

}  // namespace events

Boolean WaitNextEventIn(EventMask mask, EventRecord* theEvent, UInt32 sleep,
                        const std::function<bool(Point)>& inMouseRegion)
{
    EventRecord scratch;
    EventRecord& e = theEvent ? *theEvent : scratch;
    const UInt32 start = TickCount();
    toolbox::Backend* b = toolbox::CurrentBackend();
    // Runs at least once, so a sleep of 0 still pumps and looks for an event before it gives up.
    for (;;) {
        events::Pump();
        if (NextEvent(mask, e, true)) return true;
        // Tested after NextEvent found nothing, so a mouse outside the region does not keep
        // waiting input from the program.
        if ((mask & osMask) && inMouseRegion && !inMouseRegion(S().mouse)) {
            e = Make(osEvt, static_cast<URefCon>(mouseMovedMessage) << 24, S().mouse);
            return true;
        }
        const UInt32 now = TickCount();
        // A quit or termination request does not shorten the wait: the loops that see it end,
        // and one that does not must still not spin.
        if (now - start >= sleep || !b) break;
        // Waits in slices of at most 6 ticks, so the screen, the mouse region and the callbacks
        // are looked at again meanwhile. A sleep of 20 with no input is split into about 6, 6, 6
        // and 2.
        b->Wait(std::min<UInt32>(sleep - (now - start), 6));
    }
    e = Make(nullEvent, 0, S().mouse);
    return false;
}

Boolean WaitNextEvent(EventMask mask, EventRecord* theEvent, UInt32 sleep, RgnHandle mouseRgn)
{
    // An empty region counts as none; every point lies outside it, and each call would otherwise
    // answer at once with a mouse-moved event.
    if (!mouseRgn || EmptyRgn(mouseRgn)) return WaitNextEventIn(mask, theEvent, sleep, {});
    return WaitNextEventIn(mask, theEvent, sleep, [mouseRgn](Point p) { return PtInRgn(p, mouseRgn) != 0; });
}

void SetEventMask(EventMask mask) { S().systemMask = mask; }
EventMask GetEventMask() { return S().systemMask; }

Boolean GetNextEvent(EventMask mask, EventRecord* theEvent) { return WaitNextEventIn(mask, theEvent, 0, {}); }

Boolean EventAvail(EventMask mask, EventRecord* theEvent)
{
    events::Pump();
    EventRecord scratch;
    EventRecord& e = theEvent ? *theEvent : scratch;
    if (NextEvent(mask, e, false)) return true;
    e = Make(nullEvent, 0, S().mouse);
    return false;
}

OSErr PostEvent(EventKind eventNum, URefCon eventMsg)
{
    switch (eventNum) {
    case mouseDown:
    case mouseUp:
    case keyDown:
    case keyUp:
    case autoKey:
    case diskEvt:
    case osEvt:
        break;
    default:
        return -1;  // evtNotEnb
    }
    // Refused before Enqueue could drop it silently, so the caller gets an error and no click
    // count is added without its press.
    if (!Posted(eventNum)) return -1;
    Enqueue(Make(eventNum, eventMsg, S().mouse));
    if (eventNum == mouseDown) S().queuedClicks.push_back(1);
    return noErr;
}

// Removes events of whichMask up to the first one of stopMask; that event and all after it stay. A
// stopMask of 0 stops nowhere. Pumping first includes input the back end has ready, while input
// still in held is left alone.
void FlushEvents(EventMask whichMask, EventMask stopMask)
{
    events::Pump();
    auto& s = S();
    std::deque<EventRecord> kept;
    std::deque<SInt32> keptClicks;
    std::size_t down = 0;
    bool stopped = false;
    for (const auto& e : s.queue) {
        const bool isDown = e.what == mouseDown;
        SInt32 clicks = isDown && down < s.queuedClicks.size() ? s.queuedClicks[down] : 1;
        if (isDown) ++down;
        if (!stopped && Matches(stopMask, e.what)) stopped = true;
        if (!stopped && Matches(whichMask, e.what)) continue;
        kept.push_back(e);
        if (isDown) keptClicks.push_back(clicks);
    }
    s.queue.swap(kept);
    s.queuedClicks.swap(keptClicks);
}

Boolean Button()
{
    events::Pump(true);
    return S().button;
}

Boolean StillDown()
{
    events::Pump(true);
    if (!S().button) return false;
    EventRecord e;
    // A queued press or release means the original press is over, even if the button is down again
    // by now. The event is left in the queue, unlike in WaitMouseUp.
    return !FromQueue(mDownMask | mUpMask, e, false);
}

Boolean WaitMouseUp()
{
    events::Pump(true);
    EventRecord e;
    // Takes the release out of the queue, so the program does not see the mouse-up that ended its
    // tracking loop.
    if (FromQueue(mUpMask, e, true)) return false;
    return S().button;
}

void GetGlobalMouse(Point* globalMouse)
{
    if (globalMouse) *globalMouse = S().mouse;
}

void GetMouse(Point* mouseLoc)
{
    if (!mouseLoc) return;
    *mouseLoc = S().globalToLocal ? S().globalToLocal(S().mouse) : S().mouse;
}

void GetKeys(KeyMap theKeys)
{
    // Copied byte by byte into the UInt32 array, which keeps the layout independent of byte order;
    // IsKeyInMap reads it back as bytes for the same reason.
    std::memcpy(theKeys, S().keys, sizeof S().keys);
}

EventModifiers GetCurrentKeyModifiers()
{
    return CurrentModifiers();
}

bool IsKeyInMap(const KeyMap keys, UInt8 keyCode)
{
    const auto* bytes = reinterpret_cast<const UInt8*>(keys);
    return (bytes[(keyCode & 0x7F) >> 3] >> (keyCode & 7)) & 1;
}

UInt32 GetDblTime() { return kDoubleClickTicks; }
UInt32 GetCaretTime() { return 32; }
