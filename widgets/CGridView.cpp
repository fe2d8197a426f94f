#include "widgets/CGridView.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/Gestalt.h"
#include "platform/framework/LScrollBar.h"
#include "platform/framework/LStream.h"
#include "platform/framework/LWindow.h"
#include "platform/framework/StSavers.h"
#include "platform/framework/UUtilities.h"
#include "platform/qd/QuickDraw.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/Theme.h"

namespace {

SInt16 Clamp16(SInt32 v) { return static_cast<SInt16>(std::clamp<SInt32>(v, -32768, 32767)); }

bool SameColor(const RGBColor& a, const RGBColor& b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }

}  // namespace

CGridView::CGridView(LStream* inStream) : CView(inStream)
{
    SGridViewInfo info;
    ReadGridInfo(inStream, info);
    InitGridView(info);
}

CGridView::CGridView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo, const SGridViewInfo& inGridInfo)
{
    InitPane(inPaneInfo);
    ResizeImageTo(inViewInfo.imageSize.width, inViewInfo.imageSize.height, false);
    InitGridView(inGridInfo);
}

CGridView::~CGridView() = default;

void CGridView::ReadGridInfo(LStream* inStream, SGridViewInfo& outInfo)
{
    *inStream >> outInfo.rows >> outInfo.cols >> outInfo.defaultRowHeight >> outInfo.defaultColWidth >>
        outInfo.gridLineWidth >> outInfo.attributes >> outInfo.fixedRows >> outInfo.fixedCols >>
        outInfo.hasVertScrollBar >> outInfo.hasHorizScrollBar >> outInfo.liveTracking >> outInfo.framed;
}

void CGridView::InitGridView(const SGridViewInfo& inInfo)
{
    mScrolling = false;
    mReconcileRows = mReconcileCols = true;
    mInitialized = false;
    ResizeImageTo(mFrameSize.width, mFrameSize.height, false);

    mDefaultRowHeight = inInfo.defaultRowHeight;
    mDefaultColWidth = inInfo.defaultColWidth;
    mGridLineWidth = std::max<SInt16>(0, inInfo.gridLineWidth);
    mHasVertScrollBar = inInfo.hasVertScrollBar != 0;
    mHasHorizScrollBar = inInfo.hasHorizScrollBar != 0;
    mAttributes = inInfo.attributes;
    mFixedRows = inInfo.fixedRows;
    mFixedCols = inInfo.fixedCols;
    mFramed = inInfo.framed != 0;
    mVertScrollBar = mHorizScrollBar = nullptr;
    mCurrentCell = SCell32();
    mSelection = SRect32{-1, -1, -1, -1};

    mFixedColor = mGridLineColor = RGBColor{0xCCCC, 0xCCCC, 0xCCCC};
    mFixedLineColor = mForeColor = RGBColor{0, 0, 0};
    mBackColor = RGBColor{0xFFFF, 0xFFFF, 0xFFFF};

    mScrollBarWidth = 16;
    SInt32 version = 0;
    SInt32 metric = 0;
    if (Gestalt('sysv', &version) == noErr && version >= 0x1000 &&
        GetThemeMetric(kThemeMetricScrollBarWidth, &metric) == noErr && metric > 0)
        mScrollBarWidth = static_cast<SInt16>(metric);

    const SInt32 rows = std::max<SInt32>(inInfo.rows, mFixedRows);
    const SInt32 cols = std::max<SInt32>(inInfo.cols, mFixedCols);
    mRows = mCols = 0;
    if (rows > 0) InsertRows(rows, 0, false);
    if (cols > 0) InsertCols(cols, 0, false);

    MakeScrollBars(inInfo.liveTracking != 0);
    mTopRow = mLeftCol = 0;
    CalcVisible();
    AdjustScrollBars();
    mInitialized = true;
}

// ---------------------------------------------------------------------------------------------
// Structure

SInt32 CGridView::GetFixedRowsHeight() const
{
    SInt32 h = 0;
    for (SInt32 r = 0; r < mFixedRows && r < mRows; ++r) h += GetRowHeight(r) + mGridLineWidth;
    return h;
}

SInt32 CGridView::GetFixedColsWidth() const
{
    SInt32 w = 0;
    for (SInt32 c = 0; c < mFixedCols && c < mCols; ++c) w += GetColWidth(c) + mGridLineWidth;
    return w;
}

void CGridView::SetFixedColor(const RGBColor& inColor)
{
    if (SameColor(inColor, mFixedColor)) return;
    mFixedColor = inColor;
    Refresh();
}

void CGridView::SetGridLineColor(const RGBColor& inColor)
{
    if (SameColor(inColor, mGridLineColor)) return;
    mGridLineColor = inColor;
    Refresh();
}

bool CGridView::IsValidCell(const SCell32& inCell) const
{
    return inCell.row >= 0 && inCell.row < mRows && inCell.col >= 0 && inCell.col < mCols;
}

void CGridView::InsertRows(SInt32 inCount, SInt32 inAtRow, bool inRefresh)
{
    if (inAtRow < 0 || inCount <= 0) return;
    if (inAtRow < static_cast<SInt32>(mRowHeights.GetCount()))
        mRowHeights.InsertAt(static_cast<UInt32>(inCount), inAtRow, mDefaultRowHeight);
    mRows += inCount;
    RowChanged(inAtRow, inRefresh);
}

void CGridView::InsertCols(SInt32 inCount, SInt32 inAtCol, bool inRefresh)
{
    if (inAtCol < 0 || inCount <= 0) return;
    if (inAtCol < static_cast<SInt32>(mColWidths.GetCount()))
        mColWidths.InsertAt(static_cast<UInt32>(inCount), inAtCol, mDefaultColWidth);
    mCols += inCount;
    ColChanged(inAtCol, inRefresh);
}

void CGridView::RemoveRows(SInt32 inCount, SInt32 inFromRow, bool inRefresh)
{
    if (inFromRow < 0 || inFromRow >= mRows) return;
    inCount = std::min(inCount, mRows - inFromRow);
    if (inCount <= 0) return;
    const SInt32 held = static_cast<SInt32>(mRowHeights.GetCount());
    if (inFromRow < held) mRowHeights.RemoveAt(static_cast<UInt32>(std::min(inCount, held - inFromRow)), inFromRow);
    mRows -= inCount;
    RowChanged(inFromRow, inRefresh);
    AdjustScrollPos(inRefresh);
}

void CGridView::RemoveCols(SInt32 inCount, SInt32 inFromCol, bool inRefresh)
{
    if (inFromCol < 0 || inFromCol >= mCols) return;
    inCount = std::min(inCount, mCols - inFromCol);
    if (inCount <= 0) return;
    const SInt32 held = static_cast<SInt32>(mColWidths.GetCount());
    if (inFromCol < held) mColWidths.RemoveAt(static_cast<UInt32>(std::min(inCount, held - inFromCol)), inFromCol);
    mCols -= inCount;
    ColChanged(inFromCol, true);
    AdjustScrollPos(inRefresh);
}

void CGridView::SetRowHeight(SInt16 inHeight, SInt32 inCount, SInt32 inFirstRow, bool inRefresh)
{
    if (inFirstRow < 0 || inFirstRow >= mRows) return;
    const SInt32 last = std::min(inFirstRow + inCount - 1, mRows - 1);
    inHeight = std::max<SInt16>(inHeight, static_cast<SInt16>(-mGridLineWidth));
    const SInt32 held = static_cast<SInt32>(mRowHeights.GetCount());
    if (held <= last) mRowHeights.InsertAt(static_cast<UInt32>(last + 1 - held), held, mDefaultRowHeight);
    for (SInt32 r = inFirstRow; r <= last; ++r) mRowHeights[r] = inHeight;
    RowChanged(inFirstRow, inRefresh);
    AdjustScrollPos(inRefresh);
}

