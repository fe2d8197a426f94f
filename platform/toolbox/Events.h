#pragma once
// The Event Manager: one queue of input events fed by the back end, and WaitNextEvent with the
// events the other managers make (activate, update, high-level, mouse-moved, null).

#include <functional>

#include "platform/core/MacTypes.h"
#include "platform/qd/QDTypes.h"
#include "platform/toolbox/Backend.h"

using EventKind = UInt16;
using EventMask = UInt16;
using EventModifiers = UInt16;

enum : EventKind {
    nullEvent = 0,
    mouseDown = 1,
    mouseUp = 2,
    keyDown = 3,
    keyUp = 4,
    autoKey = 5,
    updateEvt = 6,
    diskEvt = 7,
    activateEvt = 8,
    osEvt = 15,
    kHighLevelEvent = 23,
};

enum : EventMask {
    mDownMask = 1 << mouseDown,
    mUpMask = 1 << mouseUp,
    keyDownMask = 1 << keyDown,
    keyUpMask = 1 << keyUp,
    autoKeyMask = 1 << autoKey,
    updateMask = 1 << updateEvt,
    diskMask = 1 << diskEvt,
    activMask = 1 << activateEvt,
    highLevelEventMask = 0x0400,
    osMask = static_cast<EventMask>(1u << osEvt),
    everyEvent = 0xFFFF,
};

enum : EventModifiers {
    activeFlag = 0x0001,
    btnState = 0x0080,  // set while the button is up
    cmdKey = 0x0100,
    shiftKey = 0x0200,
    alphaLock = 0x0400,
    optionKey = 0x0800,
    controlKey = 0x1000,
};

// osEvt messages: the high byte says which.
enum : UInt32 {
    osEvtMessageMask = 0xFF000000,
    mouseMovedMessage = 0x00FA,
    suspendResumeMessage = 0x0001,
    resumeFlag = 1,
    convertClipboardFlag = 2,
};

enum : UInt32 { charCodeMask = 0x000000FF, keyCodeMask = 0x0000FF00 };

struct EventRecord {
    EventKind what = nullEvent;
    // Pointer-sized: update and activate events carry the window here.
    URefCon message = 0;
    UInt32 when = 0;
    Point where{};  // global
    EventModifiers modifiers = 0;
};

// Mac virtual key codes the system tests directly.
enum : UInt8 {
    kVK_Return = 0x24,
    kVK_Tab = 0x30,
    kVK_Space = 0x31,
    kVK_Delete = 0x33,
    kVK_Escape = 0x35,
    kVK_Command = 0x37,
    kVK_Shift = 0x38,
    kVK_CapsLock = 0x39,
    kVK_Option = 0x3A,
    kVK_Control = 0x3B,
    kVK_ANSI_KeypadClear = 0x47,
    kVK_ANSI_KeypadEnter = 0x4C,
    kVK_Home = 0x73,
    kVK_PageUp = 0x74,
    kVK_ForwardDelete = 0x75,
    kVK_End = 0x77,
    kVK_PageDown = 0x79,
    kVK_LeftArrow = 0x7B,
    kVK_RightArrow = 0x7C,
    kVK_DownArrow = 0x7D,
    kVK_UpArrow = 0x7E,
    kVK_Help = 0x72,
};

// Character codes of the control keys.
enum : UInt8 {
    kHomeCharCode = 0x01,
    kEnterCharCode = 0x03,
    kEndCharCode = 0x04,
    kHelpCharCode = 0x05,
    kBackspaceCharCode = 0x08,
    kTabCharCode = 0x09,
    kPageUpCharCode = 0x0B,
    kPageDownCharCode = 0x0C,
    kReturnCharCode = 0x0D,
    kFunctionKeyCharCode = 0x10,
    kEscapeCharCode = 0x1B,
    kLeftArrowCharCode = 0x1C,
    kRightArrowCharCode = 0x1D,
    kUpArrowCharCode = 0x1E,
    kDownArrowCharCode = 0x1F,
    kSpaceCharCode = 0x20,
    kDeleteCharCode = 0x7F,
};

// One bit per virtual key code: bit (code & 7) of byte (code >> 3).
using KeyMap = UInt32[4];

