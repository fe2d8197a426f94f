/*
 * Runs one turn of an event loop at a time: an event is fetched, shown to the attachments, sorted
 * by its kind and passed to a window, the menu bar or a commander. Commands from the mouse and
 * from the keyboard both bring the menus up to date first, then go to the current target or,
 * failing that, to the top commander. Dispatchers form a stack through one static pointer, each
 * remembering the one that was current before it, so they must be destroyed in the reverse order
 * of their construction.
 */
#include "platform/framework/LEventDispatcher.h"

#include "platform/core/SysBeep.h"
#include "platform/framework/LCommander.h"
#include "platform/framework/LMenuBar.h"
#include "platform/framework/LPeriodical.h"
#include "platform/framework/LWindow.h"
#include "platform/framework/UCursor.h"
#include "platform/qd/QuickDraw.h"
#include "platform/toolbox/AppleEvents.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/Windows.h"

LEventDispatcher* LEventDispatcher::sCurrentDispatcher = nullptr;

LEventDispatcher::LEventDispatcher() : mSavedDispatcher(sCurrentDispatcher)
{
    sCurrentDispatcher = this;
}

LEventDispatcher::~LEventDispatcher()
{
    // Only the newest dispatcher hands the role back; one that isn't current leaves the pointer
    // alone.
    if (sCurrentDispatcher == this) sCurrentDispatcher = mSavedDispatcher;
    if (mMouseRgn) DisposeRgn(mMouseRgn);
}

void LEventDispatcher::ProcessOneEvent(UInt32 inSleepTicks)
{
    // Done before the wait, so a change asked for during the last turn shows before the loop may
    // sleep.
    if (LCommander::GetUpdateCommandStatus()) UpdateMenus();
    EventRecord event;
    // The test below captures a copy of the handle. It answers whether the mouse is still inside
    // the region, and with no region it is true everywhere.
    RgnHandle mouseRgn = mMouseRgn;
    const Boolean got = WaitNextEventIn(everyEvent, &event, inSleepTicks, [mouseRgn](Point where) {
        return mouseRgn == nullptr || PtInRgn(where, mouseRgn);
    });
    // When an attachment answers false, both the dispatch and the idle work are skipped, but the
    // repeaters below still get their time.
    if (ExecuteAttachments(msg_Event, &event)) {
        if (got) {
            DispatchEvent(event);
        } else {
            AdjustCursor(event);
            UseIdleTime(event);
        }
    }
    LPeriodical::DevoteTimeToRepeaters(event);
}

void LEventDispatcher::DispatchEvent(const EventRecord& inMacEvent)
{
    switch (inMacEvent.what) {
    case mouseDown: EventMouseDown(inMacEvent); break;
    case mouseUp: EventMouseUp(inMacEvent); break;
    case keyDown: EventKeyDown(inMacEvent); break;
    case autoKey: EventAutoKey(inMacEvent); break;
    case keyUp: EventKeyUp(inMacEvent); break;
    case updateEvt: EventUpdate(inMacEvent); break;
    case activateEvt: EventActivate(inMacEvent); break;
    case osEvt: EventOS(inMacEvent); break;
    case kHighLevelEvent: EventHighLevel(inMacEvent); break;
    // An event of any other kind counts as idle time for the idlers.
    default: UseIdleTime(inMacEvent); break;
    }
}

void LEventDispatcher::UseIdleTime(const EventRecord& inMacEvent)
{
    LPeriodical::DevoteTimeToIdlers(inMacEvent);
}

void LEventDispatcher::AdjustCursor(const EventRecord& inMacEvent)
{
    WindowPtr window = nullptr;
    const WindowPartCode part = FindWindow(inMacEvent.where, &window);
    LWindow* frameworkWindow = LWindow::FetchWindowObject(window);
    // Only the content of an active framework window chooses its own cursor; title bars, inactive
    // windows and the desktop get the arrow.
    if (part == inContent && frameworkWindow && frameworkWindow->IsActive()) {
        frameworkWindow->AdjustCursor(inMacEvent.where, inMacEvent);
    } else {
        UCursor::SetArrow();
    }
}

void LEventDispatcher::UpdateMenus()
{
    // Cleared before the update, so that a request made while the menus are being updated stays
    // set for the next turn.
    LCommander::SetUpdateCommandStatus(false);
    if (LMenuBar* menuBar = LMenuBar::GetCurrentMenuBar()) menuBar->UpdateMenuStatus(LCommander::GetTarget());
}

Boolean LEventDispatcher::ClickBlockedByModal(WindowPtr inWindow)
{
    WindowPtr front = FrontNonFloatingWindow();
    // A click in the modal window itself passes; a click in another window is answered with a beep
    // and dropped.
    if (front && front != inWindow && IsWindowModal(front)) {
        SysBeep(1);
        return true;
    }
    return false;
}

void LEventDispatcher::EventMouseDown(const EventRecord& inMacEvent)
{
    WindowPtr window = nullptr;
    const WindowPartCode part = FindWindow(inMacEvent.where, &window);
    // Tested before the modal check, so the menu bar can still be clicked while a modal window is
    // in front.
    if (part == inMenuBar) {
        ClickMenuBar(inMacEvent);
        return;
    }
    if (window == nullptr) return;
    if (ClickBlockedByModal(window)) return;
    if (LWindow* frameworkWindow = LWindow::FetchWindowObject(window)) frameworkWindow->HandleClick(inMacEvent, part);
}