void CGridView::SetColWidth(SInt16 inWidth, SInt32 inCount, SInt32 inFirstCol, bool inRefresh)
{
    if (inFirstCol < 0 || inFirstCol >= mCols) return;
    const SInt32 last = std::min(inFirstCol + inCount - 1, mCols - 1);
    inWidth = std::max<SInt16>(inWidth, static_cast<SInt16>(-mGridLineWidth));
    const SInt32 held = static_cast<SInt32>(mColWidths.GetCount());
    if (held <= last) mColWidths.InsertAt(static_cast<UInt32>(last + 1 - held), held, mDefaultColWidth);
    for (SInt32 c = inFirstCol; c <= last; ++c) mColWidths[c] = inWidth;
    ColChanged(inFirstCol, inRefresh);
    AdjustScrollPos(inRefresh);
}

SInt16 CGridView::GetRowHeight(SInt32 inRow) const
{
    if (inRow >= 0 && inRow < static_cast<SInt32>(mRowHeights.GetCount())) return mRowHeights[inRow];
    return mDefaultRowHeight;
}

SInt16 CGridView::GetColWidth(SInt32 inCol) const
{
    if (inCol >= 0 && inCol < static_cast<SInt32>(mColWidths.GetCount())) return mColWidths[inCol];
    return mDefaultColWidth;
}

void CGridView::SetDefaultRowHeight(SInt16 inHeight, bool inRefresh)
{
    mRowHeights.RemoveAt(mRowHeights.GetCount(), 0);
    if (inHeight == mDefaultRowHeight || inHeight <= 0) return;
    mDefaultRowHeight = inHeight;
    RowChanged(0, inRefresh);
}

void CGridView::SetDefaultColWidth(SInt16 inWidth, bool inRefresh)
{
    mColWidths.RemoveAt(mColWidths.GetCount(), 0);
    if (inWidth == mDefaultColWidth || inWidth <= 0) return;
    mDefaultColWidth = inWidth;
    ColChanged(0, inRefresh);
}

void CGridView::SetGridLineWidth(SInt16 inWidth, bool inRefresh)
{
    if (inWidth == mGridLineWidth) return;
    mGridLineWidth = std::max<SInt16>(0, inWidth);
    RowChanged(0, inRefresh);
}

void CGridView::SetFixedRows(UInt8 inCount)
{
    if (inCount == mFixedRows) return;
    mFixedRows = inCount;
    RowChanged(0, true);
}

void CGridView::SetFixedCols(UInt8 inCount)
{
    if (inCount == mFixedCols) return;
    mFixedCols = inCount;
    ColChanged(0, true);
}

void CGridView::RowChanged(SInt32 inFromRow, bool inRefresh)
{
    CalcVisible();
    AdjustScrollBars();
    if (inRefresh) RefreshRows(inFromRow, 0);
}

void CGridView::ColChanged(SInt32 inFromCol, bool inRefresh)
{
    CalcVisible();
    AdjustScrollBars();
    if (inRefresh) RefreshCols(inFromCol, 0);
}

// ---------------------------------------------------------------------------------------------
// Geometry

bool CGridView::CalcGridFrame(Rect& outRect) const
{
    if (!CalcLocalFrameRect(outRect)) return false;
    if (mFramed) {
        InsetRect(&outRect, 1, 1);
        if (mHasHorizScrollBar) outRect.bottom -= mScrollBarWidth - 1;
        if (mHasVertScrollBar) outRect.right -= mScrollBarWidth - 1;
    } else {
        if (mHasHorizScrollBar) outRect.bottom -= mScrollBarWidth;
        if (mHasVertScrollBar) outRect.right -= mScrollBarWidth;
    }
    return true;
}

bool CGridView::CalcScrollFrame(Rect& outRect) const
{
    if (!CalcGridFrame(outRect)) return false;
    if (mFixedRows > 0) outRect.top = Clamp16(outRect.top + GetFixedRowsHeight());
    if (mFixedCols > 0) outRect.left = Clamp16(outRect.left + GetFixedColsWidth());
    return true;
}

bool CGridView::CalcVertScrollFrame(Rect& outRect) const
{
    if (!CalcGridFrame(outRect)) return false;
    if (mFixedRows > 0) outRect.top = Clamp16(outRect.top + GetFixedRowsHeight());
    return true;
}

bool CGridView::CalcHorizScrollFrame(Rect& outRect) const
{
    if (!CalcGridFrame(outRect)) return false;
    if (mFixedCols > 0) outRect.left = Clamp16(outRect.left + GetFixedColsWidth());
    return true;
}

void CGridView::CalcVisible()
{
    if (mTopRow < mFixedRows) mTopRow = mFixedRows;
    if (mTopRow >= mRows) mTopRow = mRows - 1;
    if (mTopRow < 0) mTopRow = 0;
    if (mLeftCol < mFixedCols) mLeftCol = mFixedCols;
    if (mLeftCol >= mCols) mLeftCol = mCols - 1;
    if (mLeftCol < 0) mLeftCol = 0;

    mVisibleRows = mVisibleCols = 0;
    Rect grid;
    if (!CalcGridFrame(grid)) return;
    SInt32 y = grid.top + GetFixedRowsHeight();
    for (SInt32 r = std::max<SInt32>(mTopRow, mFixedRows); y < grid.bottom && r < mRows; ++r) {
        y += GetRowHeight(r) + mGridLineWidth;
        ++mVisibleRows;
    }
    SInt32 x = grid.left + GetFixedColsWidth();
    for (SInt32 c = std::max<SInt32>(mLeftCol, mFixedCols); x < grid.right && c < mCols; ++c) {
        x += GetColWidth(c) + mGridLineWidth;
        ++mVisibleCols;
    }
}

bool CGridView::CellShown(SInt32 inRow, SInt32 inCol) const
{
    const bool rowShown = IsFixedRow(inRow) || (inRow >= mTopRow && inRow <= LastVisibleRow());
    const bool colShown = IsFixedCol(inCol) || (inCol >= mLeftCol && inCol <= LastVisibleCol());
    return rowShown && colShown;
}

bool CGridView::GetCellRect(const SCell32& inCell, Rect& outRect) const
{
    outRect = Rect{0, 0, 0, 0};
    Rect grid;
    if (!IsValidCell(inCell) || !CalcGridFrame(grid) || !CellShown(inCell.row, inCell.col)) return false;
    SInt32 top = grid.top;
    if (IsFixedRow(inCell.row)) {
        for (SInt32 r = 0; r < inCell.row; ++r) top += GetRowHeight(r) + mGridLineWidth;
    } else {
        top += GetFixedRowsHeight();
        for (SInt32 r = mTopRow; r < inCell.row; ++r) top += GetRowHeight(r) + mGridLineWidth;
    }
    SInt32 left = grid.left;
    if (IsFixedCol(inCell.col)) {
        for (SInt32 c = 0; c < inCell.col; ++c) left += GetColWidth(c) + mGridLineWidth;
    } else {
        left += GetFixedColsWidth();
        for (SInt32 c = mLeftCol; c < inCell.col; ++c) left += GetColWidth(c) + mGridLineWidth;
    }
    outRect.top = Clamp16(top);
    outRect.left = Clamp16(left);
    outRect.bottom = Clamp16(top + GetRowHeight(inCell.row));
    outRect.right = Clamp16(left + GetColWidth(inCell.col));
    return true;
}

