/*
 * Turns off the radio that was on when another one reports going on. A radio turned on by a click
 * or through SetCurrentRadioID comes back as msg_ControlClicked to ListenToMessage, which records
 * it and switches the former one off.
 */
#include "platform/framework/LRadioGroupView.h"

#include "platform/framework/LControl.h"
#include "platform/framework/LStream.h"

LRadioGroupView::LRadioGroupView(LStream* inStream) : LView(inStream) { *inStream >> mInitialRadioID; }

LRadioGroupView::LRadioGroupView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo)
    : LView(inPaneInfo, inViewInfo)
{
}

void LRadioGroupView::FinishCreateSelf()
{
    for (LPane* sub : mSubPanes)
        if (auto* control = dynamic_cast<LControl*>(sub)) AddRadio(control);
    if (mInitialRadioID != 0) SetCurrentRadioID(mInitialRadioID);
}

void LRadioGroupView::AddRadio(LControl* inRadio)
{
    if (inRadio == nullptr) return;
    inRadio->AddListener(this);
    if (inRadio->GetValue() != 0) {
        // If two controls are already on when added, the later one wins.
        if (mCurrentRadio && mCurrentRadio != inRadio) mCurrentRadio->SetValue(0);
        mCurrentRadio = inRadio;
    }
}

PaneIDT LRadioGroupView::GetCurrentRadioID() const { return mCurrentRadio ? mCurrentRadio->GetPaneID() : 0; }

void LRadioGroupView::SetCurrentRadioID(PaneIDT inRadioID)
{
    if (auto* radio = dynamic_cast<LControl*>(FindPaneByID(inRadioID))) radio->SetValue(1);
}

void LRadioGroupView::RemoveSubPane(LPane* inSub)
{
    if (inSub == mCurrentRadio) mCurrentRadio = nullptr;
    LView::RemoveSubPane(inSub);
}

void LRadioGroupView::ListenToMessage(MessageT inMessage, void* ioParam)
{
    if (inMessage == msg_BroadcasterDied) {
        // Only addresses are compared here; the dying object is not used as a control.
        if (static_cast<LBroadcaster*>(static_cast<LControl*>(mCurrentRadio)) == ioParam) mCurrentRadio = nullptr;
        return;
    }
    if (inMessage != msg_ControlClicked) return;
    auto* radio = static_cast<LControl*>(ioParam);
    if (radio == nullptr || radio == mCurrentRadio || radio->GetValue() == 0) return;
    LControl* old = mCurrentRadio;
    // The new radio is recorded first, so messages sent while the old one goes off find the group
    // up to date.
    mCurrentRadio = radio;
    if (old) old->SetValue(0);
}
