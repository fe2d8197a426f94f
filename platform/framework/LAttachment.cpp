/*
 * Filters messages for one attachment and answers whether its host should go on.
 */
#include "platform/framework/LAttachment.h"

#include "platform/framework/LAttachable.h"
#include "platform/framework/LStream.h"

LAttachment::LAttachment(MessageT inMessage, Boolean inExecuteHost)
    : mMessage(inMessage), mExecuteHost(inExecuteHost)
{
}

LAttachment::LAttachment(LStream* inStream)
{
    SInt32 message = 0;
    Boolean executeHost = true;
    *inStream >> message >> executeHost;
    mMessage = message;
    mExecuteHost = executeHost;
}

LAttachment::~LAttachment()
{
    // Leaves the host's list, which would otherwise keep a dangling pointer.
    if (mOwnerHost) mOwnerHost->RemoveAttachment(this);
}

Boolean LAttachment::Execute(MessageT inMessage, void* ioParam)
{
    // A message that is not ours must not stop the host, even when mExecuteHost is false.
    if (mMessage != msg_AnyMessage && mMessage != inMessage) return true;
    ExecuteSelf(inMessage, ioParam);
    return mExecuteHost;
}

void LAttachment::ExecuteSelf(MessageT, void*) {}