void CGridView::FindCellHitBy(const Point& inLocal, SCell32& outCell) const
{
    outCell = SCell32();
    Rect grid;
    if (!CalcGridFrame(grid) || !PtInRect(inLocal, &grid)) return;

    SInt32 edge = grid.top;
    for (SInt32 r = 0; r < mFixedRows && r < mRows && outCell.row < 0; ++r) {
        edge += GetRowHeight(r) + mGridLineWidth;
        if (edge >= inLocal.v) outCell.row = r;
    }
    if (outCell.row < 0) {
        edge = grid.top + GetFixedRowsHeight();
        for (SInt32 r = mTopRow; r <= LastVisibleRow() && outCell.row < 0; ++r) {
            edge += GetRowHeight(r) + mGridLineWidth;
            if (edge >= inLocal.v) outCell.row = r;
        }
    }
    edge = grid.left;
    for (SInt32 c = 0; c < mFixedCols && c < mCols && outCell.col < 0; ++c) {
        edge += GetColWidth(c) + mGridLineWidth;
        if (edge >= inLocal.h) outCell.col = c;
    }
    if (outCell.col < 0) {
        edge = grid.left + GetFixedColsWidth();
        for (SInt32 c = mLeftCol; c <= LastVisibleCol() && outCell.col < 0; ++c) {
            edge += GetColWidth(c) + mGridLineWidth;
            if (edge >= inLocal.h) outCell.col = c;
        }
    }
}

void CGridView::FindCellCloseBy(const Point& inLocal, SCell32& outCell) const
{
    outCell = SCell32();
    Rect scroll;
    if (!CalcScrollFrame(scroll)) return;
    SInt32 edge = scroll.top;
    for (SInt32 r = mTopRow; r <= LastVisibleRow() && outCell.row < 0; ++r) {
        edge += GetRowHeight(r) + mGridLineWidth;
        if (edge >= inLocal.v) outCell.row = r;
    }
    if (outCell.row < 0 && mVisibleRows > 0) outCell.row = LastVisibleRow();
    edge = scroll.left;
    for (SInt32 c = mLeftCol; c <= LastVisibleCol() && outCell.col < 0; ++c) {
        edge += GetColWidth(c) + mGridLineWidth;
        if (edge >= inLocal.h) outCell.col = c;
    }
    if (outCell.col < 0 && mVisibleCols > 0) outCell.col = LastVisibleCol();
}

// ---------------------------------------------------------------------------------------------
// Drawing

void CGridView::DrawSelf()
{
    if (!mInitialized) return;
    StColorPenState saved;
    PenNormal();
    BackPat(GetWhitePat());
    if (mFramed) {
        PenNormal();
        RGBForeColor(&mForeColor);
        RGBBackColor(&mBackColor);
        DrawFrame();
    }
    RGBForeColor(&mForeColor);
    RGBBackColor(&mBackColor);
    Rect grid;
    if (HasAttribute(kGridEraseBack) && CalcGridFrame(grid)) EraseRect(&grid);
    if (mFixedRows > 0) PaintFixedRow();
    if (mFixedCols > 0) PaintFixedCol();
    if (mGridLineWidth > 0) DrawGridLine();
    DrawAllCells(nullptr);
    if (HasAttribute(kGridSelectable)) InvertSelection(StRegion(GetHiliteRgn()), IsActive() && IsEnabled());
}

void CGridView::DrawFrame()
{
    Rect frame;
    if (!CalcLocalFrameRect(frame)) return;
    FrameRect(&frame);
    if (mHasVertScrollBar) {
        MoveTo(frame.right - mScrollBarWidth, frame.top);
        LineTo(frame.right - mScrollBarWidth, frame.bottom - 1);
    }
    if (mHasHorizScrollBar) {
        MoveTo(frame.left, frame.bottom - mScrollBarWidth);
        LineTo(frame.right - 1, frame.bottom - mScrollBarWidth);
    }
}

void CGridView::PaintFixedRow()
{
    Rect grid, last;
    if (!CalcGridFrame(grid)) return;
    StClipRgnState clip;
    clip.ClipToIntersection(grid);
    Rect r = grid;
    r.bottom = Clamp16(grid.top + GetFixedRowsHeight() - mGridLineWidth + 1);
    if (GetCellRect(SCell32(0, std::max<SInt32>(LastVisibleCol(), mFixedCols - 1)), last)) r.right = last.right + 1;
    RGBForeColor(&mFixedColor);
    PaintRect(&r);
    RGBForeColor(&mForeColor);
}

void CGridView::PaintFixedCol()
{
    Rect grid, last;
    if (!CalcGridFrame(grid)) return;
    StClipRgnState clip;
    clip.ClipToIntersection(grid);
    Rect r = grid;
    r.right = Clamp16(grid.left + GetFixedColsWidth() - mGridLineWidth + 1);
    if (GetCellRect(SCell32(std::max<SInt32>(LastVisibleRow(), mFixedRows - 1), 0), last)) r.bottom = last.bottom + 1;
    RGBForeColor(&mFixedColor);
    PaintRect(&r);
    RGBForeColor(&mForeColor);
}

void CGridView::DrawGridLine()
{
    Rect grid;
    if (!CalcGridFrame(grid)) return;
    StClipRgnState clip;
    clip.ClipToIntersection(grid);
    PenSize(mGridLineWidth, mGridLineWidth);
    const SInt16 lw = mGridLineWidth;

    Rect cell;
    SInt32 right = grid.left, bottom = grid.top;
    if (GetCellRect(SCell32(mFixedRows > 0 ? 0 : mTopRow, std::max<SInt32>(LastVisibleCol(), mFixedCols - 1)), cell))
        right = cell.right + 1;
    if (GetCellRect(SCell32(std::max<SInt32>(LastVisibleRow(), mFixedRows - 1), mFixedCols > 0 ? 0 : mLeftCol), cell))
        bottom = cell.bottom + 1;
    SInt32 top = grid.top, left = grid.left;
    const SInt32 fixedRowsHeight = GetFixedRowsHeight(), fixedColsWidth = GetFixedColsWidth();
    auto line = [](SInt32 h, SInt32 v, SInt32 dh, SInt32 dv) {
        MoveTo(Clamp16(h), Clamp16(v));
        Line(Clamp16(dh), Clamp16(dv));
    };

    RGBForeColor(&mFixedLineColor);
    if (mFixedRows > 0) {
        if (HasAttribute(kGridFixedHorizLines))
            for (SInt32 r = 0; r < mFixedRows && r < mRows; ++r)
                if (GetCellRect(SCell32(r, mFixedCols > 0 ? 0 : mLeftCol), cell)) line(left, cell.bottom, right - left - 1, 0);
        if (HasAttribute(kGridFixedVertLines))
            for (SInt32 c = mLeftCol; c <= LastVisibleCol(); ++c)
                if (GetCellRect(SCell32(0, c), cell)) line(cell.right, top, 0, fixedRowsHeight - lw);
    }
    if (mFixedCols > 0) {
        if (HasAttribute(kGridFixedVertLines))
            for (SInt32 c = 0; c < mFixedCols && c < mCols; ++c)
                if (GetCellRect(SCell32(mFixedRows > 0 ? 0 : mTopRow, c), cell)) line(cell.right, top, 0, bottom - top - 1);
        if (HasAttribute(kGridFixedHorizLines))
            for (SInt32 r = mTopRow; r <= LastVisibleRow(); ++r)
                if (GetCellRect(SCell32(r, 0), cell)) line(left, cell.bottom, fixedColsWidth - lw, 0);
    }
    RGBForeColor(&mGridLineColor);
    if (HasAttribute(kGridBodyHorizLines) && mCols > mFixedCols) {
        SInt32 l = left + (mFixedCols > 0 ? fixedColsWidth : 0);
        for (SInt32 r = mTopRow; r <= LastVisibleRow(); ++r)
            if (GetCellRect(SCell32(r, mLeftCol), cell)) line(l, cell.bottom, right - l - 1, 0);
    }
    if (HasAttribute(kGridBodyVertLines) && mRows > mFixedRows) {
        SInt32 t = top + (mFixedRows > 0 ? fixedRowsHeight : 0);
        for (SInt32 c = mLeftCol; c <= LastVisibleCol(); ++c)
            if (GetCellRect(SCell32(mTopRow, c), cell)) line(cell.right, t, 0, bottom - t - 1);
    }
    RGBForeColor(&mForeColor);
    PenNormal();
}

