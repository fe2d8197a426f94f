/*
 * Draws a border or a background fill when the host passes on its draw message. Both classes take
 * the message parameter as a pointer to the rectangle to draw in, do nothing when it is null, and
 * put the port's drawing state back through a saver object. Their settings come either from a
 * resource stream or from constructor arguments.
 */
#include "platform/framework/LBorderAttachment.h"

#include "platform/framework/LStream.h"
#include "platform/framework/StSavers.h"
#include "platform/qd/QuickDraw.h"

LBorderAttachment::LBorderAttachment(LStream* inStream) : LAttachment(inStream)
{
    SInt16 width = 1, height = 1, mode = 8;
    *inStream >> width >> height >> mode;
    // The pattern is eight raw bytes between the pen mode and the colours; the reads must keep
    // this order.
    inStream->ReadBlock(mPenState.pnPat.pat, 8);
    *inStream >> mForeColor.red >> mForeColor.green >> mForeColor.blue >> mBackColor.red >> mBackColor.green >>
        mBackColor.blue;
    // A Point holds v before h, so the height comes first though the stream gives the width first.
    mPenState.pnSize = Point{height, width};
    mPenState.pnMode = mode;
    // Replaces the message read by the base class, since ExecuteSelf can only treat the parameter
    // as a rectangle.
    mMessage = msg_DrawOrPrint;
}

LBorderAttachment::LBorderAttachment(const PenState* inPenState, const RGBColor* inForeColor,
                                     const RGBColor* inBackColor, Boolean inExecuteHost)
    : LAttachment(msg_DrawOrPrint, inExecuteHost)
{
    // Without a pen state the border is one pixel wide in solid black pattern.
    if (inPenState) {
        mPenState = *inPenState;
    } else {
        mPenState.pnSize = Point{1, 1};
        mPenState.pnMode = 8;  // patCopy
        GetQDGlobalsBlack(&mPenState.pnPat);
    }
    if (inForeColor) mForeColor = *inForeColor;
    if (inBackColor) mBackColor = *inBackColor;
}

void LBorderAttachment::ExecuteSelf(MessageT, void* ioParam)
{
    const Rect* frame = static_cast<const Rect*>(ioParam);
    if (frame == nullptr) return;
    StColorPenState savePen;
    SetPenState(&mPenState);
    RGBForeColor(&mForeColor);
    RGBBackColor(&mBackColor);
    FrameRect(frame);
}

LColorEraseAttachment::LColorEraseAttachment(LStream* inStream) : LAttachment(inStream)
{
    *inStream >> mColor.red >> mColor.green >> mColor.blue;
    // As for the border, the message in the stream is read but not kept.
    mMessage = msg_DrawOrPrint;
}

LColorEraseAttachment::LColorEraseAttachment(const RGBColor& inColor, Boolean inExecuteHost)
    : LAttachment(msg_DrawOrPrint, inExecuteHost), mColor(inColor)
{
}

void LColorEraseAttachment::ExecuteSelf(MessageT, void* ioParam)
{
    const Rect* frame = static_cast<const Rect*>(ioParam);
    if (frame == nullptr) return;
    StColorState saveColors;
    // EraseRect fills with the background colour, so that is the one to set.
    RGBBackColor(&mColor);
    EraseRect(frame);
}
