#pragma once
// Draws its host on a white background pattern.

#include "platform/framework/LAttachment.h"

class CWhiteBackPatAttachment : public LAttachment {
public:
    enum { class_ID = 'WBPt' };
    explicit CWhiteBackPatAttachment(LStream* inStream);

protected:
    void ExecuteSelf(MessageT inMessage, void* ioParam) override;
};
