/*
 * Reads the field's settings from the stream, announces text changes and tells the base class
 * which bytes belong to multi-byte characters.
 */
#include "widgets/CNoEditField.h"

#include "platform/framework/LStream.h"
#include "platform/text/Script.h"

CNoEditField::CNoEditField(LStream* inStream) : TInlineField<LEditField>(inStream)
{
    Boolean useWindow = false;
    *inStream >> mChangeMessage >> mKeyScript >> useWindow;
    InitEditField();
    mTSMTEDoc.SetUseWindow(useWindow);
}

void CNoEditField::InitEditField()
{
    InitInlineInput(false);
}

void CNoEditField::UserChangedText()
{
    LCommander::SetUpdateCommandStatus(true);
    // A change message of 0 keeps the field silent; the command status is updated either way.
    if (mChangeMessage != 0) BroadcastMessage(mChangeMessage, this);
}

SInt16 CNoEditField::ByteTypeForCut(SInt16 inOffset) const
{
    // With teLength 5, offsets 0 to 4 are looked up; 5 and above, or no TextEdit record, count as
    // single-byte.
    if (!mTextEditH || inOffset < 0 || inOffset >= (**mTextEditH).teLength) return smSingleByte;
    return CharacterByteType(*(**mTextEditH).hText, inOffset, FontScript());
}

SInt16 CNoEditField::ByteTypeForDelete(SInt16 inOffset) const
{
    if (!mTextEditH || inOffset < 0 || inOffset >= (**mTextEditH).teLength) return smSingleByte;
    return CharacterByteType(*(**mTextEditH).hText, inOffset, FontToScript((**mTextEditH).txFont));
}