void CGridView::DrawAllCells(RgnHandle inUpdateRgn)
{
    Rect grid;
    if (!CalcGridFrame(grid)) return;
    StClipRgnState clip;
    clip.ClipToIntersection(grid);
    const SInt32 lastRow = LastVisibleRow(), lastCol = LastVisibleCol();
    if (mFixedRows > 0) {
        if (mFixedCols > 0) DrawCells(SCell32(0, 0), SCell32(mFixedRows - 1, mFixedCols - 1), inUpdateRgn);
        if (mVisibleCols > 0) DrawCells(SCell32(0, mLeftCol), SCell32(mFixedRows - 1, lastCol), inUpdateRgn);
    }
    if (mFixedCols > 0 && mVisibleRows > 0) DrawCells(SCell32(mTopRow, 0), SCell32(lastRow, mFixedCols - 1), inUpdateRgn);
    if (mVisibleRows > 0 && mVisibleCols > 0) DrawCells(SCell32(mTopRow, mLeftCol), SCell32(lastRow, lastCol), inUpdateRgn);
}

void CGridView::DrawCells(const SCell32& inFirst, const SCell32& inLast, RgnHandle inUpdateRgn)
{
    const SInt32 lastRow = std::min(inLast.row, mRows - 1);
    const SInt32 lastCol = std::min(inLast.col, mCols - 1);
    Rect first;
    if (!GetCellRect(inFirst, first)) return;
    SInt32 top = first.top;
    for (SInt32 r = inFirst.row; r <= lastRow; ++r) {
        const SInt16 h = GetRowHeight(r);
        SInt32 left = first.left;
        for (SInt32 c = inFirst.col; c <= lastCol; ++c) {
            const SInt16 w = GetColWidth(c);
            Rect cell{Clamp16(top), Clamp16(left), Clamp16(top + h), Clamp16(left + w)};
            if (inUpdateRgn == nullptr || RectInRgn(&cell, inUpdateRgn)) DrawCell(SCell32(r, c), cell);
            left += w + mGridLineWidth;
        }
        top += h + mGridLineWidth;
    }
}

void CGridView::DrawCell(const SCell32&, const Rect&) {}

// ---------------------------------------------------------------------------------------------
// Refreshing

void CGridView::RefreshArea(Rect inArea)
{
    Rect grid;
    if (!CalcGridFrame(grid)) return;
    if (!SectRect(&inArea, &grid, &inArea)) return;
    RefreshRect(inArea);
}

void CGridView::RefreshRows(SInt32 inFromRow, SInt32 inCount)
{
    Rect grid;
    if (!CalcGridFrame(grid)) return;
    Rect area = grid;
    if (mRows > 0) {
        area = Rect{0, 0, 0, 0};
        Rect cell;
        if (inFromRow < mRows) {
            if (!IsFixedRow(inFromRow) && inFromRow < mTopRow) {
                if (inCount > 0) inCount = std::max<SInt32>(0, inCount - (mTopRow - inFromRow));
                inFromRow = mTopRow;
            }
            // Any shown column gives the row's top; a fixed one is shown even when no scrolled one is.
            if (GetCellRect(SCell32(inFromRow, mFixedCols > 0 ? 0 : mLeftCol), cell)) {
                area = Rect{cell.top, grid.left, grid.bottom, grid.right};
                if (inCount > 0) {
                    Rect lastCell;
                    if (GetCellRect(SCell32(inFromRow + inCount - 1, mLeftCol), lastCell))
                        area.bottom = Clamp16(lastCell.bottom + mGridLineWidth);
                }
            }
        } else if (GetCellRect(SCell32(mRows - 1, mFixedCols > 0 ? 0 : mLeftCol), cell)) {
            area = Rect{Clamp16(cell.bottom + mGridLineWidth), grid.left, grid.bottom, grid.right};
        }
    }
    if (!EmptyRect(&area)) RefreshArea(area);
}

void CGridView::RefreshCols(SInt32 inFromCol, SInt32 inCount)
{
    Rect grid;
    if (!CalcGridFrame(grid)) return;
    Rect area = grid;
    if (mCols > 0) {
        area = Rect{0, 0, 0, 0};
        Rect cell;
        if (inFromCol < mCols) {
            if (!IsFixedCol(inFromCol) && inFromCol < mLeftCol) {
                if (inCount > 0) inCount = std::max<SInt32>(0, inCount - (mLeftCol - inFromCol));
                inFromCol = mLeftCol;
            }
            if (GetCellRect(SCell32(mTopRow, inFromCol), cell) || GetCellRect(SCell32(0, inFromCol), cell)) {
                area = Rect{grid.top, cell.left, grid.bottom, grid.right};
                if (inCount > 0) {
                    Rect lastCell;
                    if (GetCellRect(SCell32(mTopRow, inFromCol + inCount - 1), lastCell))
                        area.right = Clamp16(lastCell.right + mGridLineWidth);
                }
            }
        } else if (GetCellRect(SCell32(mTopRow, mCols - 1), cell) || GetCellRect(SCell32(0, mCols - 1), cell)) {
            area = Rect{grid.top, Clamp16(cell.right + mGridLineWidth), grid.bottom, grid.right};
        }
    }
    if (!EmptyRect(&area)) RefreshArea(area);
}

void CGridView::RefreshCell(const SCell32& inCell)
{
    Rect cell;
    if (GetCellRect(inCell, cell)) RefreshArea(cell);
}

void CGridView::ResizeFrameBy(SInt16 inWidthDelta, SInt16 inHeightDelta, Boolean inRefresh)
{
    CView::ResizeFrameBy(inWidthDelta, inHeightDelta, inRefresh);
    ResizeImageTo(mFrameSize.width, mFrameSize.height, false);
    CalcVisible();
    AdjustScrollBars();
    AdjustScrollPos(false);
    if (inRefresh) Refresh();
}

void CGridView::HideSelf()
{
    if (IsOnDuty()) SwitchTarget(GetSuperCommander());
}

// ---------------------------------------------------------------------------------------------
// Selection and hiliting

void CGridView::SetSelection(const SCell32& inAnchor, const SCell32& inEnd)
{
    if (!HasAttribute(kGridSelectable)) return;
    const SCell32 oldCurrent = mCurrentCell;
    const SRect32 oldSelection = mSelection;
    if (!IsValidCell(inAnchor) || !IsValidCell(inEnd)) {
        mCurrentCell = SCell32();
        mSelection = SRect32{-1, -1, -1, -1};
    } else {
        mCurrentCell = inAnchor;
        if (IsFixedRow(mCurrentCell.row)) mCurrentCell.row = mFixedRows;
        if (IsFixedCol(mCurrentCell.col)) mCurrentCell.col = mFixedCols;
        mSelection.left = mCurrentCell.col;
        mSelection.top = mCurrentCell.row;
        if (HasAttribute(kGridRangeSelect)) {
            mSelection.right = IsFixedCol(inEnd.col) ? mFixedCols : inEnd.col;
            mSelection.bottom = IsFixedRow(inEnd.row) ? mFixedRows : inEnd.row;
        } else {
            mSelection.right = mSelection.left;
            mSelection.bottom = mSelection.top;
        }
    }
    // A selection always holds whole rows; an empty one stays empty.
    if (HasAttribute(kGridWholeRows) && mSelection.top >= 0) {
        mSelection.left = 0;
        mSelection.right = mCols - 1;
    }
    if (!(mCurrentCell == oldCurrent) || !(mSelection == oldSelection)) SelectionChanged(oldCurrent, oldSelection);
}

