/*
 * Ties a table's geometry, selector and storage to a scrolling view. The view holds the row and
 * column counts and passes insertions and removals on to whichever of the three parts are present,
 * so that they stay in step. Cell positions are worked out in 32-bit image coordinates and moved
 * by mLocalShift into the 16-bit local coordinates used for drawing. DrawSelf paints the cells the
 * clip touches and then paints the selected ones again with their highlight. A click is turned
 * into an image point, goes to the selector and, if the selection went through, on to ClickCell.
 */
#include "platform/framework/LTableView.h"

#include <algorithm>

#include "platform/framework/FrameworkGeometry.h"
#include "platform/framework/LStream.h"
#include "platform/framework/StSavers.h"
#include "platform/qd/QuickDraw.h"
#include "platform/toolbox/Theme.h"

using framework::Clamp16;
using framework::MakeRect;

// An exception leaving a destructor would end the program, so one from the adjustment stops here.
StDeferTableAdjustment::~StDeferTableAdjustment()
{
    try {
        if (mTable) mTable->SetDeferAdjustment(false);
    } catch (...) {
        // The image keeps its old size; the next change of the table adjusts it.
    }
}

namespace {

// The order of the reads is the stream's layout and must match the data that was written.
STableInfo ReadTableInfo(LStream* inStream)
{
    STableInfo info;
    *inStream >> info.geometry >> info.rowHeight >> info.colWidth >> info.selector >> info.dragSelect >> info.rows
        >> info.cols >> info.cellDataSize;
    return info;
}

}  // namespace

LTableView::LTableView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo)
    : LTableView(inPaneInfo, inViewInfo, STableInfo{})
{
}

LTableView::LTableView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo, const STableInfo& inTableInfo)
    : LView(inPaneInfo, inViewInfo)
{
    InitTable(inTableInfo);
}

// The base class takes its part of the stream first; the table's fields follow it.
LTableView::LTableView(LStream* inStream) : LView(inStream) { InitTable(ReadTableInfo(inStream)); }

LTableView::~LTableView() = default;

// Sets up the three parts while the table is still empty and then inserts the columns and rows, so
// that the parts learn of them in the usual way. It runs inside the constructors, where virtual
// calls do not reach a subclass's overrides.
void LTableView::InitTable(const STableInfo& inInfo)
{
    CalcPortOrigin();
    if (inInfo.geometry == STableInfo::geometry_Multi)
        SetTableGeometry(new LTableMultiGeometry(this, inInfo.colWidth, inInfo.rowHeight));
    else
        SetTableGeometry(new LTableMonoGeometry(this, inInfo.colWidth, inInfo.rowHeight));
    switch (inInfo.selector) {
    case STableInfo::selector_SingleCell: SetTableSelector(new LTableSingleSelector(this)); break;
    case STableInfo::selector_SingleRow: SetTableSelector(new LTableSingleRowSelector(this)); break;
    case STableInfo::selector_MultiRow: SetTableSelector(new LTableMultiRowSelector(this)); break;
    // With any other value the table has no selector: nothing can be selected, and clicks go
    // straight to ClickCell.
    default: break;
    }
    // A negative size means no storage; zero means cells of varying size.
    if (inInfo.cellDataSize >= 0) SetTableStorage(new LTableArrayStorage(this, static_cast<UInt32>(inInfo.cellDataSize)));
    mUseDragSelect = inInfo.dragSelect;
    InsertCols(inInfo.cols, 0);
    InsertRows(inInfo.rows, 0);
}

// ---- helpers

void LTableView::SetTableGeometry(LTableGeometry* inGeometry)
{
    // The view owns the new geometry and drops the old one. The rows and columns already there are
    // inserted into it, so it can be exchanged at any time, but sizes set in the old one are not
    // carried over.
    mTableGeometry.reset(inGeometry);
    if (inGeometry) {
        inGeometry->InsertRows(mRows, 0);
        inGeometry->InsertCols(mCols, 0);
    }
    AdjustImageSize(false);
}

