/*
 * Maps between 1-based cells and image pixels in two ways. The equal-size geometry multiplies and
 * divides, asking the table for its row and column counts when it needs them. The geometry with
 * individual sizes keeps its own lists, so the table must report insertions and removals or hits
 * and dimensions no longer match it. Each list is an Axis whose running sums are marked dirty by a
 * change and rebuilt at the next position lookup.
 */
#include "platform/framework/LTableGeometry.h"

#include <algorithm>

#include "platform/framework/LTableView.h"

// ---- one size

LTableMonoGeometry::LTableMonoGeometry(LTableView* inTableView, UInt16 inColWidth, UInt16 inRowHeight)
    : LTableGeometry(inTableView), mColWidth(inColWidth), mRowHeight(inRowHeight)
{
}

void LTableMonoGeometry::GetImageCellBounds(const STableCell& inCell, SInt32& outLeft, SInt32& outTop,
                                            SInt32& outRight, SInt32& outBottom) const
{
    // Index 0 is treated as 1, and nothing checks the upper bound: with 20-pixel columns, column 3
    // spans 40 to 60 whether or not the table has it.
    const SInt32 col = static_cast<SInt32>(std::max<TableIndexT>(inCell.col, 1)) - 1;
    const SInt32 row = static_cast<SInt32>(std::max<TableIndexT>(inCell.row, 1)) - 1;
    outLeft = col * mColWidth;
    outRight = outLeft + mColWidth;
    outTop = row * mRowHeight;
    outBottom = outTop + mRowHeight;
}

namespace {

// The 1-based index under a position on an axis of equal sizes, clamped into 1..count.
TableIndexT FindEqual(SInt32 inPos, UInt16 inSize, TableIndexT inCount, Boolean& ioInside)
{
    // A zero size would divide by zero below, so it is answered here as index 1, outside.
    if (inCount == 0 || inSize == 0) {
        ioInside = false;
        return inCount == 0 ? 0 : 1;
    }
    // Negative positions must be caught before the division, which truncates toward zero: -5 / 16
    // is 0 and would pass as index 1.
    if (inPos < 0) {
        ioInside = false;
        return 1;
    }
    const TableIndexT index = static_cast<TableIndexT>(inPos / inSize) + 1;
    if (index > inCount) {
        ioInside = false;
        return inCount;
    }
    return index;
}

}  // namespace

Boolean LTableMonoGeometry::GetCellHitBy(const SPoint32& inImagePt, STableCell& outCell) const
{
    TableIndexT rows = 0, cols = 0;
    mTableView->GetTableSize(rows, cols);
    // FindEqual can only clear this flag, so it starts true and stays true only when both
    // directions hit.
    Boolean inside = true;
    outCell.row = FindEqual(inImagePt.v, mRowHeight, rows, inside);
    outCell.col = FindEqual(inImagePt.h, mColWidth, cols, inside);
    return inside;
}

void LTableMonoGeometry::GetTableDimensions(UInt32& outWidth, UInt32& outHeight) const
{
    TableIndexT rows = 0, cols = 0;
    mTableView->GetTableSize(rows, cols);
    outWidth = cols * mColWidth;
    outHeight = rows * mRowHeight;
}

// The row range is ignored because all rows share one height. The scroll unit is read first to
// keep its horizontal part, and its vertical part is at least 1 even for a height of 0.
void LTableMonoGeometry::SetRowHeight(UInt16 inHeight, TableIndexT, TableIndexT)
{
    if (inHeight == mRowHeight) return;
    mRowHeight = inHeight;
    SPoint32 unit;
    mTableView->GetScrollUnit(unit);
    unit.v = std::max<SInt32>(1, inHeight);
    mTableView->SetScrollUnit(unit);
    mTableView->GeometryChanged();
}

void LTableMonoGeometry::SetColWidth(UInt16 inWidth, TableIndexT, TableIndexT)
{
    if (inWidth == mColWidth) return;
    mColWidth = inWidth;
    SPoint32 unit;
    mTableView->GetScrollUnit(unit);
    unit.h = std::max<SInt32>(1, inWidth);
    mTableView->SetScrollUnit(unit);
    mTableView->GeometryChanged();
}

// ---- sizes per row and column

void LTableMultiGeometry::Axis::Rebuild() const
{
    // Sizes 10, 20, 5 give starts 0, 10, 30, 35. The last entry is the total, so starts has an
    // entry after a rebuild even without sizes.
    if (!dirty) return;
    starts.resize(sizes.size() + 1);
    UInt32 sum = 0;
    for (size_t i = 0; i < sizes.size(); ++i) {
        starts[i] = sum;
        sum += sizes[i];
    }
    starts[sizes.size()] = sum;
    dirty = false;
}

UInt32 LTableMultiGeometry::Axis::Start(TableIndexT inIndex) const
{
    Rebuild();
    // Index 0 counts as the first, and an index past the end lands on the total: with three sizes,
    // 4 and 9 both read starts[3].
    const size_t i = std::min<size_t>(inIndex == 0 ? 0 : inIndex - 1, sizes.size());
    return starts[i];
}

UInt32 LTableMultiGeometry::Axis::Total() const
{
    Rebuild();
    return starts.back();
}