void CGridView::SetCurrentCell(const SCell32& inCell)
{
    if (!HasAttribute(kGridSelectable)) return;
    const SCell32 oldCurrent = mCurrentCell;
    mCurrentCell = inCell;
    if (mSelection.left == -1) mSelection.left = inCell.col;
    if (mSelection.right == -1) mSelection.right = inCell.col;
    if (mSelection.top == -1) mSelection.top = inCell.row;
    if (mSelection.bottom == -1) mSelection.bottom = inCell.row;
    SelectionChanged(oldCurrent, mSelection);
}

void CGridView::GetSelection(SCell32& outTopLeft, SCell32& outBottomRight) const
{
    outTopLeft = SCell32(std::min(mSelection.top, mSelection.bottom), std::min(mSelection.left, mSelection.right));
    outBottomRight = SCell32(std::max(mSelection.top, mSelection.bottom), std::max(mSelection.left, mSelection.right));
}

bool CGridView::IsSelected(SCell32 inCell) const
{
    SCell32 tl, br;
    GetSelection(tl, br);
    if (tl.row < 0 || tl.col < 0) return false;
    return inCell.row >= tl.row && inCell.row <= br.row && inCell.col >= tl.col && inCell.col <= br.col;
}

RgnHandle CGridView::GetHiliteRgn()
{
    StRegion rgn;
    SCell32 tl, br;
    GetSelection(tl, br);
    Rect grid;
    if (tl.row < 0 || tl.col < 0 || !CalcGridFrame(grid)) return rgn.Release();

    SCell32 first, last;
    bool goesOnBelow = false, goesOnRight = false;
    if (HasAttribute(kGridRangeSelect)) {
        if (!HasAttribute(kGridWholeRows)) {
            if (mFixedRows > 0 && tl.row == mFixedRows && br.row == mRows - 1) tl.row = 0;
            if (mFixedCols > 0 && tl.col == mFixedCols && br.col == mCols - 1) tl.col = 0;
        }
        first.row = (tl.row == 0 && mFixedRows > 0) ? 0 : std::max(tl.row, mTopRow);
        last.row = std::min(br.row, LastVisibleRow());
        first.col = (tl.col == 0 && mFixedCols > 0) ? 0 : std::max(tl.col, mLeftCol);
        last.col = std::min(br.col, LastVisibleCol());
        if (first.row > last.row || first.col > last.col) return rgn.Release();
        goesOnBelow = br.row > LastVisibleRow();
        goesOnRight = br.col > LastVisibleCol();
    } else {
        first = last = mCurrentCell;
    }
    Rect a, b;
    if (!GetCellRect(first, a) || !GetCellRect(last, b)) return rgn.Release();
    Rect r{a.top, a.left, b.bottom, b.right};
    if (goesOnBelow) r.bottom = Clamp16(r.bottom + mGridLineWidth);
    if (goesOnRight) r.right = Clamp16(r.right + mGridLineWidth);
    if (!SectRect(&r, &grid, &r)) return rgn.Release();
    RectRgn(rgn, &r);
    Rect current;
    if (!HasAttribute(kGridHiliteCurrent) && GetCellRect(mCurrentCell, current)) {
        InsetRect(&current, 1, 1);
        StRegion hole(current);
        DiffRgn(rgn, hole, rgn);
    }
    return rgn.Release();
}

void CGridView::SetHiliteMode() { ::SetHiliteMode(); }

void CGridView::InvertSelection(RgnHandle inRgn, bool inActive)
{
    if (inRgn == nullptr || EmptyRgn(inRgn)) return;
    Rect grid;
    if (!CalcGridFrame(grid)) return;
    StClipRgnState clip;
    clip.ClipToIntersection(grid);
    StColorPenState saved;
    saved.Normalize();
    BackPat(GetWhitePat());
    if (inActive) {
        SetHiliteMode();
        InvertRgn(inRgn);
    } else {
        PenSize(1, 1);
        PenMode(patXor);
        FrameRgn(inRgn);
    }
}

void CGridView::HiliteSelection(bool inActive, bool)
{
    if (!mInitialized || !FocusDraw()) return;
    StRegion rgn(GetHiliteRgn());
    InvertSelection(rgn, inActive);
}

void CGridView::ActivateSelection()
{
    HiliteSelection(false, false);
    HiliteSelection(true, true);
}

void CGridView::DeactivateSelection()
{
    HiliteSelection(true, false);
    HiliteSelection(false, true);
}

void CGridView::ActivateSelf()
{
    if (IsVisible() && HasAttribute(kGridSelectable)) ActivateSelection();
}

void CGridView::DeactivateSelf()
{
    if (IsVisible() && HasAttribute(kGridSelectable)) DeactivateSelection();
}

void CGridView::SelectionChanged(const SCell32& inOldCurrent, const SRect32& inOldSelection)
{
    if (!mInitialized || !FocusDraw()) return;
    const SCell32 newCurrent = mCurrentCell;
    const SRect32 newSelection = mSelection;
    mCurrentCell = inOldCurrent;
    mSelection = inOldSelection;
    StRegion oldRgn(GetHiliteRgn());
    mCurrentCell = newCurrent;
    mSelection = newSelection;

    const bool active = IsActive() && IsEnabled();
    // Inactive: the old outline goes by framing it again.
    if (!active) InvertSelection(oldRgn, false);
    StRegion newRgn(GetHiliteRgn());
    if (active) XorRgn(newRgn, oldRgn, newRgn);
    InvertSelection(newRgn, active);
}

// ---------------------------------------------------------------------------------------------
// Mouse

void CGridView::ClickSelf(const SMouseDownEvent& inMouseDown)
{
    if (HasAttribute(kGridTakeTarget)) SwitchTarget(this);
    if (!FocusDraw()) return;
    const Point p = inMouseDown.whereLocal;
    if (const SInt32 row = FindRowToResize(p); row >= 0) ResizeRowHeight(row, p);
    else if (const SInt32 col = FindColToResize(p); col >= 0) ResizeColWidth(col, p);
    else ClickLoop(inMouseDown);
}

void CGridView::ClickCell(const SCell32& inCell, SInt16 inModifiers)
{
    SCell32 anchor =
        (HasAttribute(kGridRangeSelect) && (inModifiers & shiftKey) != 0 && IsValidCell(mCurrentCell)) ? mCurrentCell
                                                                                                       : inCell;
    SCell32 end = inCell;
    if (IsFixedRow(inCell.row)) {
        if (!HasAttribute(kGridRangeSelect) || HasAttribute(kGridWholeRows)) return;
        anchor.row = mFixedRows;
        end.row = mRows - 1;
    }
    if (IsFixedCol(inCell.col)) {
        if (!HasAttribute(kGridRangeSelect)) return;
        anchor.col = mFixedCols;
        end.col = mCols - 1;
    }
    SetSelection(anchor, end);
}

