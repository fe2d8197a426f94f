/*
 * Holds a Pascal string and a text traits ID and draws the string in the pane's frame. Changing
 * either one asks for a redraw.
 */
#include "platform/framework/LCaption.h"

#include "platform/core/PascalString.h"
#include "platform/framework/LStream.h"
#include "platform/framework/StSavers.h"
#include "platform/framework/UTextDrawing.h"
#include "platform/framework/UTextTraits.h"

LCaption::LCaption(const SPaneInfo& inPaneInfo, ConstStringPtr inText, ResIDT inTextTraitsID)
    : LPane(inPaneInfo), mTextTraitsID(inTextTraitsID)
{
    // With a null text the caption stays empty, as mText starts zeroed.
    if (inText) pstr::Copy(mText, inText);
}

LCaption::LCaption(LStream* inStream) : LPane(inStream)
{
    inStream->ReadPString(mText);
    *inStream >> mTextTraitsID;
}

StringPtr LCaption::GetDescriptor(Str255 outDescriptor) const
{
    // The caller's buffer must have room for a full Str255; the same buffer is returned.
    pstr::Copy(outDescriptor, mText);
    return outDescriptor;
}

void LCaption::SetDescriptor(ConstStringPtr inDescriptor)
{
    pstr::Copy(mText, inDescriptor);
    Refresh();
}

void LCaption::SetTextTraitsID(ResIDT inTextTraitsID)
{
    mTextTraitsID = inTextTraitsID;
    Refresh();
}

void LCaption::DrawSelf()
{
    StTextState saveText;
    StColorPenState savePen;
    ApplyForeAndBackColors();
    const SInt16 just = UTextTraits::SetPortTextTraits(mTextTraitsID);
    Rect frame;
    CalcLocalFrameRect(frame);
    // Byte 0 is the length and the characters start at byte 1: a caption of OK passes the address
    // of the O and a length of 2.
    UTextDrawing::DrawWithJustification(reinterpret_cast<const char*>(mText + 1), mText[0], frame, just);
}