void LTableView::SetTableSelector(LTableSelector* inSelector)
{
    // The old selection goes with the old selector; nothing is redrawn or reported here.
    mTableSelector.reset(inSelector);
    if (inSelector) {
        inSelector->InsertRows(mRows, 0);
        inSelector->InsertCols(mCols, 0);
    }
}

void LTableView::SetTableStorage(LTableStorage* inStorage)
{
    // Expects an empty storage, since the table's present rows and columns are added to what it
    // holds. The cells start without data; those of the old storage are not copied.
    mTableStorage.reset(inStorage);
    if (inStorage) {
        inStorage->InsertCols(mCols, 0, nullptr, 0);
        inStorage->InsertRows(mRows, 0, nullptr, 0);
    }
}

// ---- rows and columns

void LTableView::InsertRows(UInt32 inHowMany, TableIndexT inAfterRow, const void* inDataPtr, UInt32 inDataSize,
                            Boolean inRefresh)
{
    if (inHowMany == 0) return;
    // A position past the end means append. The parts get this clamped value, so they all insert
    // at the same place.
    const TableIndexT after = std::min(inAfterRow, mRows);
    mRows += inHowMany;
    if (mTableGeometry) mTableGeometry->InsertRows(inHowMany, after);
    if (mTableSelector) mTableSelector->InsertRows(inHowMany, after);
    if (mTableStorage) mTableStorage->InsertRows(inHowMany, after, inDataPtr, inDataSize);
    AdjustImageSize(false);
    // Refreshed after the change, when the new rows have bounds. Inserting one row after row 2 of
    // four refreshes rows 3 to 5, because the rows below have moved down.
    if (inRefresh && mCols > 0) RefreshCellRange(STableCell(after + 1, 1), STableCell(mRows, mCols));
}

void LTableView::InsertCols(UInt32 inHowMany, TableIndexT inAfterCol, const void* inDataPtr, UInt32 inDataSize,
                            Boolean inRefresh)
{
    if (inHowMany == 0) return;
    const TableIndexT after = std::min(inAfterCol, mCols);
    mCols += inHowMany;
    if (mTableGeometry) mTableGeometry->InsertCols(inHowMany, after);
    if (mTableSelector) mTableSelector->InsertCols(inHowMany, after);
    if (mTableStorage) mTableStorage->InsertCols(inHowMany, after, inDataPtr, inDataSize);
    AdjustImageSize(false);
    if (inRefresh && mRows > 0) RefreshCellRange(STableCell(1, after + 1), STableCell(mRows, mCols));
}

void LTableView::RemoveRows(UInt32 inHowMany, TableIndexT inFromRow, Boolean inRefresh)
{
    if (inHowMany == 0 || !IsValidRow(inFromRow)) return;
    // Stops at the last row: asking for 5 rows from row 8 of 10 removes 3.
    const UInt32 count = std::min<UInt32>(inHowMany, mRows - inFromRow + 1);
    // Every row from the first removed one to the end shows something else afterwards.
    if (inRefresh && mCols > 0) RefreshCellRange(STableCell(inFromRow, 1), STableCell(mRows, mCols));
    // The count, geometry and storage are brought up to date before the selector, which may call
    // SelectionChanged; whoever handles that then sees the table as it is after the removal.
    mRows -= count;
    if (mTableGeometry) mTableGeometry->RemoveRows(count, inFromRow);
    if (mTableStorage) mTableStorage->RemoveRows(count, inFromRow);
    if (mTableSelector) mTableSelector->RemoveRows(count, inFromRow);
    AdjustImageSize(inRefresh);
}

void LTableView::RemoveCols(UInt32 inHowMany, TableIndexT inFromCol, Boolean inRefresh)
{
    if (inHowMany == 0 || !IsValidCol(inFromCol)) return;
    const UInt32 count = std::min<UInt32>(inHowMany, mCols - inFromCol + 1);
    // Done while the old columns still have bounds; afterwards the last of them would no longer be
    // valid cells.
    if (inRefresh && mRows > 0) RefreshCellRange(STableCell(1, inFromCol), STableCell(mRows, mCols));
    mCols -= count;
    if (mTableGeometry) mTableGeometry->RemoveCols(count, inFromCol);
    if (mTableStorage) mTableStorage->RemoveCols(count, inFromCol);
    if (mTableSelector) mTableSelector->RemoveCols(count, inFromCol);
    AdjustImageSize(inRefresh);
}

