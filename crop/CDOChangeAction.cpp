/*
 * Clones the object before the change and again when posted; undo and redo copy one of the clones
 * back into it. Construct the action before changing the object and post it afterwards, as only a
 * msg_DOModified heard in between counts as a change.
 */
#include "crop/CDOChangeAction.h"

#include "crop/CDrawObject.h"

CDOChangeAction::CDOChangeAction(CDrawObject& inObject, ConstStr255Param inName)
    : CDOActionBase(inName, &inObject), mBefore(inObject.MakeClone()), mObject(inObject)
{
    mBefore->Dormant();
    inObject.AddListener(this);
}

CDOChangeAction::~CDOChangeAction() = default;

void CDOChangeAction::ListenToMessage(MessageT inMessage, void* ioParam)
{
    if (inMessage == msg_DOModified && ioParam == &mObject) {
        mChanged = true;
        // One report is enough, so listening ends here.
        mObject.RemoveListener(this);
    } else if (inMessage == msg_BroadcasterDied) {
        StopListening();
    }
}

void CDOChangeAction::Post()
{
    if (!mChanged) {
        delete this;
        return;
    }
    if (IsListening()) mObject.RemoveListener(this);
    mAfter.reset(mObject.MakeClone());
    mAfter->Dormant();
    CDOActionBase::Post();
}

void CDOChangeAction::UndoSelf()
{
    // Assigning into the same object keeps the references that other actions hold to it valid.
    mObject.Assign(*mBefore, true);
    mObject.SetSelect(true);
}

void CDOChangeAction::RedoSelf()
{
    if (!mAfter) return;
    mObject.Assign(*mAfter, true);
    mObject.SetSelect(true);
}
