/*
 * Undoes and redoes with the same step, Toggle: an object that has a superview is taken out, and
 * one without is put back at its recorded place and selected. The action listens to the object, so
 * when the object dies elsewhere the pointer is cleared and the destructor leaves it alone.
 */
#include "crop/CDOAddDelAction.h"

#include <algorithm>

#include "crop/CDrawObject.h"
#include "crop/CDrawSiteView.h"
#include "crop/XCDOAddDelAction.h"

CDOAddDelAction::CDOAddDelAction(CDrawObject& inObject, ConstStr255Param inName)
    : CDOActionBase(inName, &inObject), mObject(&inObject)
{
    inObject.AddListener(this);
    if (LView* super = inObject.GetSuperView()) {
        const auto& subs = super->GetSubPanes();
        // A one-based place: the third sub-pane is found at distance 2 and stored as 3.
        mIndex = static_cast<SInt32>(std::find(subs.begin(), subs.end(), &inObject) - subs.begin()) + 1;
    }
}

CDOAddDelAction::~CDOAddDelAction()
{
    if (mObject == nullptr) return;
    mObject->RemoveListener(this);
    // Done, an addition leaves the object on the site; undone, it is the action's.
    const Boolean actionOwns = mDelete ? IsDone() : !IsDone();
    if (actionOwns && mOwnsObject && mObject->GetSuperView() == nullptr) delete mObject;
}

void CDOAddDelAction::ListenToMessage(MessageT inMessage, void* ioParam)
{
    if (inMessage == msg_BroadcasterDied && ioParam == static_cast<LBroadcaster*>(mObject)) {
        mObject = nullptr;
        mOwnsObject = false;
    }
}

void CDOAddDelAction::Toggle()
{
    if (mObject == nullptr) throw XCDOAddDelAction();
    if (mObject->GetSuperView()) {
        // Refresh comes first, while the object still has a view in which its area can be redrawn.
        mObject->Refresh();
        mObject->PutInside(nullptr);
        mObject->Dormant();
    } else if (mSite) {
        mSite->AddObject(*mObject);
        const auto& subs = mSite->GetSubPanes();
        const SInt32 now = static_cast<SInt32>(std::find(subs.begin(), subs.end(), mObject) - subs.begin()) + 1;
        // The site may hold fewer objects by now: a recorded 5 among 3 sub-panes becomes 3.
        const SInt32 to = std::clamp<SInt32>(mIndex, 1, static_cast<SInt32>(subs.size()));
        if (now != to) mSite->MoveSubPane(now, to);
        mObject->SetSelect(true);
    }
}

void CDOAddDelAction::RedoSelf() { Toggle(); }
void CDOAddDelAction::UndoSelf() { Toggle(); }