// Steps row by row, starting at (1, 1) when given the null cell. With 2 columns, (1, 2) is
// followed by (2, 1). After the last cell it answers false and leaves ioCell in the row below the
// table.
Boolean LTableView::GetNextCell(STableCell& ioCell) const
{
    if (mRows == 0 || mCols == 0) return false;
    if (ioCell.IsNullCell()) {
        ioCell.SetCell(1, 1);
        return true;
    }
    if (ioCell.col < mCols) {
        ++ioCell.col;
    } else {
        ++ioCell.row;
        ioCell.col = 1;
    }
    return ioCell.row <= mRows;
}

// ---- data

void LTableView::SetCellData(const STableCell& inCell, const void* inDataPtr, UInt32 inDataSize)
{
    if (mTableStorage && IsValidCell(inCell)) mTableStorage->SetCellData(inCell, inDataPtr, inDataSize);
}

void LTableView::GetCellData(const STableCell& inCell, void* outDataPtr, UInt32& ioDataSize) const
{
    // A cell that does not exist gives size 0 here, whereas the storage by itself would leave the
    // caller's size unchanged.
    if (mTableStorage && IsValidCell(inCell)) mTableStorage->GetCellData(inCell, outDataPtr, ioDataSize);
    else ioDataSize = 0;
}

Boolean LTableView::FindCellData(STableCell& outCell, const void* inDataPtr, UInt32 inDataSize) const
{
    return mTableStorage && mTableStorage->FindCellData(outCell, inDataPtr, inDataSize);
}

// ---- geometry

UInt16 LTableView::GetRowHeight(TableIndexT inRow) const
{
    return mTableGeometry ? mTableGeometry->GetRowHeight(inRow) : 0;
}

void LTableView::SetRowHeight(UInt16 inHeight, TableIndexT inFromRow, TableIndexT inToRow)
{
    if (mTableGeometry) mTableGeometry->SetRowHeight(inHeight, inFromRow, inToRow);
}

UInt16 LTableView::GetColWidth(TableIndexT inCol) const
{
    return mTableGeometry ? mTableGeometry->GetColWidth(inCol) : 0;
}

void LTableView::SetColWidth(UInt16 inWidth, TableIndexT inFromCol, TableIndexT inToCol)
{
    if (mTableGeometry) mTableGeometry->SetColWidth(inWidth, inFromCol, inToCol);
}

Boolean LTableView::GetImageCellBounds(const STableCell& inCell, SInt32& outLeft, SInt32& outTop, SInt32& outRight,
                                       SInt32& outBottom) const
{
    outLeft = outTop = outRight = outBottom = 0;
    if (!mTableGeometry || !IsValidCell(inCell)) return false;
    mTableGeometry->GetImageCellBounds(inCell, outLeft, outTop, outRight, outBottom);
    return true;
}

// Fills in the rectangle for any valid cell, even one scrolled out of view; the answer tells
// whether the cell overlaps the frame. That test uses the 32-bit image values and not the local
// rectangle.
Boolean LTableView::GetLocalCellRect(const STableCell& inCell, Rect& outCellRect) const
{
    SInt32 left, top, right, bottom;
    if (!GetImageCellBounds(inCell, left, top, right, bottom)) {
        outCellRect = Rect{};
        return false;
    }
    outCellRect = MakeRect(left - mLocalShift.h, top - mLocalShift.v, right - mLocalShift.h, bottom - mLocalShift.v);
    const SInt32 frameLeft = mFrameLocation.h - mImageLocation.h;
    const SInt32 frameTop = mFrameLocation.v - mImageLocation.v;
    return left < frameLeft + mFrameSize.width && right > frameLeft && top < frameTop + mFrameSize.height &&
           bottom > frameTop;
}

Boolean LTableView::GetCellHitBy(const SPoint32& inImagePt, STableCell& outCell) const
{
    outCell = STableCell();
    return mTableGeometry && mTableGeometry->GetCellHitBy(inImagePt, outCell);
}