// The next event of the mask, waiting up to `sleep` ticks; a mouse outside `mouseRgn` (global;
// null for none) makes a mouse-moved event. Answers false with a null event when none came.
Boolean WaitNextEvent(EventMask mask, EventRecord* theEvent, UInt32 sleep, RgnHandle mouseRgn);
// Which input events are posted at all; by default every kind but key-up, as on the original.
void SetEventMask(EventMask mask);
EventMask GetEventMask();
// The same with the mouse region as a test of a global point.
Boolean WaitNextEventIn(EventMask mask, EventRecord* theEvent, UInt32 sleep,
                        const std::function<bool(Point)>& inMouseRegion);
Boolean GetNextEvent(EventMask mask, EventRecord* theEvent);
Boolean EventAvail(EventMask mask, EventRecord* theEvent);
OSErr PostEvent(EventKind eventNum, URefCon eventMsg);
void FlushEvents(EventMask whichMask, EventMask stopMask);

// Button, StillDown and WaitMouseUp take in the back end's input (paced, so polling loops do not
// spin); the mouse, key and modifier reads below answer the state as last taken in.
Boolean Button();
Boolean StillDown();
Boolean WaitMouseUp();
void GetMouse(Point* mouseLoc);  // in the current port's local coordinates
void GetGlobalMouse(Point* globalMouse);
void GetKeys(KeyMap theKeys);
EventModifiers GetCurrentKeyModifiers();
UInt32 GetDblTime();
UInt32 GetCaretTime();
// Answers whether a key is held in a key map from GetKeys.
bool IsKeyInMap(const KeyMap keys, UInt8 keyCode);

namespace events {

// Clicks that belong together: 1 for a single click, 2 for a double click and so on, for the
// last mouse-down taken from the queue.
SInt32 ClickCount();

// Reads what the back end has ready into the queue and the mouse and key state, presenting the
// screen first. Tracking loops call it through Button/StillDown; `pace` waits a tick when no
// input came, so polling loops do not spin.
void Pump(bool pace = false);

// Text and wheel input go to these first; when a hook answers false (or there is none), text
// becomes key-down events of its Shift-JIS bytes and the wheel is dropped.
using RawHook = std::function<bool(const toolbox::RawEvent&)>;
void SetTextInputHook(RawHook hook);
void SetWheelHook(RawHook hook);
RawHook WheelHook();
// Key-downs and key-ups go to this first; a hook that answers true swallows the key (the input
// method owns some keys while it composes).
void SetKeyHook(RawHook hook);
// Takes one raw event as if the back end had delivered it (a scripted input method).
void TakeRaw(const toolbox::RawEvent& raw);

// Called at the top of every WaitNextEvent and tracking poll to bring the screen up to date.
void SetPresenter(std::function<void()> presenter);

// Input events waiting in the queue (mouse and keys) or held back behind it, not yet taken by
// the program.
SInt32 PendingInputCount();
// The program has taken all its input and has no activation, update or Apple event waiting:
// what it shows is what the input so far has made of it.
bool Settled();
// Takes the oldest queued event of the mask that `which` accepts, leaving the others in their
// order (a modal loop that must not take the input meant for after it); nothing is read from
// the back end.
bool TakeQueued(EventMask mask, const std::function<bool(const EventRecord&)>& which, EventRecord* outEvent);

// The window system asked to quit (its window was closed). A Quit Application event is sent to
// the program as well, so its usual quit path runs; toolbox modal loops see the request and end.
// Another close sends no second event until the request is cleared (by the program's quit
// handler), so a close given while the quit question is open adds nothing.
bool QuitRequested();
void ClearQuitRequest();

// Whether the program is in the background (it lost the keyboard focus and has not regained it).
bool InBackground();

// The system asks the program to end (SIGTERM, SIGINT, SIGHUP): no question is asked. Modal
// loops end as cancelled and the program's main loop ends the run. A second signal of the same
// kind ends the process at once, in case the first cannot be carried out.
void InstallTerminationSignals();
bool TerminationRequested();
// As a signal would (for tests and for programs that end on their own terms).
void RequestTermination();

// Returns the Event Manager to its start state (queue, mouse, keys), for tests.
void Reset();

}  // namespace events