TableIndexT LTableMultiGeometry::Axis::Find(SInt32 inPos, Boolean& outInside) const
{
    if (sizes.empty()) {
        outInside = false;
        return 0;
    }
    Rebuild();
    if (inPos < 0) {
        outInside = false;
        return 1;
    }
    // A position at or past the total must leave here, or the search below would answer one more
    // than the count.
    if (static_cast<UInt32>(inPos) >= starts.back()) {
        outInside = false;
        return static_cast<TableIndexT>(sizes.size());
    }
    // The last start not past the position; rows of height 0 are never hit.
    auto it = std::upper_bound(starts.begin(), starts.end(), static_cast<UInt32>(inPos));
    // The 0-based offset of the first start beyond the position equals the 1-based index wanted.
    // Sizes 10, 0, 5 have starts 0, 10, 10, 15, so position 10 gives 3.
    return static_cast<TableIndexT>(it - starts.begin());
}

void LTableMultiGeometry::Axis::Insert(UInt32 inHowMany, TableIndexT inAfter, UInt16 inSize)
{
    // An inAfter of 0 inserts at the front, and one past the end appends.
    const size_t at = std::min<size_t>(inAfter, sizes.size());
    sizes.insert(sizes.begin() + static_cast<std::ptrdiff_t>(at), inHowMany, inSize);
    dirty = true;
}

void LTableMultiGeometry::Axis::Remove(UInt32 inHowMany, TableIndexT inFrom)
{
    if (inFrom == 0 || inFrom > sizes.size()) return;
    const size_t from = inFrom - 1;
    // A count running past the end is cut to the entries that are left.
    const size_t count = std::min<size_t>(inHowMany, sizes.size() - from);
    sizes.erase(sizes.begin() + static_cast<std::ptrdiff_t>(from),
                sizes.begin() + static_cast<std::ptrdiff_t>(from + count));
    dirty = true;
}

void LTableMultiGeometry::Axis::Set(UInt16 inSize, TableIndexT inFrom, TableIndexT inTo)
{
    if (inFrom == 0) inFrom = 1;
    inTo = std::min<TableIndexT>(inTo, static_cast<TableIndexT>(sizes.size()));
    for (TableIndexT i = inFrom; i <= inTo; ++i) sizes[i - 1] = inSize;
    dirty = true;
}

LTableMultiGeometry::LTableMultiGeometry(LTableView* inTableView, UInt16 inDefaultColWidth, UInt16 inDefaultRowHeight)
    : LTableGeometry(inTableView), mDefaultColWidth(inDefaultColWidth), mDefaultRowHeight(inDefaultRowHeight)
{
}

void LTableMultiGeometry::GetImageCellBounds(const STableCell& inCell, SInt32& outLeft, SInt32& outTop,
                                             SInt32& outRight, SInt32& outBottom) const
{
    // A column past the end starts at the total and has zero width, so its bounds are empty and
    // not those of the last column.
    outLeft = static_cast<SInt32>(mCols.Start(inCell.col));
    outRight = outLeft + GetColWidth(inCell.col);
    outTop = static_cast<SInt32>(mRows.Start(inCell.row));
    outBottom = outTop + GetRowHeight(inCell.row);
}

Boolean LTableMultiGeometry::GetCellHitBy(const SPoint32& inImagePt, STableCell& outCell) const
{
    Boolean insideRow = true, insideCol = true;
    outCell.row = mRows.Find(inImagePt.v, insideRow);
    outCell.col = mCols.Find(inImagePt.h, insideCol);
    return insideRow && insideCol;
}

void LTableMultiGeometry::GetTableDimensions(UInt32& outWidth, UInt32& outHeight) const
{
    outWidth = mCols.Total();
    outHeight = mRows.Total();
}

UInt16 LTableMultiGeometry::GetRowHeight(TableIndexT inRow) const
{
    return (inRow >= 1 && inRow <= mRows.sizes.size()) ? mRows.sizes[inRow - 1] : 0;
}

UInt16 LTableMultiGeometry::GetColWidth(TableIndexT inCol) const
{
    return (inCol >= 1 && inCol <= mCols.sizes.size()) ? mCols.sizes[inCol - 1] : 0;
}

void LTableMultiGeometry::SetRowHeight(UInt16 inHeight, TableIndexT inFromRow, TableIndexT inToRow)
{
    mRows.Set(inHeight, inFromRow, inToRow);
    mTableView->GeometryChanged();
}

void LTableMultiGeometry::SetColWidth(UInt16 inWidth, TableIndexT inFromCol, TableIndexT inToCol)
{
    mCols.Set(inWidth, inFromCol, inToCol);
    mTableView->GeometryChanged();
}

void LTableMultiGeometry::InsertRows(UInt32 inHowMany, TableIndexT inAfterRow)
{
    // Unlike SetRowHeight, this does not call GeometryChanged; it only updates the sizes, and the
    // sums follow at the next lookup.
    mRows.Insert(inHowMany, inAfterRow, mDefaultRowHeight);
}

void LTableMultiGeometry::InsertCols(UInt32 inHowMany, TableIndexT inAfterCol)
{
    mCols.Insert(inHowMany, inAfterCol, mDefaultColWidth);
}

void LTableMultiGeometry::RemoveRows(UInt32 inHowMany, TableIndexT inFromRow) { mRows.Remove(inHowMany, inFromRow); }

void LTableMultiGeometry::RemoveCols(UInt32 inHowMany, TableIndexT inFromCol) { mCols.Remove(inHowMany, inFromCol); }
