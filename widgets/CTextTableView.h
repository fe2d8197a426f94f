#pragma once
// A list of text rows under header rows drawn as list-header buttons. The column titles come
// from the view resource; a column is resized by dragging its header's right edge; a click on
// a header sorts the body rows by that column (a second click reverses the order); the body
// takes single- or several-row selection, arrow keys and single- and double-click messages.
//
// View-resource data after the framework text table's: UInt8 single selection, UInt8 drag
// select, UInt16 header rows, UInt32 selection message (0 none), UInt8 use cell sizer, UInt8
// sortable, SInt16 column count, then one length-prefixed title per column.

#include <vector>

#include "platform/framework/LTextTableView.h"
#include "platform/qd/QDTypes.h"

class LString;

class CTextTableView : public LTextTableView {
public:
    enum : SInt32 { kSortAscending = 0, kSortDescending = 1 };

    // Cuts texts too wide for their cell at the end with an ellipsis.
    class CCellSizer : public LTableCellSizer {
    public:
        SInt16 TruncText(Ptr ioText, SInt16 inLength, SInt16 inWidth) override;
        SInt16 TruncatedLength(Ptr, SInt16 inLength, SInt16) override { return inLength; }
    };

    explicit CTextTableView(LStream* inStream);
    ~CTextTableView() override;

    void FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                           Str255 outName) override;
    Boolean HandleKeyPress(const EventRecord& inKeyEvent) override;
    virtual void ScrollRowIntoFrame(TableIndexT inRow);
    virtual void GetCellText(const STableCell& inCell, LString& outText);
    virtual void SetCellText(const STableCell& inCell, const LString& inText);
    virtual void DoSort();
    virtual void SingleClick(const STableCell& inCell, const SMouseDownEvent& inMouseDown);
    virtual void DoubleClick(const STableCell& inCell, const SMouseDownEvent& inMouseDown);
    virtual void DoNavigationKey(const EventRecord& inKeyEvent);
    virtual Boolean TrackHeader(const STableCell& inCell);
    virtual void DrawHeader(const STableCell& inCell, const Rect& inRect, SInt16 inJustification, Boolean inPressed);
    virtual void DrawCellText(const STableCell& inCell, const Rect& inRect, SInt16 inJustification,
                              const RGBColor& inColor, Boolean inIsHeader);
    virtual Boolean GetDrawText(const STableCell& inCell, const Rect& inRect, SInt16 inJustification,
                                Boolean inIsHeader, LString& outText, Rect& outTextRect);
    // The column whose header's right edge lies within 2 pixels of the local point; 0 none.
    virtual TableIndexT FindColToResize(Point inLocalPt);
    virtual void ResizeColWidth(TableIndexT inCol, Point inLocalPt);
    // Body rows a and b counted from 0.
    virtual SInt16 CompareCellData(SInt32 inRowA, SInt32 inRowB);
    virtual void SwapCellData(SInt32 inRowA, SInt32 inRowB);

    Boolean ClickSelect(const STableCell& inCell, const SMouseDownEvent& inMouseDown) override;
    void ClickCell(const STableCell& inCell, const SMouseDownEvent& inMouseDown) override;
    void RefreshCellRange(const STableCell& inTopLeft, const STableCell& inBotRight) override;
    void InsertCols(UInt32 inHowMany, TableIndexT inAfterCol, const void* inDataPtr = nullptr, UInt32 inDataSize = 0,
                    Boolean inRefresh = false) override;
    void RemoveCols(UInt32 inHowMany, TableIndexT inFromCol, Boolean inRefresh) override;
    void SelectionChanged() override;
    void ReconcileFrameAndImage(Boolean inRefresh) override;

    UInt16 GetHeaderRows() const { return GetFrozenRows(); }
    const STableCell& GetSortCell() const { return mSortCell; }
    void SetSortCell(const STableCell& inCell) { mSortCell = inCell; }
    SInt32 GetSortOrder() const { return mSortOrder; }
    void SetSortOrder(SInt32 inOrder) { mSortOrder = inOrder; }
    MessageT GetSelectionMessage() const { return mSelectionMessage; }
    Boolean IsSingleSelection() const { return mSingleSelection; }
    Boolean IsSortable() const { return mSortable; }
    // -1 right, 1 centred, anything else left; columns from 1.
    SInt16 GetColJustification(TableIndexT inCol) const;
    void SetColJustification(TableIndexT inCol, SInt16 inJustification);
    // Body rows (all rows after the header rows).
    TableIndexT CountBodyRows() const { return mRows > GetFrozenRows() ? mRows - GetFrozenRows() : 0; }
    // Clears the selection; with inNotify the change is reported.
    void UnselectAllCellsWithFlag(bool inNotify);

protected:
    void ClickSelf(const SMouseDownEvent& inMouseDown) override;
    void AdjustMouseSelf(Point inPortPt, const EventRecord& inMacEvent, RgnHandle outMouseRgn) override;
    void DrawSelf() override;
    void DrawCell(const STableCell& inCell, const Rect& inLocalRect) override;
    void ActivateSelf() override;
    void DeactivateSelf() override;
    void FinishCreateSelf() override {}

    // The header band in local coordinates: the frame's top for the header rows' height.
    Rect HeaderBand() const;
    // The height of one line of the table's text traits.
    SInt16 LineHeight() const;

    MessageT mSelectionMessage = 0;
    Boolean mSingleSelection = false;
    Boolean mSortable = false;
    STableCell mSortCell;
    SInt32 mSortOrder = kSortAscending;
    std::vector<SInt16> mJustifications;  // one per column
};