Boolean LTableView::FetchIntersectingCells(const Rect& inLocalRect, STableCell& outTopLeft,
                                           STableCell& outBotRight) const
{
    outTopLeft = outBotRight = STableCell();
    if (!mTableGeometry || mRows == 0 || mCols == 0 || framework::IsEmptyRect(inLocalRect)) return false;
    UInt32 width = 0, height = 0;
    mTableGeometry->GetTableDimensions(width, height);
    const SInt32 left = inLocalRect.left + mLocalShift.h, top = inLocalRect.top + mLocalShift.v;
    const SInt32 right = inLocalRect.right + mLocalShift.h, bottom = inLocalRect.bottom + mLocalShift.v;
    // A rectangle wholly off the table touches no cell, though the table may be smaller than the
    // frame around it.
    if (right <= 0 || bottom <= 0 || left >= static_cast<SInt32>(width) || top >= static_cast<SInt32>(height))
        return false;
    GetCellHitBy(SPoint32{left, top}, outTopLeft);
    // The right and bottom edges of a rectangle lie just outside it, so the last pixel inside is
    // tested. Otherwise a rectangle ending exactly on a cell border would take in the next row or
    // column.
    GetCellHitBy(SPoint32{right - 1, bottom - 1}, outBotRight);
    return IsValidCell(outTopLeft) && IsValidCell(outBotRight);
}

void LTableView::AdjustImageSize(Boolean inRefresh)
{
    if (mDeferAdjustment > 0) {
        // While deferred, only the need is noted; SetDeferAdjustment makes up for any number of
        // changes with one adjustment.
        mAdjustPending = true;
        return;
    }
    mAdjustPending = false;
    if (!mTableGeometry) return;
    UInt32 width = 0, height = 0;
    mTableGeometry->GetTableDimensions(width, height);
    // The table's size is unsigned and the image's is signed, so the size is capped at the largest
    // signed value to keep it from turning negative.
    ResizeImageTo(static_cast<SInt32>(std::min<UInt32>(width, 0x7FFFFFFF)),
                  static_cast<SInt32>(std::min<UInt32>(height, 0x7FFFFFFF)), inRefresh);
}

// Requests nest: each true needs its own false, and only the last release adjusts the image, if
// something changed meanwhile. A false without a matching true does nothing.
void LTableView::SetDeferAdjustment(Boolean inDefer)
{
    if (inDefer) {
        ++mDeferAdjustment;
    } else if (mDeferAdjustment > 0 && --mDeferAdjustment == 0 && mAdjustPending) {
        AdjustImageSize(true);
        Refresh();
    }
}

void LTableView::GeometryChanged()
{
    AdjustImageSize(true);
    // While deferred, AdjustImageSize has marked the change as pending, and the last release does
    // the refreshing.
    if (mDeferAdjustment == 0) Refresh();
}

// ---- selection

Boolean LTableView::CellIsSelected(const STableCell& inCell) const
{
    return mTableSelector && mTableSelector->CellIsSelected(inCell);
}

STableCell LTableView::GetFirstSelectedCell() const
{
    return mTableSelector ? mTableSelector->GetFirstSelectedCell() : STableCell();
}

// The null cell starts the walk at the first selected cell; from there on each cell after ioCell
// is tested in turn. With row selection this answers every cell of a row: row 2 of a table with 3
// columns gives (2, 1), (2, 2) and (2, 3).
Boolean LTableView::GetNextSelectedCell(STableCell& ioCell) const
{
    if (!mTableSelector) return false;
    if (ioCell.IsNullCell()) {
        ioCell = mTableSelector->GetFirstSelectedCell();
        return !ioCell.IsNullCell();
    }
    while (GetNextCell(ioCell))
        if (mTableSelector->CellIsSelected(ioCell)) return true;
    return false;
}

void LTableView::SelectCell(const STableCell& inCell)
{
    if (mTableSelector) mTableSelector->SelectCell(inCell);
}

void LTableView::SelectAllCells()
{
    if (mTableSelector) mTableSelector->SelectAllCells();
}

void LTableView::UnselectCell(const STableCell& inCell)
{
    if (mTableSelector) mTableSelector->UnselectCell(inCell);
}

