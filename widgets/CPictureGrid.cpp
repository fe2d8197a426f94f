/*
 * Maps cells to running indexes, row by row, and adds a double-click message to the grid.
 */
#include "widgets/CPictureGrid.h"

#include "platform/framework/LStream.h"

CPictureGrid::CPictureGrid(LStream* inStream) : CGridView(inStream) { *inStream >> mDoubleClickMessage; }

SInt32 CPictureGrid::CellToIndex(const SCell32& inCell) const
{
    if (mPictureSource == nullptr || !IsValidCell(inCell)) return -1;
    // With mCols 4, row 2 and column 1 give 9; IndexToCell takes 9 back to 9 / 4 = 2 and 9 % 4 =
    // 1.
    return inCell.row * mCols + inCell.col;
}

void CPictureGrid::IndexToCell(SInt32 inIndex, SCell32& outCell) const
{
    outCell = SCell32();
    // The test of mCols guards the division below.
    if (mPictureSource == nullptr || inIndex < 0 || mCols <= 0) return;
    outCell = SCell32(inIndex / mCols, inIndex % mCols);
}

bool CPictureGrid::CalcItemRect(SInt32 inIndex, Rect& outRect) const
{
    SCell32 cell;
    IndexToCell(inIndex, cell);
    return GetCellRect(cell, outRect);
}

// With no picture source no cell counts as hit.
void CPictureGrid::FindCellHitBy(const Point&, SCell32& outCell) const { outCell = SCell32(); }

void CPictureGrid::ClickSelf(const SMouseDownEvent& inMouseDown)
{
    CGridView::ClickSelf(inMouseDown);
    // A triple click broadcasts too, since any count above 1 passes.
    if (mDoubleClickMessage != msg_Nothing && GetClickCount() > 1) BroadcastMessage(mDoubleClickMessage, nullptr);
}
