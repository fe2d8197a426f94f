/*
 * Ties itself to the default attachable, listens to it if it is a control and turns its value
 * message into a posted command.
 */
#include "widgets/CPostCommandAttachment.h"

#include "PowerPlantLibX/Utilities/UCommandUtils.h"
#include "platform/framework/LControl.h"
#include "platform/framework/LStream.h"

CPostCommandAttachment::CPostCommandAttachment(LStream* inStream) : LAttachment(inStream)
{
    *inStream >> mCommand >> mPostOnAnyValue;
    SetOwnerHost(LAttachable::GetDefaultAttachable());
    if (auto* control = dynamic_cast<LControl*>(GetOwnerHost())) {
        // A message the control already has is kept, so its other listeners still get it.
        if (control->GetValueMessage() == msg_Nothing) control->SetValueMessage(kClickedMessage);
        control->AddListener(this);
    }
}

void CPostCommandAttachment::ListenToMessage(MessageT inMessage, void*)
{
    auto* control = dynamic_cast<LControl*>(GetOwnerHost());
    if (mCommand == 0 || control == nullptr || inMessage != control->GetValueMessage()) return;
    // A checkbox switched off has value 0 and posts nothing unless mPostOnAnyValue is set.
    if (!mPostOnAnyValue && control->GetValue() == 0) return;
    PostCommand(mCommand, nullptr, false);
}
