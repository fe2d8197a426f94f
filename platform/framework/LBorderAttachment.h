#pragma once
// Attachments that draw around or behind their host before it draws (msg_DrawOrPrint).

#include "platform/framework/LAttachment.h"
#include "platform/qd/QDTypes.h"

// Frames the host's frame with a pen and colours.
class LBorderAttachment : public LAttachment {
public:
    enum { class_ID = 'brda' };

    explicit LBorderAttachment(LStream* inStream);
    explicit LBorderAttachment(const PenState* inPenState = nullptr, const RGBColor* inForeColor = nullptr,
                               const RGBColor* inBackColor = nullptr, Boolean inExecuteHost = true);

protected:
    void ExecuteSelf(MessageT inMessage, void* ioParam) override;

    PenState mPenState{};
    RGBColor mForeColor{0, 0, 0};
    RGBColor mBackColor{0xFFFF, 0xFFFF, 0xFFFF};
};

// Erases the host's frame with a colour.
class LColorEraseAttachment : public LAttachment {
public:
    enum { class_ID = 'cers' };

    explicit LColorEraseAttachment(LStream* inStream);
    explicit LColorEraseAttachment(const RGBColor& inColor, Boolean inExecuteHost = true);

protected:
    void ExecuteSelf(MessageT inMessage, void* ioParam) override;

    RGBColor mColor{0xFFFF, 0xFFFF, 0xFFFF};
};
