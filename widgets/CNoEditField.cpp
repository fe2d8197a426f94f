#include "widgets/CNoEditField.h"

#include "platform/framework/LStream.h"
#include "platform/text/Script.h"

TSMTEPreUpdateUPP CNoEditField::sTSMTEPreUpdateProc = nullptr;
TSMTEPostUpdateUPP CNoEditField::sTSMTEPostUpdateProc = nullptr;

CNoEditField::CNoEditField(LStream* inStream) : TInlineField<LEditField>(inStream)
{
    Boolean useWindow = false;
    *inStream >> mChangeMessage >> mKeyScript >> useWindow;
    InitEditField();
    mTSMTEDoc.SetUseWindow(useWindow);
}

void CNoEditField::InitEditField()
{
    if (!sTSMTEPreUpdateProc) {
        sTSMTEPreUpdateProc = NewTSMTEPreUpdateUPP(&CNoEditField::TSMTEPreUpdateProc);
        sTSMTEPostUpdateProc = NewTSMTEPostUpdateUPP(&CNoEditField::TSMTEPostUpdateProc);
    }
    InitInlineInput(sTSMTEPreUpdateProc, sTSMTEPostUpdateProc, false);
}

void CNoEditField::UserChangedText()
{
    LCommander::SetUpdateCommandStatus(true);
    if (mChangeMessage != 0) BroadcastMessage(mChangeMessage, this);
}

SInt16 CNoEditField::ByteTypeForCut(SInt16 inOffset) const
{
    if (!mTextEditH || inOffset < 0 || inOffset >= (**mTextEditH).teLength) return smSingleByte;
    return CharacterByteType(*(**mTextEditH).hText, inOffset, FontScript());
}

SInt16 CNoEditField::ByteTypeForDelete(SInt16 inOffset) const
{
    if (!mTextEditH || inOffset < 0 || inOffset >= (**mTextEditH).teLength) return smSingleByte;
    return CharacterByteType(*(**mTextEditH).hText, inOffset, FontToScript((**mTextEditH).txFont));
}

void CNoEditField::TSMTEPreUpdateProc(TEHandle, RefCon inRefCon)
{
    if (auto* field = reinterpret_cast<TInlineText<LEditField>*>(inRefCon))
        static_cast<CNoEditField*>(field)->InlinePreUpdate();
}

void CNoEditField::TSMTEPostUpdateProc(TEHandle, SInt32 inFixLen, SInt32 inInputAreaStart, SInt32 inInputAreaEnd,
                                       SInt32 inPinStart, SInt32 inPinEnd, RefCon inRefCon)
{
    if (auto* field = reinterpret_cast<TInlineText<LEditField>*>(inRefCon))
        static_cast<CNoEditField*>(field)->InlinePostUpdate(inFixLen, inInputAreaStart, inInputAreaEnd, inPinStart,
                                                            inPinEnd);
}
