/*
 * Wraps one scanner as a chain of states: opened, then enabled, each entered on demand and left in
 * reverse order. Open makes sure the manager is open first, SendMessage opens the source before
 * passing anything on, and Enable goes through SendMessage, so a caller may start with Enable
 * alone. While enabled, the source holds the command target, the manager is attached to the event
 * dispatcher and idle turns run; Disable undoes all three, and Close calls it before closing.
 */
#include "PowerPlantLibX/TWAIN/CTwainSource.h"

#include "PowerPlantLibX/TWAIN/CTwainManager.h"
#include "PowerPlantLibX/TWAIN/XTwain.h"
#include "platform/core/MacErrors.h"
#include "platform/framework/LEventDispatcher.h"
#include "platform/framework/LException.h"
#include "platform/framework/LView.h"
#include "platform/framework/UUtilities.h"
#include "platform/toolbox/Events.h"

namespace {
bool IsFailure(TW_UINT16 inResult) { return inResult == TWRC_FAILURE || inResult == TWRC_CHECKSTATUS; }
}  // namespace

// The identity is held by reference and handed to the manager's calls again and again, so it must
// outlive this object. The top commander becomes the super commander, which gets the target back
// later.
CTwainSource::CTwainSource(CTwainManager& inManager, TW_IDENTITY& inIdentity)
    : LCommander(LCommander::GetTopCommander()), mManager(inManager), mIdentity(inIdentity)
{
}

CTwainSource::~CTwainSource()
{
    // Close throws when the scanner refuses, and an exception leaving a destructor would end the
    // program.
    try {
        Close();
    } catch (...) {
        // The manager closes the rest.
    }
}

TW_UINT16 CTwainSource::SendMessage(TW_UINT32 inDG, TW_UINT16 inDAT, TW_UINT16 inMSG, TW_MEMREF inData)
{
    Open();
    return mManager.Entry(&mIdentity, inDG, inDAT, inMSG, inData);
}

void CTwainSource::Open()
{
    if (mOpened) return;
    mManager.Open();
    const TW_UINT16 result = mManager.Entry(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &mIdentity);
    // Here check-status counts as a failure too, unlike in Enable. The flag is set only after
    // success, so a failed open can be tried again.
    if (IsFailure(result)) throw XTwain(mManager.GetStatus());
    mOpened = true;
}

bool CTwainSource::Enable(bool inShowUI)
{
    if (mEnabled) return true;
    UDesktop::Deactivate();
    try {
        // Taking the target before the menus are updated makes FindCommandStatus answer for the
        // commands, so they are dimmed before the scanner's interface appears.
        SwitchTarget(this);
        SetUpdateCommandStatus(true);
        if (LEventDispatcher* dispatcher = LEventDispatcher::GetCurrentEventDispatcher()) dispatcher->UpdateMenus();
        EventRecord idle;
        LPeriodical::DevoteTimeToIdlers(idle);
        LView::OutOfFocus(nullptr);
        mUI.ShowUI = inShowUI ? 1 : 0;
        mUI.ModalUI = 0;
        mUI.hParent = nullptr;
        // The block is a member because the source may write its own ModalUI into it, which
        // IsModal reads later.
        const TW_UINT16 result = SendMessage(DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &mUI);
        // Check-status means the source shows its interface its own way: it is enabled.
        if (result == TWRC_FAILURE) throw XTwain(mManager.GetStatus());
        // A cancel leaves the source open but not enabled. The target and the desktop are put back
        // here because nothing is thrown and the handler below does not run.
        if (result == TWRC_CANCEL) {
            if (IsOnDuty() && GetSuperCommander()) SwitchTarget(GetSuperCommander());
            UDesktop::Activate();
            return false;
        }
        if (result != TWRC_SUCCESS && result != TWRC_CHECKSTATUS) Throw_(memFullErr);
    } catch (...) {
        if (IsOnDuty() && GetSuperCommander()) SwitchTarget(GetSuperCommander());
        UDesktop::Activate();
        throw;
    }
    // Set only now: AllowDontBeTarget refuses to give up the target while this is true, so the
    // paths above could not have handed it back.
    mEnabled = true;
    if (LEventDispatcher* dispatcher = LEventDispatcher::GetCurrentEventDispatcher())
        dispatcher->AddAttachment(&mManager, nullptr, false);
    StartIdling();
    return true;
}

void CTwainSource::Disable()
{
    if (!mEnabled) return;
    TW_USERINTERFACE ui = mUI;
    ui.ShowUI = 0;
    // Goes straight to the manager, since SendMessage would open a closed source. The answer is
    // not looked at, and the steps below run whatever it was.
    mManager.Entry(&mIdentity, DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui);
    // Must be cleared before the target is switched, or AllowDontBeTarget would refuse the switch.
    mEnabled = false;
    if (IsOnDuty() && GetSuperCommander()) SwitchTarget(GetSuperCommander());
    UDesktop::Activate();
    if (LAttachable* host = mManager.GetOwnerHost()) host->RemoveAttachment(&mManager);
    StopIdling();
}

void CTwainSource::Close()
{
    if (!mOpened) return;
    Disable();
    const TW_UINT16 result = mManager.Entry(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &mIdentity);
    // On failure the source still counts as open, though it is already disabled.
    if (IsFailure(result)) throw XTwain(mManager.GetStatus());
    mOpened = false;
}

void CTwainSource::FindCommandStatus(CommandT, Boolean& outEnabled, Boolean& outUsesMark, UInt16&, Str255)
{
    outEnabled = false;
    outUsesMark = false;
}

// While it is enabled the scanner keeps the target; once disabled it gives it back.
Boolean CTwainSource::AllowDontBeTarget(LCommander*) { return !mEnabled; }

// Passes a null event on each idle turn, so the manager's event handling also runs when nothing
// happens.
void CTwainSource::SpendTime(const EventRecord&)
{
    EventRecord idle;
    idle.what = nullEvent;
    mManager.DoEvent(&idle);
}