void LTableView::UnselectAllCells()
{
    if (mTableSelector) mTableSelector->UnselectAllCells();
}

// ---- drawing

void LTableView::Draw(RgnHandle inSuperDrawRgnH)
{
    // The former value is put back instead of false, so a nested Draw does not end the outer one's
    // state. The handler does the same when drawing throws; a flag left on would make FocusCells
    // skip focusing from then on.
    const Boolean wasDrawing = mDrawing;
    mDrawing = true;
    try {
        LView::Draw(inSuperDrawRgnH);
    } catch (...) {
        mDrawing = wasDrawing;
        throw;
    }
    mDrawing = wasDrawing;
}

void LTableView::GetCellArea(Rect& outLocalRect) const { CalcLocalFrameRect(outLocalRect); }

Boolean LTableView::FocusCells()
{
    // In a draw pass the port is already set up, so it is left as it is. Redrawing at other times
    // has to focus first, and draws nothing if that fails.
    if (mDrawing) return true;
    return FocusExposed();
}

void LTableView::DrawBackground()
{
    Rect frame;
    CalcLocalFrameRect(frame);
    // Puts the colours back when the method ends, as erasing needs the pane's own background
    // colour.
    StColorState colors;
    ApplyForeAndBackColors();
    EraseRect(&frame);
}

// Narrows the clip to the cell area and answers the corner cells of what can still be seen. The
// caller owns ioClip so that the narrowed clip lasts through its drawing loop.
Boolean LTableView::ClipToShownCells(StClipRgnState& ioClip, STableCell& outTopLeft, STableCell& outBotRight)
{
    Rect area;
    GetCellArea(area);
    ioClip.ClipToIntersection(area);
    StRegion now;
    GetClip(now);
    Rect bounds;
    // The bounding box of the clip stands in for its shape, so some cells in an irregular clip may
    // be drawn without showing.
    GetRegionBounds(now, &bounds);
    return FetchIntersectingCells(bounds, outTopLeft, outBotRight);
}

void LTableView::DrawSelf()
{
    // Erases the whole frame, including the part that no cell covers, so this comes before the
    // test for visible cells.
    DrawBackground();
    StClipRgnState clip;
    STableCell topLeft, botRight;
    if (ClipToShownCells(clip, topLeft, botRight)) {
        StColorState colors;
        ApplyForeAndBackColors();
        for (TableIndexT row = topLeft.row; row <= botRight.row; ++row) {
            for (TableIndexT col = topLeft.col; col <= botRight.col; ++col) {
                const STableCell cell(row, col);
                Rect cellRect;
                GetLocalCellRect(cell, cellRect);
                DrawCell(cell, cellRect);
            }
        }
    }
    // Selected cells were drawn plain above and are now erased and drawn again in their
    // highlighted form.
    HiliteSelection(IsActive(), true);
}

// Paints one cell from scratch, so it can replace any earlier state. A selected cell gets the
// system's highlight colour as background in an active table and an outline in an inactive one.
void LTableView::DrawCellWhole(const STableCell& inCell, const Rect& inLocalRect, Boolean inSelected, Boolean inActive)
{
    StColorPenState pen;
    pen.Normalize();
    ApplyForeAndBackColors();
    StClipRgnState clip;
    clip.ClipToIntersection(inLocalRect);
    if (inSelected && inActive) {
        RGBColor hilite;
        LMGetHiliteRGB(&hilite);
        // Set before the erase, which fills with the background colour, and kept for DrawCell, so
        // that its drawing meets the same background.
        RGBBackColor(&hilite);
    }
    EraseRect(&inLocalRect);
    DrawCell(inCell, inLocalRect);
    if (inSelected && !inActive) {
        // The outline of the selected area: edges where the neighbour is not selected.
        const RGBColor edge = theme::kEdge;
        const SInt16 l = inLocalRect.left, t = inLocalRect.top;
        // The right and bottom edges lie outside the cell, so the lines go one pixel further in,
        // where the clip lets them show.
        const SInt16 r = static_cast<SInt16>(inLocalRect.right - 1), b = static_cast<SInt16>(inLocalRect.bottom - 1);
        // For row 1 the neighbour above is row 0, which none of the selectors reports as selected,
        // so the outline is closed at the top of the table.
        if (!CellIsSelected(STableCell(inCell.row - 1, inCell.col))) theme::Line(l, t, r, t, edge);
        if (!CellIsSelected(STableCell(inCell.row + 1, inCell.col))) theme::Line(l, b, r, b, edge);
        if (!CellIsSelected(STableCell(inCell.row, inCell.col - 1))) theme::Line(l, t, l, b, edge);
        if (!CellIsSelected(STableCell(inCell.row, inCell.col + 1))) theme::Line(r, t, r, b, edge);
    }
}

