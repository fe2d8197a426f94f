#pragma once
// A view that shows a grid of cells. It holds three helpers it owns: a geometry (where cells lie
// in the image), a selector (which cells are selected, how clicks select) and a storage (the
// cells' data). Its image is as large as its cells; inside a scroller the bars follow it.
//
// Local coordinates are the image's, except in an image too tall or wide for 16-bit
// coordinates: then they are shifted so that the frame stays well inside them (convert with
// ImageToLocal / LocalToImage; image coordinates are always 32-bit).
//
// Cells are drawn by DrawCell, which subclasses replace; selected cells are drawn on the
// hilite colour while the table is active and outlined while it is not. Selection changes are
// drawn at once (cells are always drawn whole, never toggled).

#include <memory>

#include "platform/framework/LTableGeometry.h"
#include "platform/framework/LTableSelector.h"
#include "platform/framework/LTableStorage.h"
#include "platform/framework/LTableTypes.h"
#include "platform/framework/LView.h"

// The table's own data in a view resource (docs/view-resources.md).
struct STableInfo {
    enum : UInt8 { geometry_Mono = 0, geometry_Multi = 1 };
    enum : UInt8 { selector_None = 0, selector_SingleCell = 1, selector_SingleRow = 2, selector_MultiRow = 3 };
    UInt8 geometry = geometry_Mono;
    UInt16 rowHeight = 16;
    UInt16 colWidth = 100;
    UInt8 selector = selector_SingleCell;
    Boolean dragSelect = false;
    UInt32 rows = 0;
    UInt32 cols = 0;
    SInt32 cellDataSize = -1;  // -1 none; 0 cells of any size; more: cells of that many bytes
};

class StClipRgnState;

class LTableView : public LView {
public:
    enum { class_ID = 'tabv' };

    LTableView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo);
    LTableView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo, const STableInfo& inTableInfo);
    explicit LTableView(LStream* inStream);
    ~LTableView() override;

    // Helpers; the table owns them and deletes the one replaced. A new geometry or selector
    // is told about the rows and columns that exist.
    void SetTableGeometry(LTableGeometry* inGeometry);
    LTableGeometry* GetTableGeometry() const { return mTableGeometry.get(); }
    void SetTableSelector(LTableSelector* inSelector);
    LTableSelector* GetTableSelector() const { return mTableSelector.get(); }
    void SetTableStorage(LTableStorage* inStorage);
    LTableStorage* GetTableStorage() const { return mTableStorage.get(); }

    // Rows and columns.
    void GetTableSize(TableIndexT& outRows, TableIndexT& outCols) const
    {
        outRows = mRows;
        outCols = mCols;
    }
    Boolean IsValidRow(TableIndexT inRow) const { return inRow >= 1 && inRow <= mRows; }
    Boolean IsValidCol(TableIndexT inCol) const { return inCol >= 1 && inCol <= mCols; }
    Boolean IsValidCell(const STableCell& inCell) const { return IsValidRow(inCell.row) && IsValidCol(inCell.col); }
    virtual void InsertRows(UInt32 inHowMany, TableIndexT inAfterRow, const void* inDataPtr = nullptr,
                            UInt32 inDataSize = 0, Boolean inRefresh = false);
    virtual void InsertCols(UInt32 inHowMany, TableIndexT inAfterCol, const void* inDataPtr = nullptr,
                            UInt32 inDataSize = 0, Boolean inRefresh = false);
    virtual void RemoveRows(UInt32 inHowMany, TableIndexT inFromRow, Boolean inRefresh);
    virtual void RemoveCols(UInt32 inHowMany, TableIndexT inFromCol, Boolean inRefresh);
    void RemoveAllRows(Boolean inRefresh) { RemoveRows(mRows, 1, inRefresh); }
    // Walks the cells row by row; start with the null cell. False after the last.
    Boolean GetNextCell(STableCell& ioCell) const;

    // Cell data through the storage; without a storage there is none.
    virtual void SetCellData(const STableCell& inCell, const void* inDataPtr, UInt32 inDataSize);
    virtual void GetCellData(const STableCell& inCell, void* outDataPtr, UInt32& ioDataSize) const;
    virtual Boolean FindCellData(STableCell& outCell, const void* inDataPtr, UInt32 inDataSize) const;

    // Sizes through the geometry.
    UInt16 GetRowHeight(TableIndexT inRow) const;
    void SetRowHeight(UInt16 inHeight, TableIndexT inFromRow, TableIndexT inToRow);
    UInt16 GetColWidth(TableIndexT inCol) const;
    void SetColWidth(UInt16 inWidth, TableIndexT inFromCol, TableIndexT inToCol);
    // Where a cell lies in the image; false for a cell that does not exist.
    virtual Boolean GetImageCellBounds(const STableCell& inCell, SInt32& outLeft, SInt32& outTop, SInt32& outRight,
                                       SInt32& outBottom) const;
    // The cell's rectangle in local coordinates; answers whether any of it lies in the frame.
    virtual Boolean GetLocalCellRect(const STableCell& inCell, Rect& outCellRect) const;
    // The cell under an image point (see LTableGeometry::GetCellHitBy).
    virtual Boolean GetCellHitBy(const SPoint32& inImagePt, STableCell& outCell) const;
    // The first and last cells that meet a local rectangle; false when none do.
    virtual Boolean FetchIntersectingCells(const Rect& inLocalRect, STableCell& outTopLeft,
                                           STableCell& outBotRight) const;
    // The image follows the cells; with the adjustment deferred it waits until it is resumed.
    virtual void AdjustImageSize(Boolean inRefresh);
    void SetDeferAdjustment(Boolean inDefer);
    Boolean GetDeferAdjustment() const { return mDeferAdjustment > 0; }
    // A size changed: the image follows and everything is drawn again.
    virtual void GeometryChanged();

    // Selection through the selector.
    Boolean CellIsSelected(const STableCell& inCell) const;
    STableCell GetFirstSelectedCell() const;
    // Walks the selected cells row by row; start with the null cell.
    Boolean GetNextSelectedCell(STableCell& ioCell) const;
    virtual void SelectCell(const STableCell& inCell);
    virtual void SelectAllCells();
    virtual void UnselectCell(const STableCell& inCell);
    virtual void UnselectAllCells();
    // Whether a cell may be selected at all (the text table keeps its frozen rows out).
    virtual Boolean CellIsSelectable(const STableCell& inCell) const { return IsValidCell(inCell); }
    // The selector calls this once after each change.
    virtual void SelectionChanged() {}
    // Draws the selected cells that show (in the current update area while drawing) selected,
    // or, with inHilite false, as if they were not.
    virtual void HiliteSelection(Boolean inActively, Boolean inHilite);
    // Draws the cells of a range that show as they are now, at once.
    virtual void RedrawCellRange(const STableCell& inTopLeft, const STableCell& inBotRight);
    void RedrawCell(const STableCell& inCell) { RedrawCellRange(inCell, inCell); }

    // Clicks: with drag select the press goes to the selector's drag selection.
    void SetUseDragSelect(Boolean inUse) { mUseDragSelect = inUse; }
    Boolean GetUseDragSelect() const { return mUseDragSelect; }
    virtual Boolean ClickSelect(const STableCell& inCell, const SMouseDownEvent& inMouseDown);
    virtual void ClickCell(const STableCell& inCell, const SMouseDownEvent& inMouseDown);

    // Refreshing (invalidating) cells.
    virtual void RefreshCell(const STableCell& inCell);
    virtual void RefreshCellRange(const STableCell& inTopLeft, const STableCell& inBotRight);
    // Scrolls the least amount that shows the whole cell (its top-left when it is larger).
    virtual void ScrollCellIntoFrame(const STableCell& inCell);

    // The image point under a port point, in 32 bits (local points are 16-bit).
    SPoint32 PortToImagePoint(Point inPortPt) const;
    SPoint32 LocalToImage(Point inLocalPt) const { return {inLocalPt.h + mLocalShift.h, inLocalPt.v + mLocalShift.v}; }
    Point ImageToLocal(const SPoint32& inImagePt) const;
    // Image minus local coordinates (0, 0 unless the image is very large).
    const SPoint32& GetLocalShift() const { return mLocalShift; }
    void CalcPortOrigin() override;

    void Draw(RgnHandle inSuperDrawRgnH) override;

