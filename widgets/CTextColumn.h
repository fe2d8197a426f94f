#pragma once
// A one-column list of text lines that takes the keyboard when clicked and moves its selection
// with the up and down arrows. Lines come from a 'TEXT' resource (split at carriage returns) or
// are added one by one; each is drawn in the list's text traits, centred vertically in its row.
// Rows count from 1.

#include <string>

#include "platform/framework/LColumnView.h"
#include "platform/framework/LCommander.h"
#include "platform/framework/LTableGeometry.h"

// One size for every cell; a new column width redraws the list and leaves its scroll unit alone.
class CTextColumnMonoGeometry : public LTableMonoGeometry {
public:
    using LTableMonoGeometry::LTableMonoGeometry;
    void SetColWidth(UInt16 inWidth, TableIndexT inFromCol, TableIndexT inToCol) override;
};

class CTextColumn : public LColumnView, public LCommander {
public:
    enum { class_ID = 'TxCl' };

    explicit CTextColumn(LStream* inStream);

    Boolean HandleKeyPress(const EventRecord& inKeyEvent) override;
    virtual void SetTextID(SInt16 inTextID, bool inRefresh, bool inFitWidth);
    virtual void AddText(const void* inText, UInt32 inLength, bool inRefresh, bool inFitWidth);
    virtual void InsertText(UInt32 inCount, UInt32 inAfterRow, const void* inText, UInt32 inLength, bool inRefresh,
                            bool inFitWidth);
    virtual void SetText(UInt32 inRow, const void* inText, UInt32 inLength, bool inRefresh, bool inFitWidth);
    virtual void DoNavigationKey(const EventRecord& inKeyEvent);
    virtual void AdjustColWidth(const void* inText, UInt32 inLength);

    SInt16 GetTextTraitsID() const { return mTextTraitsID; }
    UInt32 GetRowCount() const { return mRows; }
    // The bytes of a row (1-based); empty for a row that does not exist.
    std::string GetText(UInt32 inRow) const;
    // The first selected row, 0 for none.
    UInt32 GetSelectedRow() const;
    void SelectRow(UInt32 inRow);

protected:
    void DrawCell(const STableCell& inCell, const Rect& inLocalRect) override;
    void ClickSelf(const SMouseDownEvent& inMouseDown) override;
    void HideSelf() override;

    SInt16 mTextTraitsID = 0;
    bool mCondense = false;
    bool mTruncate = false;
    SInt16 mTruncationCode = 0;
    bool mTakeTargetOnClick = true;
    bool mClearOnClickOutside = true;

private:
    SInt16 TextWidthInTraits(const void* inText, UInt32 inLength);
    void SetWidth(SInt32 inWidth);
};
