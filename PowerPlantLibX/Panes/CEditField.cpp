#include "PowerPlantLibX/Panes/CEditField.h"

#include "platform/framework/LStream.h"

TSMTEPreUpdateUPP CEditField::sTSMTEPreUpdateProc = nullptr;
TSMTEPostUpdateUPP CEditField::sTSMTEPostUpdateProc = nullptr;

CEditField::CEditField(LStream* inStream) : TInlineField<LEditField>(inStream)
{
    Boolean useWindow = false;
    *inStream >> mChangeMessage >> mKeyScript >> useWindow;
    InitEditField();
    mTSMTEDoc.SetUseWindow(useWindow);
}

void CEditField::InitEditField()
{
    if (!sTSMTEPreUpdateProc) {
        sTSMTEPreUpdateProc = NewTSMTEPreUpdateUPP(&CEditField::TSMTEPreUpdateProc);
        sTSMTEPostUpdateProc = NewTSMTEPostUpdateUPP(&CEditField::TSMTEPostUpdateProc);
    }
    InitInlineInput(sTSMTEPreUpdateProc, sTSMTEPostUpdateProc, false);
}

void CEditField::UserChangedText()
{
    LCommander::SetUpdateCommandStatus(true);
    if (mChangeMessage != 0) BroadcastMessage(mChangeMessage, this);
}

void CEditField::TSMTEPreUpdateProc(TEHandle, RefCon inRefCon)
{
    if (auto* field = reinterpret_cast<TInlineText<LEditField>*>(inRefCon))
        static_cast<CEditField*>(field)->InlinePreUpdate();
}

void CEditField::TSMTEPostUpdateProc(TEHandle, SInt32 inFixLen, SInt32 inInputAreaStart, SInt32 inInputAreaEnd,
                                     SInt32 inPinStart, SInt32 inPinEnd, RefCon inRefCon)
{
    if (auto* field = reinterpret_cast<TInlineText<LEditField>*>(inRefCon))
        static_cast<CEditField*>(field)->InlinePostUpdate(inFixLen, inInputAreaStart, inInputAreaEnd, inPinStart,
                                                          inPinEnd);
}