bool CGridView::ClickLoop(const SMouseDownEvent& inMouseDown)
{
    SCell32 cell;
    FindCellHitBy(inMouseDown.whereLocal, cell);
    if (!IsValidCell(cell)) return false;
    const bool inFixedRow = IsFixedRow(cell.row);
    const bool inFixedCol = IsFixedCol(cell.col);
    Rect scroll;
    CalcScrollFrame(scroll);
    SInt16 modifiers = static_cast<SInt16>(inMouseDown.macEvent.modifiers);
    ClickCell(cell, modifiers);
    SCell32 lastCell = cell;
    bool moved = false;
    while (StillDown()) {
        modifiers |= shiftKey;
        if (!FocusDraw()) break;
        Point mouse;
        GetMouse(&mouse);
        if (mAutoScroll) {
            SInt32 dx = 0, dy = 0;
            if (!inFixedCol) {
                if (mouse.h < scroll.left) dx = -1;
                else if (mouse.h >= scroll.right) dx = 1;
            }
            if (!inFixedRow) {
                if (mouse.v < scroll.top) dy = -1;
                else if (mouse.v >= scroll.bottom) dy = 1;
            }
            if (dx || dy) {
                ScrollBy(dx, dy, true);
                FocusDraw();
            }
        }
        SCell32 close;
        FindCellCloseBy(mouse, close);
        if (!IsValidCell(close)) continue;
        close.row = inFixedRow ? std::min<SInt32>(close.row, mFixedRows - 1) : std::max(close.row, mTopRow);
        close.col = inFixedCol ? std::min<SInt32>(close.col, mFixedCols - 1) : std::max(close.col, mLeftCol);
        if (IsValidCell(close) && !(close == lastCell)) {
            ClickCell(close, modifiers);
            lastCell = close;
            moved = true;
        }
    }
    return !moved;
}

Boolean CGridView::PointsAreClose(Point inFirstPt, Point inSecondPt) const
{
    // The points come in global coordinates.
    GlobalToPortPoint(inFirstPt);
    PortToLocalPoint(inFirstPt);
    GlobalToPortPoint(inSecondPt);
    PortToLocalPoint(inSecondPt);
    SCell32 a, b;
    FindCellHitBy(inFirstPt, a);
    FindCellHitBy(inSecondPt, b);
    return IsValidCell(a) && a == b;
}

void CGridView::AdjustMouseSelf(Point inPortPt, const EventRecord& inMacEvent, RgnHandle outMouseRgn)
{
    if (outMouseRgn) SetRectRgn(outMouseRgn, inMacEvent.where.h, inMacEvent.where.v, inMacEvent.where.h + 1,
                                inMacEvent.where.v + 1);
    Point local = inPortPt;
    PortToLocalPoint(local);
    if (FindRowToResize(local) >= 0) {
        if (CursHandle c = GetCursor(kGridRowResizeCursor)) SetCursor(*c);
    } else if (FindColToResize(local) >= 0) {
        if (CursHandle c = GetCursor(kGridColResizeCursor)) SetCursor(*c);
    } else {
        Cursor arrow;
        SetCursor(GetQDGlobalsArrow(&arrow));
    }
}

SInt32 CGridView::FindRowToResize(Point inLocal) const
{
    if (!HasAttribute(kGridResizeRows) || mFixedCols == 0) return -1;
    Rect grid;
    if (!CalcGridFrame(grid)) return -1;
    Rect zone = grid;
    zone.right = Clamp16(grid.left + GetFixedColsWidth() - mGridLineWidth);
    if (!PtInRect(inLocal, &zone)) return -1;
    SInt32 edge = grid.top + GetFixedRowsHeight();
    SInt32 best = -1, bestDistance = 3;
    for (SInt32 r = mTopRow; r <= LastVisibleRow(); ++r) {
        edge += GetRowHeight(r) + mGridLineWidth;
        const SInt32 d = std::abs(inLocal.v - (edge - mGridLineWidth / 2));
        if (d < bestDistance) {
            bestDistance = d;
            best = r;
        }
        if (edge > grid.bottom) break;
    }
    return best;
}

SInt32 CGridView::FindColToResize(Point inLocal) const
{
    if (!HasAttribute(kGridResizeCols) || mFixedRows == 0) return -1;
    Rect grid;
    if (!CalcGridFrame(grid)) return -1;
    Rect zone = grid;
    zone.bottom = Clamp16(grid.top + GetFixedRowsHeight() - mGridLineWidth);
    if (!PtInRect(inLocal, &zone)) return -1;
    SInt32 edge = grid.left + GetFixedColsWidth();
    SInt32 best = -1, bestDistance = 3;
    for (SInt32 c = mLeftCol; c <= LastVisibleCol(); ++c) {
        edge += GetColWidth(c) + mGridLineWidth;
        const SInt32 d = std::abs(inLocal.h - (edge - mGridLineWidth / 2));
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
        if (edge > grid.right) break;
    }
    return best;
}

void CGridView::ResizeRowHeight(SInt32 inRow, Point inLocal)
{
    Rect cell, grid;
    if (!GetCellRect(SCell32(inRow, 0), cell) || !CalcGridFrame(grid)) return;
    const SInt32 offset = inLocal.v - cell.bottom;
    SInt32 pos = cell.bottom;
    {
        StColorPenState saved;
        saved.Normalize();
        PenPat(GetGrayPat());
        PenMode(patXor);
        auto draw = [&](SInt32 v) {
            MoveTo(grid.left, Clamp16(v));
            LineTo(grid.right - 1, Clamp16(v));
        };
        draw(pos);
        while (StillDown()) {
            Point mouse;
            GetMouse(&mouse);
            const SInt32 want = std::clamp<SInt32>(mouse.v - offset, cell.top, grid.bottom);
            if (want != pos) {
                draw(pos);
                pos = want;
                draw(pos);
            }
        }
        draw(pos);
    }
    if (pos != cell.bottom) SetRowHeight(Clamp16(pos - cell.top), 1, inRow, true);
}

void CGridView::ResizeColWidth(SInt32 inCol, Point inLocal)
{
    Rect cell, grid;
    if (!GetCellRect(SCell32(0, inCol), cell) || !CalcGridFrame(grid)) return;
    const SInt32 offset = inLocal.h - cell.right;
    SInt32 pos = cell.right;
    {
        StColorPenState saved;
        saved.Normalize();
        PenPat(GetGrayPat());
        PenMode(patXor);
        auto draw = [&](SInt32 h) {
            MoveTo(Clamp16(h), grid.top);
            LineTo(Clamp16(h), grid.bottom - 1);
        };
        draw(pos);
        while (StillDown()) {
            Point mouse;
            GetMouse(&mouse);
            const SInt32 want = std::clamp<SInt32>(mouse.h - offset, cell.left, grid.right);
            if (want != pos) {
                draw(pos);
                pos = want;
                draw(pos);
            }
        }
        draw(pos);
    }
    if (pos != cell.right) SetColWidth(Clamp16(pos - cell.left), 1, inCol, true);
}

// ---------------------------------------------------------------------------------------------
// Scrolling

void CGridView::MakeScrollBars(bool inLiveTracking)
{
    const SInt16 w = mScrollBarWidth;
    if (mHasHorizScrollBar) {
        SPaneInfo info;
        info.paneID = kGridHorizScrollBarID;
        info.left = 0;
        info.top = mFrameSize.height - w;
        info.width = static_cast<SInt16>(mFrameSize.width - (mHasVertScrollBar ? w - 1 : 0));
        info.height = w;
        info.bindings = SBooleanRect{true, false, true, true};
        info.superView = this;
        mHorizScrollBar = new LScrollBar(info, msg_Nothing, 0, 0, 0, inLiveTracking);
        mHorizScrollBar->AddListener(this);
    }
    if (mHasVertScrollBar) {
        SPaneInfo info;
        info.paneID = kGridVertScrollBarID;
        info.left = mFrameSize.width - w;
        info.top = 0;
        info.width = w;
        info.height = static_cast<SInt16>(mFrameSize.height - (mHasHorizScrollBar ? w - 1 : 0));
        info.bindings = SBooleanRect{false, true, true, true};
        info.superView = this;
        mVertScrollBar = new LScrollBar(info, msg_Nothing, 0, 0, 0, inLiveTracking);
        mVertScrollBar->AddListener(this);
    }
}