// Paints the visible selected cells again: highlighted in the active or inactive way, or plain
// when inHilite is false. Nothing is drawn without a selection or without focus.
void LTableView::HiliteSelection(Boolean inActively, Boolean inHilite)
{
    if (!mTableSelector || mTableSelector->GetFirstSelectedCell().IsNullCell()) return;
    if (!FocusCells()) return;
    StClipRgnState clip;
    STableCell topLeft, botRight;
    if (!ClipToShownCells(clip, topLeft, botRight)) return;
    for (TableIndexT row = topLeft.row; row <= botRight.row; ++row) {
        for (TableIndexT col = topLeft.col; col <= botRight.col; ++col) {
            const STableCell cell(row, col);
            if (!mTableSelector->CellIsSelected(cell)) continue;
            Rect cellRect;
            GetLocalCellRect(cell, cellRect);
            DrawCellWhole(cell, cellRect, inHilite, inActively);
        }
    }
}

void LTableView::RedrawCellRange(const STableCell& inTopLeft, const STableCell& inBotRight)
{
    if (!FocusCells()) return;
    StClipRgnState clip;
    STableCell shownTopLeft, shownBotRight;
    if (!ClipToShownCells(clip, shownTopLeft, shownBotRight)) return;
    // Takes the overlap of the range asked for and the cells in view. If there is none, a first
    // index is greater than its last and the loops do not run. Rows 1 to 100 with rows 40 to 60
    // showing draw only 40 to 60.
    const TableIndexT firstRow = std::max(inTopLeft.row, shownTopLeft.row);
    const TableIndexT lastRow = std::min(inBotRight.row, shownBotRight.row);
    const TableIndexT firstCol = std::max(inTopLeft.col, shownTopLeft.col);
    const TableIndexT lastCol = std::min(inBotRight.col, shownBotRight.col);
    const Boolean active = IsActive();
    for (TableIndexT row = firstRow; row <= lastRow; ++row) {
        for (TableIndexT col = firstCol; col <= lastCol; ++col) {
            const STableCell cell(row, col);
            Rect cellRect;
            GetLocalCellRect(cell, cellRect);
            DrawCellWhole(cell, cellRect, CellIsSelected(cell), active);
        }
    }
}

// Activation does not change which cells are selected, only how they look, so repainting those is
// enough.
void LTableView::ActivateSelf() { HiliteSelection(true, true); }

void LTableView::DeactivateSelf() { HiliteSelection(false, true); }

// ---- refreshing and scrolling

void LTableView::RefreshCell(const STableCell& inCell) { RefreshCellRange(inCell, inCell); }

void LTableView::RefreshCellRange(const STableCell& inTopLeft, const STableCell& inBotRight)
{
    SInt32 left, top, right, bottom, l2, t2, r2, b2;
    if (!GetImageCellBounds(inTopLeft, left, top, right, bottom)) return;
    if (!GetImageCellBounds(inBotRight, l2, t2, r2, b2)) return;
    // Marks the rectangle around both corner cells for redrawing. Both must be valid, or the
    // method has already returned.
    RefreshRect(MakeRect(std::min(left, l2) - mLocalShift.h, std::min(top, t2) - mLocalShift.v,
                         std::max(right, r2) - mLocalShift.h, std::max(bottom, b2) - mLocalShift.v));
}