void LEventDispatcher::EventMouseUp(const EventRecord&) {}

Boolean LEventDispatcher::HandleMenuKey(const EventRecord& inMacEvent)
{
    LMenuBar* menuBar = LMenuBar::GetCurrentMenuBar();
    if (menuBar == nullptr) return false;
    // A shortcut acts on the commands as they are now, as a menu opened by the mouse does: the
    // selection or the text may have changed since the menus were last brought up to date.
    UpdateMenus();
    // The shortcut lights its menu's title; it goes dark once the command has been handled, as
    // after a choice with the mouse, and also when the command fails.
    struct StUnhilite {
        // As a destructor it runs on the early returns below as well, and when ProcessCommand
        // throws.
        ~StUnhilite() { HiliteMenu(0); }
    } unhilite;
    const CommandT command = menuBar->FindKeyCommand(inMacEvent);
    // Answering false lets EventKeyDown treat the key as an ordinary key press.
    if (command == cmd_Nothing) return false;
    LCommander* target = LCommander::GetTarget();
    if (target == nullptr) target = LCommander::GetTopCommander();
    if (target == nullptr) return false;
    Boolean enabled = false, usesMark = false;
    UInt16 mark = 0;
    Str255 name{};
    target->ProcessCommandStatus(command, enabled, usesMark, mark, name);
    // A disabled command isn't run, yet the answer is still true: the shortcut was recognized and
    // mustn't reach the target as typing.
    if (enabled) target->ProcessCommand(command, nullptr);
    return true;
}

void LEventDispatcher::EventKeyDown(const EventRecord& inMacEvent)
{
    if ((inMacEvent.modifiers & cmdKey) && HandleMenuKey(inMacEvent)) return;
    LCommander* target = LCommander::GetTarget();
    if (target == nullptr) target = LCommander::GetTopCommander();
    if (target) target->ProcessKeyPress(inMacEvent);
}

void LEventDispatcher::EventAutoKey(const EventRecord& inMacEvent)
{
    // A held command key combination does nothing more after its first keyDown: the command isn't
    // repeated and the key isn't typed.
    if (inMacEvent.modifiers & cmdKey) return;
    LCommander* target = LCommander::GetTarget();
    if (target == nullptr) target = LCommander::GetTopCommander();
    if (target) target->ProcessKeyPress(inMacEvent);
}

void LEventDispatcher::EventKeyUp(const EventRecord&) {}

void LEventDispatcher::EventUpdate(const EventRecord& inMacEvent)
{
    auto* window = reinterpret_cast<WindowPtr>(inMacEvent.message);
    if (LWindow* frameworkWindow = LWindow::FetchWindowObject(window)) {
        frameworkWindow->HandleUpdate();
    } else if (window && IsValidWindowPtr(window)) {
        // A window without a framework object has nothing to draw here, but the empty pair still
        // clears its update region. Otherwise the Window Manager would keep reporting the same
        // update.
        BeginUpdate(window);
        EndUpdate(window);
    }
}

void LEventDispatcher::EventActivate(const EventRecord& inMacEvent)
{
    LWindow* window = LWindow::FetchWindowObject(reinterpret_cast<WindowPtr>(inMacEvent.message));
    if (window == nullptr) return;
    // One event kind serves both changes; the flag is set for activation and clear for
    // deactivation.
    if (inMacEvent.modifiers & activeFlag) window->Activate();
    else window->Deactivate();
}

void LEventDispatcher::EventOS(const EventRecord& inMacEvent)
{
    // The kind is in the top byte of the 32-bit message: 0xFA000000 gives 0xFA. The mask drops
    // anything above those eight bits.
    const UInt32 kind = static_cast<UInt32>(inMacEvent.message >> 24) & 0xFF;
    if (kind == mouseMovedMessage) {
        AdjustCursor(inMacEvent);
    } else if (kind == suspendResumeMessage) {
        if (inMacEvent.message & resumeFlag) EventResume(inMacEvent);
        else EventSuspend(inMacEvent);
    }
}

void LEventDispatcher::EventSuspend(const EventRecord&)
{
    // Switching applications sends no activate event for the front window, so it is deactivated
    // here and activated again in EventResume.
    if (LWindow* front = LWindow::FetchWindowObject(FrontNonFloatingWindow())) front->Deactivate();
}

void LEventDispatcher::EventResume(const EventRecord&)
{
    if (LWindow* front = LWindow::FetchWindowObject(FrontNonFloatingWindow())) front->Activate();
}

void LEventDispatcher::EventHighLevel(const EventRecord& inMacEvent)
{
    AEProcessAppleEvent(&inMacEvent);
}

void LEventDispatcher::ClickMenuBar(const EventRecord& inMacEvent)
{
    LMenuBar* menuBar = LMenuBar::GetCurrentMenuBar();
    if (menuBar == nullptr) return;
    UpdateMenus();
    const CommandT command = menuBar->MenuCommandSelection(inMacEvent);
    if (command == cmd_Nothing) return;
    LCommander* target = LCommander::GetTarget();
    if (target == nullptr) target = LCommander::GetTopCommander();
    // Unlike a shortcut, a choice made with the mouse isn't checked again with
    // ProcessCommandStatus; it relies on the menus updated just above.
    if (target) target->ProcessCommand(command, nullptr);
}