SInt32 CGridView::CalcRowDistance(SInt32 inFrom, SInt32 inTo, SInt32 inLimit) const
{
    const SInt32 lo = std::min(inFrom, inTo), hi = std::max(inFrom, inTo);
    SInt32 sum = 0;
    for (SInt32 r = lo; r < hi && sum <= inLimit; ++r) sum += GetRowHeight(r) + mGridLineWidth;
    return inTo < inFrom ? -sum : sum;
}

SInt32 CGridView::CalcColDistance(SInt32 inFrom, SInt32 inTo, SInt32 inLimit) const
{
    const SInt32 lo = std::min(inFrom, inTo), hi = std::max(inFrom, inTo);
    SInt32 sum = 0;
    for (SInt32 c = lo; c < hi && sum <= inLimit; ++c) sum += GetColWidth(c) + mGridLineWidth;
    return inTo < inFrom ? -sum : sum;
}

void CGridView::CalcVertScrollRange(SInt32& outMin, SInt32& outMax) const
{
    outMin = mFixedRows;
    outMax = mRows - 1;
    Rect frame;
    if (outMin < mRows - 1 && CalcScrollFrame(frame)) {
        SInt32 y = frame.bottom;
        for (; outMax >= 0; --outMax) {
            y -= GetRowHeight(outMax);
            if (y < frame.top) break;
            y -= mGridLineWidth;
        }
        if (mRows > 0 && frame.bottom - frame.top >= GetRowHeight(mRows - 1)) ++outMax;
    }
    outMax = std::max(outMax, outMin);
    if (!mReconcileRows) outMax = std::max(outMax, mTopRow);
}

void CGridView::CalcHorizScrollRange(SInt32& outMin, SInt32& outMax) const
{
    outMin = mFixedCols;
    outMax = mCols - 1;
    Rect frame;
    if (outMin < mCols - 1 && CalcScrollFrame(frame)) {
        SInt32 x = frame.right;
        for (; outMax >= 0; --outMax) {
            x -= GetColWidth(outMax);
            if (x < frame.left) break;
            x -= mGridLineWidth;
        }
        if (mCols > 0 && frame.right - frame.left >= GetColWidth(mCols - 1)) ++outMax;
    }
    outMax = std::max(outMax, outMin);
    if (!mReconcileCols) outMax = std::max(outMax, mLeftCol);
}

void CGridView::ScrollTo(SInt32 inLeftCol, SInt32 inTopRow, bool inRefresh)
{
    SInt32 lo = 0, hi = 0;
    CalcHorizScrollRange(lo, hi);
    if (!mReconcileCols) hi = mCols - 1;
    inLeftCol = std::max(inLeftCol, lo);
    inLeftCol = std::min(inLeftCol, hi);
    CalcVertScrollRange(lo, hi);
    if (!mReconcileRows) hi = mRows - 1;
    inTopRow = std::max(inTopRow, lo);
    inTopRow = std::min(inTopRow, hi);
    if (inLeftCol == mLeftCol && inTopRow == mTopRow) return;

    Rect frame;
    CalcScrollFrame(frame);
    const SInt32 dx = inLeftCol != mLeftCol ? CalcColDistance(mLeftCol, inLeftCol, frame.right - frame.left) : 0;
    const SInt32 dy = inTopRow != mTopRow ? CalcRowDistance(mTopRow, inTopRow, frame.bottom - frame.top) : 0;
    const bool draw = mInitialized && inRefresh && IsVisible();
    if (draw) {
        Rect horiz, vert;
        CalcHorizScrollFrame(horiz);
        CalcVertScrollFrame(vert);
        if (std::abs(dx) >= frame.right - frame.left || std::abs(dy) >= frame.bottom - frame.top) {
            if (dx != 0) RefreshArea(horiz);
            if (dy != 0) RefreshArea(vert);
        } else if (dx != 0 || dy != 0) {
            UpdateWindowNow();
            if (FocusDraw()) {
                if (HasAttribute(kGridEraseBack)) RGBBackColor(&mBackColor);
                else ApplyForeAndBackColors();
                StRegion uncoveredH, uncoveredV;
                if (dx != 0) {
                    ScrollRect(&horiz, Clamp16(-dx), 0, uncoveredH);
                    CView::SafeScrollRect(horiz, Clamp16(-dx), 0, uncoveredH, this);
                }
                if (dy != 0) {
                    ScrollRect(&vert, 0, Clamp16(-dy), uncoveredV);
                    CView::SafeScrollRect(vert, 0, Clamp16(-dy), uncoveredV, this);
                }
                Rect r;
                if (!EmptyRgn(uncoveredH)) RefreshArea(*GetRegionBounds(uncoveredH, &r));
                if (!EmptyRgn(uncoveredV)) RefreshArea(*GetRegionBounds(uncoveredV, &r));
            }
        }
    }
    mLeftCol = inLeftCol;
    mTopRow = inTopRow;
    CalcVisible();
    AdjustScrollBars();
    if (draw) UpdateWindowNow();
}

void CGridView::ScrollBy(SInt32 inDeltaCols, SInt32 inDeltaRows, bool inRefresh)
{
    if (inDeltaCols != 0 || inDeltaRows != 0) ScrollTo(mLeftCol + inDeltaCols, mTopRow + inDeltaRows, inRefresh);
}

void CGridView::MakeVisible(SInt32 inCol, SInt32 inRow, bool inRefresh)
{
    if (!IsValidCell(SCell32(inRow, inCol))) return;
    Rect frame;
    CalcScrollFrame(frame);
    const SInt32 frameWidth = frame.right - frame.left, frameHeight = frame.bottom - frame.top;
    SInt32 left = mLeftCol, top = mTopRow;
    if (!IsFixedCol(inCol)) {
        if (inCol <= mLeftCol || GetColWidth(inCol) >= frameWidth) {
            left = inCol;
        } else {
            SInt32 total = GetColWidth(inCol);
            SInt32 c = inCol;
            while (c > mLeftCol) {
                const SInt32 next = total + GetColWidth(c - 1) + mGridLineWidth;
                if (next > frameWidth) break;
                total = next;
                --c;
            }
            left = std::max(c, mLeftCol);
        }
    }
    if (!IsFixedRow(inRow)) {
        if (inRow <= mTopRow || GetRowHeight(inRow) >= frameHeight) {
            top = inRow;
        } else {
            SInt32 total = GetRowHeight(inRow);
            SInt32 r = inRow;
            while (r > mTopRow) {
                const SInt32 next = total + GetRowHeight(r - 1) + mGridLineWidth;
                if (next > frameHeight) break;
                total = next;
                --r;
            }
            top = std::max(r, mTopRow);
        }
    }
    ScrollTo(left, top, inRefresh);
}