void LTableView::ScrollCellIntoFrame(const STableCell& inCell)
{
    SInt32 left, top, right, bottom;
    if (!GetImageCellBounds(inCell, left, top, right, bottom)) return;
    Rect area;
    GetCellArea(area);
    // The cell area in 32-bit image coordinates.
    const SInt32 frameLeft = mFrameLocation.h - mImageLocation.h;
    const SInt32 frameTop = mFrameLocation.v - mImageLocation.v;
    Rect frame;
    CalcLocalFrameRect(frame);
    // The cell area may be smaller than the frame when GetCellArea is overridden, so its offset
    // within the frame is carried over to image coordinates.
    const SInt32 areaLeft = frameLeft + (area.left - frame.left);
    const SInt32 areaTop = frameTop + (area.top - frame.top);
    const SInt32 areaRight = areaLeft + (area.right - area.left);
    const SInt32 areaBottom = areaTop + (area.bottom - area.top);
    SInt32 dh = 0, dv = 0;
    // Scrolls no further than needed: with the area from 0 to 100, a cell from 90 to 130 gives 30.
    if (right > areaRight) dh = right - areaRight;
    // The left edge has the last word, so a cell wider than the area shows its beginning. A cell
    // from 50 to 200 first gives 100, which would push its left edge out of view, and so ends with
    // 50.
    if (left - dh < areaLeft) dh = left - areaLeft;
    if (bottom > areaBottom) dv = bottom - areaBottom;
    if (top - dv < areaTop) dv = top - areaTop;
    if (dh != 0 || dv != 0) ScrollPinnedImageBy(dh, dv, true);
}

Point LTableView::ImageToLocal(const SPoint32& inImagePt) const
{
    return Point{Clamp16(inImagePt.v - mLocalShift.v), Clamp16(inImagePt.h - mLocalShift.h)};
}

void LTableView::CalcPortOrigin()
{
    // Whole steps of 8192 pixels keep the frame between 8192 and 16384 in local coordinates
    // once it is scrolled past 16384, so every cell it shows fits 16 bits.
    constexpr SInt32 kStep = 8192;
    // A scroll of 20000 gives 20000 / 8192 = 2 and so a shift of 8192, which puts the frame at
    // 11808. Below 16384 the shift is 0 and local coordinates equal image coordinates.
    const auto shiftFor = [](SInt32 inScroll) { return inScroll < 2 * kStep ? 0 : (inScroll / kStep - 1) * kStep; };
    mLocalShift.h = shiftFor(mFrameLocation.h - mImageLocation.h);
    mLocalShift.v = shiftFor(mFrameLocation.v - mImageLocation.v);
    // This is what is added to a port coordinate to get the local one: subtracting the image's
    // location gives the image coordinate, and subtracting the shift makes that local.
    mPortOrigin.h = Clamp16(-mImageLocation.h - mLocalShift.h);
    mPortOrigin.v = Clamp16(-mImageLocation.v - mLocalShift.v);
}

// The shift plays no part here, since port coordinates are turned straight into 32-bit image
// coordinates.
SPoint32 LTableView::PortToImagePoint(Point inPortPt) const
{
    return SPoint32{inPortPt.h - mImageLocation.h, inPortPt.v - mImageLocation.v};
}

// ---- clicks

Boolean LTableView::ClickSelect(const STableCell& inCell, const SMouseDownEvent& inMouseDown)
{
    // The answer tells ClickSelf whether to call ClickCell. It is true without a selector or
    // dragging; with drag selection it is true only if the button went up over a valid cell.
    if (!mTableSelector) return true;
    if (mUseDragSelect) return mTableSelector->DragSelect(inCell, inMouseDown);
    mTableSelector->ClickSelect(inCell, inMouseDown);
    return true;
}

void LTableView::ClickCell(const STableCell&, const SMouseDownEvent&) {}

void LTableView::ClickSelf(const SMouseDownEvent& inMouseDown)
{
    STableCell cell;
    FocusDraw();
    if (GetCellHitBy(PortToImagePoint(inMouseDown.wherePort), cell) && IsValidCell(cell)) {
        if (ClickSelect(cell, inMouseDown)) ClickCell(cell, inMouseDown);
    } else {
        // A click beside the cells, as below the last row, clears the selection.
        UnselectAllCells();
    }
}
