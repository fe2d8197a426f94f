/*
 * Runs a dialog one event at a time and keeps what its controls report. The constructor builds the
 * window under this handler and listens to its broadcasters; each DoDialog turn then clears
 * mMessage, processes an event and returns what ListenToMessage stored meanwhile. Since the window
 * can delete itself, mDialog is used only after it is found among the sub commanders.
 */
#include "platform/framework/StDialogHandler.h"

#include <algorithm>

#include "platform/core/SysBeep.h"
#include "platform/framework/LPeriodical.h"
#include "platform/framework/LUndoer.h"
#include "platform/framework/LWindow.h"
#include "platform/framework/UReanimator.h"
#include "platform/qd/QuickDraw.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/Windows.h"

StDialogHandler::StDialogHandler(ResIDT inDialogResID, LCommander* inSuper) : LCommander(inSuper)
{
    mDialog = LWindow::CreateWindow(inDialogResID, this);
    UReanimator::LinkListenerToBroadcasters(this, mDialog);
}

StDialogHandler::~StDialogHandler()
{
    // The window may have closed itself already (its close box); it is gone from our sub
    // commanders then.
    const auto& subs = GetSubCommanders();
    // LCommander is the second base of LWindow, so the cast gives the address the list holds. Only
    // the address is compared, which works even after the window has gone.
    if (std::find(subs.begin(), subs.end(), static_cast<LCommander*>(mDialog)) != subs.end()) delete mDialog;
    mDialog = nullptr;
}

LWindow* StDialogHandler::GetDialog() const
{
    const auto& subs = GetSubCommanders();
    return std::find(subs.begin(), subs.end(), static_cast<LCommander*>(mDialog)) != subs.end() ? mDialog : nullptr;
}

void StDialogHandler::SetMouseRgn(RgnHandle inRgn)
{
    // The region is made on first use and filled by copying, so the caller keeps its own.
    if (mMouseRgn == nullptr) mMouseRgn = NewRgn();
    if (inRgn) CopyRgn(inRgn, mMouseRgn);
    else SetEmptyRgn(mMouseRgn);
}

MessageT StDialogHandler::DoDialog()
{
    // Cleared each turn so an old answer is not returned again. If several messages arrive in one
    // turn, the last one wins.
    mMessage = msg_Nothing;
    ProcessOneEvent(mSleepTime);
    // The system asks the program to end: the dialog is left as cancelled.
    if (mMessage == msg_Nothing && events::TerminationRequested()) mMessage = msg_Cancel;
    return mMessage;
}

void StDialogHandler::ListenToMessage(MessageT inMessage, void*)
{
    // A control going away also broadcasts, and that must not pass for the user's answer.
    if (inMessage != msg_BroadcasterDied) mMessage = inMessage;
}

Boolean StDialogHandler::ClickBlockedByModal(WindowPtr inWindow)
{
    LWindow* dialog = GetDialog();
    // Once the window has closed itself, no click is blocked.
    if (dialog && inWindow != dialog->GetMacWindow()) {
        SysBeep(1);
        return true;
    }
    return false;
}

Boolean StDialogHandler::ObeyCommand(CommandT inCommand, void* ioParam)
{
    // While the dialog runs only its own commands and the editing commands are taken.
    if ((inCommand >= cmd_Undo && inCommand <= cmd_SelectAll) || inCommand == LUndoer::cmd_Redo)
        return LCommander::ObeyCommand(inCommand, ioParam);
    // Refused here and not passed to the super commander, so commands behind the dialog stay out
    // of reach.
    return false;
}

void StDialogHandler::FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                        Str255 outName)
{
    // A query that gets this far is answered as disabled and goes no further up.
    outEnabled = false;
    outUsesMark = false;
    (void)outMark;
    (void)outName;
    (void)inCommand;
}
