/*
 * Reads the change message and key script from its resource, and broadcasts on user edits and on
 * losing the target; a message of 0 is not sent.
 */
#include "PowerPlantLibX/Panes/CEditField.h"

#include "platform/framework/LStream.h"

CEditField::CEditField(LStream* inStream) : TInlineField<LEditField>(inStream)
{
    Boolean useWindow = false;
    *inStream >> mChangeMessage >> mKeyScript >> useWindow;
    InitEditField();
    mTSMTEDoc.SetUseWindow(useWindow);
}

void CEditField::InitEditField()
{
    InitInlineInput(false);
}

void CEditField::DontBeTarget()
{
    TInlineField<LEditField>::DontBeTarget();
    if (mLeaveMessage != 0) BroadcastMessage(mLeaveMessage, this);
}

void CEditField::UserChangedText()
{
    // An edit can change which menu commands apply.
    LCommander::SetUpdateCommandStatus(true);
    if (mChangeMessage != 0) BroadcastMessage(mChangeMessage, this);
}
