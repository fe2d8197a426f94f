#include "platform/framework/LAttachment.h"

#include "platform/framework/LAttachable.h"
#if __has_include("platform/framework/LStream.h")
#include "platform/framework/LStream.h"
#define QM_HAVE_LSTREAM 1
#endif

LAttachment::LAttachment(MessageT inMessage, Boolean inExecuteHost)
    : mMessage(inMessage), mExecuteHost(inExecuteHost)
{
}

#ifdef QM_HAVE_LSTREAM
LAttachment::LAttachment(LStream* inStream)
{
    SInt32 message = 0;
    Boolean executeHost = true;
    *inStream >> message >> executeHost;
    mMessage = message;
    mExecuteHost = executeHost;
}
#endif

LAttachment::~LAttachment()
{
    if (mOwnerHost) mOwnerHost->RemoveAttachment(this);
}

Boolean LAttachment::Execute(MessageT inMessage, void* ioParam)
{
    if (mMessage != msg_AnyMessage && mMessage != inMessage) return true;
    ExecuteSelf(inMessage, ioParam);
    return mExecuteHost;
}

void LAttachment::ExecuteSelf(MessageT, void*) {}
