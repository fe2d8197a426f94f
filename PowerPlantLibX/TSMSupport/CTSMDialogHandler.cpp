/*
 * Runs a modal dialog one event at a time: a turn clears the message, waits for an event,
 * dispatches it or idles, and answers whatever ListenToMessage stored meanwhile. A caller loops on
 * DoDialog until the answer suits it.
 */
#include "PowerPlantLibX/TSMSupport/CTSMDialogHandler.h"

#include "platform/core/Ticks.h"
#include "platform/framework/LPeriodical.h"
#include "platform/qd/QuickDraw.h"
#include "platform/toolbox/Events.h"

CTSMDialogHandler::CTSMDialogHandler(ResIDT inDialogID, LCommander* inSuperCommander)
    : StDialogHandler(inDialogID, inSuperCommander)
{
}

MessageT CTSMDialogHandler::DoDialog()
{
    if (IsOnDuty()) {
        EventRecord mouse{};
        GetGlobalMouse(&mouse.where);
        mouse.modifiers = GetCurrentKeyModifiers();
        mouse.when = TickCount();
        AdjustCursor(mouse);
        if (GetUpdateCommandStatus()) UpdateMenus();
    }
    // Cleared before the event is handled, so the answer belongs to this turn alone and the later
    // menu update runs only if this turn asked for it.
    SetUpdateCommandStatus(false);
    mMessage = msg_Nothing;

    EventRecord event;
    RgnHandle mouseRgn = mMouseRgn;
    // Without a mouse region the test accepts any position.
    const Boolean got = WaitNextEventIn(everyEvent, &event, mSleepTime, [mouseRgn](Point where) {
        return mouseRgn == nullptr || PtInRgn(where, mouseRgn);
    });
    if (ExecuteAttachments(msg_Event, &event)) {
        if (got) DispatchEvent(event);
        else UseIdleTime(event);
    }
    LPeriodical::DevoteTimeToRepeaters(event);
    if (IsOnDuty() && GetUpdateCommandStatus()) UpdateMenus();
    // The system asks the program to end: the dialog is left as cancelled.
    if (mMessage == msg_Nothing && events::TerminationRequested()) mMessage = msg_Cancel;
    return mMessage;
}

void CTSMDialogHandler::ListenToMessage(MessageT inMessage, void*)
{
    // A plain control click is dropped, so it cannot overwrite a message stored earlier in the
    // turn.
    if (inMessage != msg_ControlClicked) mMessage = inMessage;
}

void CTSMDialogHandler::AdjustCursor(const EventRecord& inMacEvent)
{
    EventRecord copy = inMacEvent;
    if (ExecuteAttachments(msg_AdjustCursor, &copy)) LEventDispatcher::AdjustCursor(inMacEvent);
}
