#pragma once
// A text field's part of inline input: binds the field's TextEdit record, its two update hooks
// and its reference value to the one shared inline document while the field is the target, and
// confirms, unbinds and lets go of it. Its listeners hear of its death (msg_BroadcasterDied).

#include "platform/framework/LBroadcaster.h"
#include "platform/toolbox/TextServices.h"

class LPane;

class CTSMTEDoc : public LBroadcaster {
public:
    CTSMTEDoc() = default;
    ~CTSMTEDoc() override;
    CTSMTEDoc(const CTSMTEDoc&) = delete;
    CTSMTEDoc& operator=(const CTSMTEDoc&) = delete;

    void Create(LPane* inPane, TEHandle inTextH, TSMTEPreUpdateUPP inPreUpdate, TSMTEPostUpdateUPP inPostUpdate,
                RefCon inRefCon);
    void Destroy();
    void Activate();
    void Deactivate();
    // Confirms what is being composed in the field (the post-update hook sees it as fixed).
    void Fix();
    bool IsActive() const;

    void SetUseWindow(bool inUseWindow);
    void SetPreUpdateProc(TSMTEPreUpdateUPP inProc);
    void SetPostUpdateProc(TSMTEPostUpdateUPP inProc);
    void SetRefCon(RefCon inRefCon);

    bool GetUseWindow() const { return mUseWindow; }
    TSMTEPreUpdateUPP GetPreUpdateProc() const { return mPreUpdateProc; }
    TSMTEPostUpdateUPP GetPostUpdateProc() const { return mPostUpdateProc; }
    RefCon GetRefCon() const { return mRefCon; }
    TEHandle GetTextHandle() const { return mTextH; }
    LPane* GetPane() const { return mPane; }
    TSMDocumentID GetDocID() const { return mDocID; }

    static void CreateCommonTEDocument();
    static void DestroyCommonTEDocument();
    static TSMDocumentID GetCommonDocID() { return sTSMDocID; }
    static TSMTERecHandle GetCommonRecord() { return sTSMteH; }

protected:
    void CreateTSMTEDoc();
    void SetTSMTERec();

private:
    static void ClearRecord();

    LPane* mPane = nullptr;
    TEHandle mTextH = nullptr;
    bool mUseWindow = false;
    RefCon mRefCon = 0;
    TSMTEPreUpdateUPP mPreUpdateProc = nullptr;
    TSMTEPostUpdateUPP mPostUpdateProc = nullptr;
    TSMDocumentID mDocID = nullptr;
    TSMTERecHandle mRecordH = nullptr;

    static TSMDocumentID sTSMDocID;
    static TSMTERecHandle sTSMteH;
};