void CGridView::AdjustScrollBars()
{
    if (mScrolling) return;
    SInt32 lo = 0, hi = 0;
    Rect cell, frame;
    if (mVertScrollBar) {
        CalcVertScrollRange(lo, hi);
        mVertScrollBar->SetMinValue(lo);
        mVertScrollBar->SetMaxValue(hi);
        mVertScrollBar->SetValue(mTopRow);
        SInt32 view = mVisibleRows;
        if (mVisibleRows > 1 && CalcVertScrollFrame(frame) &&
            (!GetCellRect(SCell32(LastVisibleRow(), mLeftCol), cell) || cell.bottom > frame.bottom))
            --view;
        mVertScrollBar->SetViewSize(view);
    }
    if (mHorizScrollBar) {
        CalcHorizScrollRange(lo, hi);
        mHorizScrollBar->SetMinValue(lo);
        mHorizScrollBar->SetMaxValue(hi);
        mHorizScrollBar->SetValue(mLeftCol);
        SInt32 view = mVisibleCols;
        if (mVisibleCols > 1 && CalcHorizScrollFrame(frame) &&
            (!GetCellRect(SCell32(mTopRow, LastVisibleCol()), cell) || cell.right > frame.right))
            --view;
        mHorizScrollBar->SetViewSize(view);
    }
}

void CGridView::AdjustScrollPos(bool inRefresh)
{
    SInt32 lo = 0, hi = 0;
    SInt32 top = mTopRow, left = mLeftCol;
    CalcVertScrollRange(lo, hi);
    if (top > hi) top = hi;
    CalcHorizScrollRange(lo, hi);
    if (left > hi) left = hi;
    if (top != mTopRow || left != mLeftCol) ScrollTo(left, top, inRefresh);
}

void CGridView::VertScroll(SInt16 inPart)
{
    if (mVertScrollBar == nullptr) return;
    SInt32 top = mTopRow;
    Rect frame;
    CalcScrollFrame(frame);
    const SInt32 frameHeight = frame.bottom - frame.top;
    switch (inPart) {
        case kControlUpButtonPart: --top; break;
        case kControlDownButtonPart: ++top; break;
        case kControlPageUpPart: {
            --top;
            if (top >= 0 && GetRowHeight(top) < frameHeight) {
                SInt32 sum = GetRowHeight(top) + mGridLineWidth;
                while (top > 0 && sum < frameHeight) {
                    --top;
                    sum += GetRowHeight(top) + mGridLineWidth;
                }
                if (sum >= frameHeight) ++top;
            }
            break;
        }
        case kControlPageDownPart: top += mVisibleRows < 2 ? 1 : mVisibleRows - 1; break;
        default: break;
    }
    top = std::clamp(top, mVertScrollBar->GetMinValue(), std::max(mVertScrollBar->GetMinValue(), mVertScrollBar->GetMaxValue()));
    if (top != mTopRow) {
        mScrolling = true;
        mVertScrollBar->SetValue(top);
        ScrollTo(mLeftCol, top, true);
        mScrolling = false;
    }
    mVertScrollBar->FocusDraw();
}

void CGridView::HorizScroll(SInt16 inPart)
{
    if (mHorizScrollBar == nullptr) return;
    SInt32 left = mLeftCol;
    Rect frame;
    CalcScrollFrame(frame);
    const SInt32 frameWidth = frame.right - frame.left;
    switch (inPart) {
        case kControlUpButtonPart: --left; break;
        case kControlDownButtonPart: ++left; break;
        case kControlPageUpPart: {
            --left;
            if (left >= 0 && GetColWidth(left) < frameWidth) {
                SInt32 sum = GetColWidth(left) + mGridLineWidth;
                while (left > 0 && sum < frameWidth) {
                    --left;
                    sum += GetColWidth(left) + mGridLineWidth;
                }
                if (sum >= frameWidth) ++left;
            }
            break;
        }
        case kControlPageDownPart: left += mVisibleCols < 2 ? 1 : mVisibleCols - 1; break;
        default: break;
    }
    left = std::clamp(left, mHorizScrollBar->GetMinValue(),
                      std::max(mHorizScrollBar->GetMinValue(), mHorizScrollBar->GetMaxValue()));
    if (left != mLeftCol) {
        mScrolling = true;
        mHorizScrollBar->SetValue(left);
        ScrollTo(left, mTopRow, true);
        mScrolling = false;
    }
    mHorizScrollBar->FocusDraw();
}

void CGridView::ThumbScroll(LScrollBar* inBar, SInt32 inValue)
{
    mScrolling = true;
    if (inBar == mHorizScrollBar) ScrollTo(inValue, mTopRow, true);
    else if (inBar == mVertScrollBar) ScrollTo(mLeftCol, inValue, true);
    mScrolling = false;
}

void CGridView::ListenToMessage(MessageT inMessage, void* ioParam)
{
    if (inMessage == msg_ScrollAction && ioParam) {
        const auto* action = static_cast<const SScrollBarAction*>(ioParam);
        if (action->part == kControlIndicatorPart) ThumbScroll(action->scrollBar, action->value);
        else if (action->scrollBar == mHorizScrollBar) HorizScroll(action->part);
        else if (action->scrollBar == mVertScrollBar) VertScroll(action->part);
    } else if (inMessage == msg_ThumbDragged && ioParam) {
        auto* bar = static_cast<LScrollBar*>(ioParam);
        ThumbScroll(bar, bar->GetValue());
        AdjustScrollBars();
    } else if (inMessage == msg_ControlClicked) {
        AdjustScrollBars();
    }
}

void CGridView::UpdateWindowNow()
{
    for (LView* v = GetSuperView(); v; v = v->GetSuperView())
        if (auto* window = dynamic_cast<LWindow*>(v)) {
            window->UpdatePort();
            return;
        }
}

// ---------------------------------------------------------------------------------------------
// Keys

Boolean CGridView::HandleKeyPress(const EventRecord& inKeyEvent)
{
    FocusDraw();
    const UInt16 ch = static_cast<UInt16>(inKeyEvent.message & charCodeMask);
    SInt16 status = kKeyPassUp;
    if (UKeyFilters::IsTECursorKey(ch) || UKeyFilters::IsNavigationKey(ch)) status = DoNavigationKey(inKeyEvent);
    else if (UKeyFilters::IsActionKey(ch)) status = DoActionKey(inKeyEvent);
    if (status == kKeyPassUp) return LCommander::HandleKeyPress(inKeyEvent);
    return true;
}

SInt16 CGridView::DoNavigationKey(const EventRecord& inKeyEvent)
{
    const bool extend = (inKeyEvent.modifiers & shiftKey) != 0 && HasAttribute(kGridRangeSelect);
    SCell32 anchor(mSelection.top, mSelection.left), end(mSelection.bottom, mSelection.right);
    const SRect32 copied = mSelection;
    const UInt16 ch = static_cast<UInt16>(inKeyEvent.message & charCodeMask);
    SCell32& moving = extend ? end : anchor;
    switch (ch) {
        case kLeftArrowCharCode: --moving.col; break;
        case kRightArrowCharCode: ++moving.col; break;
        case kUpArrowCharCode: --moving.row; break;
        case kDownArrowCharCode: ++moving.row; break;
        default: return kKeyPassUp;
    }
    if (!IsValidCell(anchor) || !IsValidCell(end)) return kKeyUsed;
    SCell32 show;
    if (extend) {
        SetSelection(anchor, end);
        show = end;
    } else {
        SetSelection(anchor, anchor);
        show = anchor;
    }
    const bool vertical = ch == kUpArrowCharCode || ch == kDownArrowCharCode;
    if (vertical && (HasAttribute(kGridWholeRows) || std::abs(copied.left - copied.right) == mCols - mFixedCols - 1))
        show.col = mLeftCol;
    if (!vertical && std::abs(copied.top - copied.bottom) == mRows - mFixedRows - 1) show.row = mTopRow;
    MakeVisible(show.col, show.row, true);
    return kKeyUsed;
}

SInt16 CGridView::DoActionKey(const EventRecord&) { return kKeyPassUp; }
