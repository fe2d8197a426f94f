#pragma once
// Lets a control of a view resource post a command when it is clicked: the command goes to the
// current target at the next idle turn, once however often the control broadcasts before.

#include "platform/framework/LAttachment.h"
#include "platform/framework/LListener.h"

class CPostCommandAttachment : public LAttachment, public LListener {
public:
    enum { class_ID = 'PCmd' };
    // A control whose value message is none gets this one, so that it broadcasts when clicked.
    static constexpr MessageT kClickedMessage = 0x7FFF;

    explicit CPostCommandAttachment(LStream* inStream);

    void ListenToMessage(MessageT inMessage, void* ioParam) override;
    CommandT GetCommand() const { return mCommand; }
    Boolean GetPostOnAnyValue() const { return mPostOnAnyValue; }

protected:
    void ExecuteSelf(MessageT, void*) override {}

    CommandT mCommand = 0;
    Boolean mPostOnAnyValue = false;
};