protected:
    void DrawSelf() override;
    void ClickSelf(const SMouseDownEvent& inMouseDown) override;
    void ActivateSelf() override;
    void DeactivateSelf() override;

    // Erases the update area in the table's background.
    virtual void DrawBackground();
    virtual void DrawCell(const STableCell&, const Rect&) {}
    // Draws a cell whole: the background (hilite colour when selected and active), the cell,
    // and the outline of an inactive selection.
    virtual void DrawCellWhole(const STableCell& inCell, const Rect& inLocalRect, Boolean inSelected, Boolean inActive);
    // The part of the frame cells are drawn in, local (the text table keeps its frozen rows out).
    virtual void GetCellArea(Rect& outLocalRect) const;
    // Focuses for drawing cells outside an update: false when the table cannot be seen.
    Boolean FocusCells();
    // Clips to the cell area (for the life of ioClip) and answers the cells the clip shows.
    Boolean ClipToShownCells(StClipRgnState& ioClip, STableCell& outTopLeft, STableCell& outBotRight);

    TableIndexT mRows = 0;
    TableIndexT mCols = 0;
    std::unique_ptr<LTableGeometry> mTableGeometry;
    std::unique_ptr<LTableSelector> mTableSelector;
    std::unique_ptr<LTableStorage> mTableStorage;
    Boolean mUseDragSelect = false;
    SInt32 mDeferAdjustment = 0;
    Boolean mAdjustPending = false;
    Boolean mDrawing = false;  // inside Draw: the clip is the update area
    SPoint32 mLocalShift{};

private:
    void InitTable(const STableInfo& inInfo);
};

// Defers a table's image adjustment for a scope, e.g. while many rows are added.
class StDeferTableAdjustment {
public:
    explicit StDeferTableAdjustment(LTableView* inTable) : mTable(inTable)
    {
        if (mTable) mTable->SetDeferAdjustment(true);
    }
    ~StDeferTableAdjustment();
    StDeferTableAdjustment(const StDeferTableAdjustment&) = delete;
    StDeferTableAdjustment& operator=(const StDeferTableAdjustment&) = delete;

private:
    LTableView* mTable;
};
