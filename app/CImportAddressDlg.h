#pragma once
// The column pairing of the comma-separated import: the file's unpaired columns on the left, the
// fourteen import items on the right; the user pairs a column with an item, undoes pairings,
// browses the file's lines to see real values and chooses the sender of the new records. The
// dialog only fills the items' source columns.

#include "PowerPlantLibX/Array/CTArray.h"
#include "PowerPlantLibX/TSMSupport/CTSMModalDialog.h"
#include "address/SCSVItemRec.h"
#include "platform/framework/LListener.h"

class CIndexedSepaText;
class CTextColumn;
class LControl;
class LPane;
class LScrollBar;

inline constexpr ResIDT kImportDialogID = 10000;
inline constexpr ResIDT kImportItemStrings = 3110;

class CImportAddressDlg : public CTSMModalDialog, public LListener {
public:
    CImportAddressDlg(CIndexedSepaText& inReader, CTArray<SCSVItemRec>& inItems, SInt16 inLineLimit);
    ~CImportAddressDlg() override;

    bool ProcessMessage(SInt32 inMessage) override;
    void ListenToMessage(MessageT inMessage, void* ioParam) override;
    virtual bool DoAutoAssign();
    virtual void GetSrcItemName(SInt16 inLine, SInt16 inColumn, Str255 outText);
    virtual void SetupItemLists();
    virtual void CheckButtonStatus();
    virtual void SetRecordNumber(bool inRedraw);
    virtual void DoAdd();
    virtual void DoDelete();
    virtual void SetCurrentRecord(SInt16 inLine);
    virtual void DoScroll(SInt16 inPart);

    // The sender popup's choice, 0 to 2.
    SInt16 GetSender() const;
    SInt16 GetPreviewLine() const { return mPreviewLine; }
    CTextColumn* GetSourceList() const { return mSourceList; }
    CTextColumn* GetItemList() const { return mItemList; }

private:
    void ItemRowText(SInt32 inItem, Str255 outText);
    SInt32 SelectedItem() const;  // 0-based, -1 for none

    LControl* mAddButton = nullptr;
    LControl* mDeleteButton = nullptr;
    LControl* mDeleteAllButton = nullptr;
    CTextColumn* mSourceList = nullptr;
    CTextColumn* mItemList = nullptr;
    LPane* mLineCaption = nullptr;
    LScrollBar* mLineScrollBar = nullptr;
    LControl* mSenderPopup = nullptr;
    LControl* mOKButton = nullptr;
    LPane* mItemWord = nullptr;
    CIndexedSepaText& mReader;
    CTArray<SCSVItemRec>& mItems;
    CTArray<SInt16> mSourceOrder;
    SInt16 mColumnCount = 0;
    SInt16 mPreviewLine = 0;
};

// Runs the dialog; true when the user confirmed with OK. The sender (0 to 2) and the items'
// source columns are set in both cases.
bool DlgImportAddress(CIndexedSepaText& inReader, CTArray<SCSVItemRec>& ioItems, SInt16& outSender, SInt16 inLineLimit,
                      bool inAutoAssign);
