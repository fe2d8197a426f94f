#pragma once
// Changes how its host answers the tab-select command: an enabled host takes the selection
// without running its own tab-select handling; a disabled one runs it.

#include "platform/framework/LAttachment.h"

class CTabSelectAttachment : public LAttachment {
public:
    enum { class_ID = 'TbSl' };
    explicit CTabSelectAttachment(LStream* inStream);

protected:
    void ExecuteSelf(MessageT inMessage, void* ioParam) override;
};
