/*
 * Keeps the table's text as one string array per column and translates between table cells,
 * counted from 1, and array items, counted from 0. All columns must hold the same number of rows,
 * because RowCount asks just the first one; row insertions, removals and swaps therefore run
 * through every column. Positions out of range are ignored or cut to what exists.
 */
#include "widgets/CTextTableStorage.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/framework/LTableView.h"

namespace {

// The data as a string, cut to 255 bytes; empty without data.
void MakeString(const void* inDataPtr, UInt32 inDataSize, Str255 out)
{
    // A null pointer counts as empty text whatever size comes with it.
    const UInt32 length = inDataPtr ? std::min<UInt32>(inDataSize, 255) : 0;
    out[0] = static_cast<UInt8>(length);
    if (length) std::memcpy(out + 1, inDataPtr, length);
}

}  // namespace

// The array holds plain pointers, so the columns are deleted explicitly.
CTextTableStorage::~CTextTableStorage() { mColumns.DeleteFlush(true); }

SInt32 CTextTableStorage::RowCount() const
{
    return mColumns.GetCount() ? static_cast<SInt32>(mColumns[0]->GetCount()) : 0;
}

CStringArray* CTextTableStorage::Column(TableIndexT inCol) const
{
    // Null stands for a column that does not exist; the cell methods test for it before they look
    // at the row.
    if (inCol < 1 || inCol > mColumns.GetCount()) return nullptr;
    return mColumns[static_cast<SInt32>(inCol - 1)];
}

void CTextTableStorage::SetCellData(const STableCell& inCell, const void* inDataPtr, UInt32 inDataSize)
{
    CStringArray* column = Column(inCell.col);
    if (!column || inCell.row < 1 || inCell.row > column->GetCount()) return;
    Str255 s;
    MakeString(inDataPtr, inDataSize, s);
    column->AssignAt(1, static_cast<SInt32>(inCell.row - 1), s);
}

void CTextTableStorage::GetCellData(const STableCell& inCell, void* outDataPtr, UInt32& ioDataSize)
{
    CStringArray* column = Column(inCell.col);
    if (!column || inCell.row < 1 || inCell.row > column->GetCount()) return;
    Str255 s;
    column->FetchAt(static_cast<SInt32>(inCell.row - 1), s);
    // A null buffer asks for the size only. Otherwise ioDataSize is the buffer's capacity going in
    // and the bytes copied coming out: a 12-byte cell read into 8 bytes gives the first 8.
    if (outDataPtr == nullptr) {
        ioDataSize = s[0];
        return;
    }
    ioDataSize = std::min<UInt32>(ioDataSize, s[0]);
    std::memcpy(outDataPtr, s + 1, ioDataSize);
}

void CTextTableStorage::InsertRows(UInt32 inHowMany, TableIndexT inAfterRow, const void* inDataPtr, UInt32 inDataSize)
{
    if (inHowMany == 0) return;
    Str255 s;
    MakeString(inDataPtr, inDataSize, s);
    // "After row 2", counted from 1, is item 2 counted from 0, so the number needs no shift. With
    // 5 rows, "after row 9" becomes 5 and appends.
    const SInt32 at = std::min<SInt32>(static_cast<SInt32>(inAfterRow), RowCount());
    for (UInt32 c = 0; c < mColumns.GetCount(); ++c) mColumns[static_cast<SInt32>(c)]->InsertAt(inHowMany, at, s);
}

void CTextTableStorage::InsertCols(UInt32 inHowMany, TableIndexT inAfterCol, const void* inDataPtr, UInt32 inDataSize)
{
    Str255 s;
    MakeString(inDataPtr, inDataSize, s);
    // As many rows as the table has: without columns the storage itself cannot count them.
    TableIndexT tableRows = static_cast<TableIndexT>(RowCount()), tableCols = 0;
    if (mTableView) mTableView->GetTableSize(tableRows, tableCols);
    const UInt32 rows = tableRows;
    SInt32 at = std::min<SInt32>(static_cast<SInt32>(inAfterCol), static_cast<SInt32>(mColumns.GetCount()));
    for (UInt32 i = 0; i < inHowMany; ++i) {
        auto column = std::make_unique<CStringArray>();
        if (rows > 0 && column->InsertAt(rows, 0, s) < 0) continue;
        if (mColumns.InsertAt(1, at, column.get()) < 0) continue;  // not inserted: deleted
        // Only now does the array own the column. Had either insertion failed, the unique_ptr
        // would have freed it and the next one would have tried the same position.
        column.release();
        ++at;
    }
}

void CTextTableStorage::RemoveRows(UInt32 inHowMany, TableIndexT inFromRow)
{
    const SInt32 rows = RowCount();
    if (inHowMany == 0 || inFromRow < 1 || static_cast<SInt32>(inFromRow) > rows) return;
    // Cut to the rows that are left: 10 rows from row 4 of 5 removes 2.
    const UInt32 count = std::min<UInt32>(inHowMany, static_cast<UInt32>(rows) - (inFromRow - 1));
    for (UInt32 c = 0; c < mColumns.GetCount(); ++c)
        mColumns[static_cast<SInt32>(c)]->RemoveAt(count, static_cast<SInt32>(inFromRow - 1));
}

void CTextTableStorage::RemoveCols(UInt32 inHowMany, TableIndexT inFromCol)
{
    if (inHowMany == 0 || inFromCol < 1 || inFromCol > mColumns.GetCount()) return;
    const UInt32 count = std::min<UInt32>(inHowMany, mColumns.GetCount() - (inFromCol - 1));
    mColumns.RemoveAt(count, static_cast<SInt32>(inFromCol - 1), true);
}

void CTextTableStorage::GetStorageSize(TableIndexT& outRows, TableIndexT& outCols)
{
    outCols = mColumns.GetCount();
    outRows = static_cast<TableIndexT>(RowCount());
}

void CTextTableStorage::SwapRowItems(SInt32 inRowA, SInt32 inRowB)
{
    const SInt32 rows = RowCount();
    // The rows count from 0 here, unlike those of a cell, so row 0 is valid and the row count
    // itself is not.
    if (inRowA < 0 || inRowB < 0 || inRowA >= rows || inRowB >= rows || inRowA == inRowB) return;
    for (UInt32 c = 0; c < mColumns.GetCount(); ++c) mColumns[static_cast<SInt32>(c)]->SwapItems(inRowA, inRowB);
}
