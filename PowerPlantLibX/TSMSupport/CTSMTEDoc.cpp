/*
 * Many fields take turns with a single inline document and its record. Each object keeps its own
 * text handle, hooks and reference value, and Activate copies them into the record; Deactivate
 * confirms the text, clears the record and hands over to the fallback document. The record's textH
 * tells which field is bound, and the setters write through to the record only while that is their
 * own.
 */
#include "PowerPlantLibX/TSMSupport/CTSMTEDoc.h"

#include "PowerPlantLibX/TSMSupport/CTSMDummyDoc.h"
#include "PowerPlantLibX/TSMSupport/CTSMEnvironment.h"
#include "platform/framework/LException.h"
#include "platform/framework/StSavers.h"

TSMDocumentID CTSMTEDoc::sTSMDocID = nullptr;
TSMTERecHandle CTSMTEDoc::sTSMteH = nullptr;

CTSMTEDoc::~CTSMTEDoc() { Destroy(); }

void CTSMTEDoc::ClearRecord()
{
    // A null textH afterwards means that no field is bound.
    if (sTSMteH == nullptr || *sTSMteH == nullptr) return;
    TSMTERec& r = **sTSMteH;
    r.textH = nullptr;
    r.preUpdateProc = nullptr;
    r.postUpdateProc = nullptr;
    r.updateFlag = 0;
    r.refCon = 0;
}

void CTSMTEDoc::CreateCommonTEDocument()
{
    if (sTSMteH != nullptr) return;
    const OSType type = kTSMTEInterfaceType;
    TSMDocumentID doc = nullptr;
    TSMTERecHandle record = nullptr;
    // The address of the local handle goes in as the reference value, and the text services store
    // the new record there.
    ThrowIfOSErr_(NewTSMDocument(1, &type, &doc, reinterpret_cast<RefCon>(&record)));
    sTSMDocID = doc;
    sTSMteH = record;
    if (sTSMDocID == nullptr || sTSMteH == nullptr) {
        if (sTSMDocID) DeleteTSMDocument(sTSMDocID);
        sTSMDocID = nullptr;
        sTSMteH = nullptr;
        Throw_(err_NilPointer);
    }
    ClearRecord();
}

void CTSMTEDoc::DestroyCommonTEDocument()
{
    if (sTSMDocID == nullptr) return;
    FixTSMDocument(sTSMDocID);
    DeactivateTSMDocument(sTSMDocID);
    DeleteTSMDocument(sTSMDocID);
    sTSMDocID = nullptr;
    sTSMteH = nullptr;
}

void CTSMTEDoc::Create(LPane* inPane, TEHandle inTextH, TSMTEPreUpdateUPP inPreUpdate,
                       TSMTEPostUpdateUPP inPostUpdate, RefCon inRefCon)
{
    // Must come before the members change: IsActive recognises the old binding by the old mTextH.
    Destroy();
    mPane = inPane;
    mTextH = inTextH;
    mPreUpdateProc = inPreUpdate;
    mPostUpdateProc = inPostUpdate;
    mRefCon = inRefCon;
    CreateTSMTEDoc();
}

void CTSMTEDoc::CreateTSMTEDoc()
{
    if (!CTSMEnvironment::HasTSMTE()) return;
    CreateCommonTEDocument();
    mDocID = sTSMDocID;
    mRecordH = sTSMteH;
}

bool CTSMTEDoc::IsActive() const
{
    // The shared document may have gone (the environment ended) while the field lives on.
    if (mDocID == nullptr || mDocID != sTSMDocID || mRecordH == nullptr || *mRecordH == nullptr) return false;
    return (**mRecordH).textH == mTextH;
}

void CTSMTEDoc::SetTSMTERec()
{
    TSMTERec& r = **mRecordH;
    r.textH = mTextH;
    r.preUpdateProc = mPreUpdateProc;
    r.postUpdateProc = mPostUpdateProc;
    // teBitTest only reads the auto-scroll setting. A result of 1 means on, and the record then
    // follows the field.
    r.updateFlag = (mTextH && TEFeatureFlag(teFAutoScroll, teBitTest, mTextH) == 1) ? kTSMTEAutoScroll : 0;
    r.refCon = mRefCon;
    UseInputWindow(mDocID, mUseWindow);
}

void CTSMTEDoc::Activate()
{
    // A field whose document was destroyed, or that never got one, is left alone.
    if (mDocID == nullptr || mDocID != sTSMDocID) return;
    StFocusAndClipIfHidden focus(mPane);
    if ((**mRecordH).textH != mTextH) {
        // Another field was bound: what it was composing is confirmed there, not carried over.
        if ((**mRecordH).textH != nullptr) FixTSMDocument(mDocID);
        SetTSMTERec();
    }
    ActivateTSMDocument(mDocID);
}

void CTSMTEDoc::Fix()
{
    if (!IsActive()) return;
    StFocusAndClipIfHidden focus(mPane);
    FixTSMDocument(mDocID);
}

void CTSMTEDoc::Deactivate()
{
    if (!IsActive()) return;
    // The text is confirmed while the record still holds this field's hooks; once ClearRecord has
    // run, the post-update hook could not be reached.
    Fix();
    DeactivateTSMDocument(mDocID);
    ClearRecord();
    CTSMDummyDoc::Activate();
}

void CTSMTEDoc::Destroy()
{
    // The hooks are dropped only after Deactivate, which may still call them.
    if (mDocID != nullptr) {
        Deactivate();
        mDocID = nullptr;
        mRecordH = nullptr;
    }
    mPreUpdateProc = nullptr;
    mPostUpdateProc = nullptr;
}

void CTSMTEDoc::SetUseWindow(bool inUseWindow)
{
    // Kept even while inactive, since SetTSMTERec applies it at the next binding.
    mUseWindow = inUseWindow;
    if (IsActive()) UseInputWindow(mDocID, inUseWindow);
}

void CTSMTEDoc::SetPreUpdateProc(TSMTEPreUpdateUPP inProc)
{
    mPreUpdateProc = inProc;
    if (IsActive()) (**mRecordH).preUpdateProc = inProc;
}

void CTSMTEDoc::SetPostUpdateProc(TSMTEPostUpdateUPP inProc)
{
    mPostUpdateProc = inProc;
    if (IsActive()) (**mRecordH).postUpdateProc = inProc;
}

void CTSMTEDoc::SetRefCon(RefCon inRefCon)
{
    mRefCon = inRefCon;
    if (IsActive()) (**mRecordH).refCon = inRefCon;
}
