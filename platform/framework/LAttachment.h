#pragma once
// An object attached to a host (LAttachable) that gets the host's messages before the host.

#include "platform/framework/FrameworkTypes.h"

class LAttachable;
class LStream;

class LAttachment {
public:
    enum { class_ID = 'atch' };

    explicit LAttachment(MessageT inMessage = msg_AnyMessage, Boolean inExecuteHost = true);
    // View-resource data: SInt32 message, Boolean execute host.
    explicit LAttachment(LStream* inStream);
    LAttachment(const LAttachment&) = delete;
    LAttachment& operator=(const LAttachment&) = delete;
    virtual ~LAttachment();

    // Runs ExecuteSelf when the message is ours (or we take any message); answers whether the
    // host should act.
    virtual Boolean Execute(MessageT inMessage, void* ioParam);

    MessageT GetMessage() const { return mMessage; }
    void SetMessage(MessageT inMessage) { mMessage = inMessage; }
    Boolean GetExecuteHost() const { return mExecuteHost; }
    void SetExecuteHost(Boolean inExecuteHost) { mExecuteHost = inExecuteHost; }

    LAttachable* GetOwnerHost() const { return mOwnerHost; }
    virtual void SetOwnerHost(LAttachable* inHost) { mOwnerHost = inHost; }

protected:
    virtual void ExecuteSelf(MessageT inMessage, void* ioParam);

    LAttachable* mOwnerHost = nullptr;
    MessageT mMessage = msg_AnyMessage;
    Boolean mExecuteHost = true;
};
