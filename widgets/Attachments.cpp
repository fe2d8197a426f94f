/*
 * Two attachments, bound in their constructors to one message each: one lets its host act on tab
 * selection unless the owner is an enabled LPane, the other sets the white background pattern when
 * the host draws or prints.
 */
#include "platform/framework/LPane.h"
#include "platform/framework/LStream.h"
#include "platform/qd/QuickDraw.h"
#include "widgets/CTabSelectAttachment.h"
#include "widgets/CWhiteBackPatAttachment.h"

CTabSelectAttachment::CTabSelectAttachment(LStream* inStream) : LAttachment(inStream)
{
    SetMessage(msg_TabSelect);
}

void CTabSelectAttachment::ExecuteSelf(MessageT, void*)
{
    SetExecuteHost(true);
    // The framework counts a command an attachment stopped as handled.
    if (auto* pane = dynamic_cast<LPane*>(GetOwnerHost()); pane && pane->IsEnabled()) SetExecuteHost(false);
}

CWhiteBackPatAttachment::CWhiteBackPatAttachment(LStream* inStream) : LAttachment(inStream)
{
    SetMessage(msg_DrawOrPrint);
}

void CWhiteBackPatAttachment::ExecuteSelf(MessageT, void*) { BackPat(GetWhitePat()); }
