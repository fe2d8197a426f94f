/*
 * Holds a table's cell data in memory as one vector of byte strings, laid out row by row. MakeCell
 * gives incoming bytes their stored form for setting, filling and searching, and Cell turns a
 * 1-based cell into its place in the vector. Each insertion or removal changes the vector and then
 * the matching count, since mCells must hold mRows * mCols entries for that arithmetic to work.
 */
#include "platform/framework/LTableStorage.h"

#include <algorithm>
#include <cstring>

LTableArrayStorage::LTableArrayStorage(LTableView* inTableView, UInt32 inDataSize)
    : LTableStorage(inTableView), mDataSize(inDataSize)
{
}

// With a fixed size of 4, two bytes are stored with two zero bytes behind them, and of six bytes
// the first four are kept. A null pointer gives an empty cell, or all zeros when the size is
// fixed.
std::string LTableArrayStorage::MakeCell(const void* inDataPtr, UInt32 inDataSize) const
{
    std::string cell;
    if (inDataPtr) cell.assign(static_cast<const char*>(inDataPtr), inDataSize);
    if (mDataSize > 0) cell.resize(mDataSize, '\0');
    return cell;
}

std::string* LTableArrayStorage::Cell(const STableCell& inCell)
{
    if (inCell.row < 1 || inCell.row > mRows || inCell.col < 1 || inCell.col > mCols) return nullptr;
    // With 4 columns, row 2 column 3 is entry 1 * 4 + 2 = 6. The pointer holds only until rows or
    // columns are next inserted or removed.
    return &mCells[static_cast<size_t>(inCell.row - 1) * mCols + (inCell.col - 1)];
}

void LTableArrayStorage::SetCellData(const STableCell& inCell, const void* inDataPtr, UInt32 inDataSize)
{
    if (std::string* cell = Cell(inCell)) *cell = MakeCell(inDataPtr, inDataSize);
}

void LTableArrayStorage::GetCellData(const STableCell& inCell, void* outDataPtr, UInt32& ioDataSize)
{
    const std::string* cell = Cell(inCell);
    if (!cell) return;
    if (outDataPtr == nullptr) {
        ioDataSize = static_cast<UInt32>(cell->size());
        return;
    }
    ioDataSize = std::min<UInt32>(ioDataSize, static_cast<UInt32>(cell->size()));
    if (ioDataSize > 0) std::memcpy(outDataPtr, cell->data(), ioDataSize);
}

Boolean LTableArrayStorage::FindCellData(STableCell& outCell, const void* inDataPtr, UInt32 inDataSize)
{
    // Put into stored form first, so that data shorter than a fixed size still matches its padded
    // cell.
    const std::string wanted = MakeCell(inDataPtr, inDataSize);
    for (size_t i = 0; i < mCells.size(); ++i) {
        if (mCells[i] == wanted) {
            // Reverses the index arithmetic: with 4 columns, entry 6 is row 2, column 3. Without
            // columns mCells is empty, so the division is never reached.
            outCell.SetCell(static_cast<TableIndexT>(i / mCols) + 1, static_cast<TableIndexT>(i % mCols) + 1);
            return true;
        }
    }
    return false;
}

void LTableArrayStorage::InsertRows(UInt32 inHowMany, TableIndexT inAfterRow, const void* inDataPtr, UInt32 inDataSize)
{
    if (inHowMany == 0) return;
    const TableIndexT after = std::min(inAfterRow, mRows);
    const size_t at = static_cast<size_t>(after) * mCols;
    // Whole rows lie next to each other, so one insertion does it. Without columns it adds no
    // entries, but mRows still grows, and InsertCols later creates the cells for those rows.
    mCells.insert(mCells.begin() + static_cast<std::ptrdiff_t>(at), static_cast<size_t>(inHowMany) * mCols,
                  MakeCell(inDataPtr, inDataSize));
    mRows += inHowMany;
}

void LTableArrayStorage::InsertCols(UInt32 inHowMany, TableIndexT inAfterCol, const void* inDataPtr, UInt32 inDataSize)
{
    if (inHowMany == 0) return;
    const TableIndexT after = std::min(inAfterCol, mCols);
    const std::string fill = MakeCell(inDataPtr, inDataSize);
    // New columns put entries into every row, so the vector is built anew. One column x inserted
    // after column 1 turns the rows a b and c d into a x b and c x d.
    std::vector<std::string> cells;
    cells.reserve(static_cast<size_t>(mRows) * (mCols + inHowMany));
    for (TableIndexT r = 0; r < mRows; ++r) {
        const auto rowStart = mCells.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(r) * mCols);
        cells.insert(cells.end(), rowStart, rowStart + after);
        cells.insert(cells.end(), inHowMany, fill);
        cells.insert(cells.end(), rowStart + after, rowStart + mCols);
    }
    mCells = std::move(cells);
    mCols += inHowMany;
}

void LTableArrayStorage::RemoveRows(UInt32 inHowMany, TableIndexT inFromRow)
{
    if (inFromRow < 1 || inFromRow > mRows) return;
    // Cuts the count to the rows that exist from inFromRow to the end.
    const UInt32 count = std::min<UInt32>(inHowMany, mRows - inFromRow + 1);
    const auto first = mCells.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(inFromRow - 1) * mCols);
    mCells.erase(first, first + static_cast<std::ptrdiff_t>(static_cast<size_t>(count) * mCols));
    mRows -= count;
}

void LTableArrayStorage::RemoveCols(UInt32 inHowMany, TableIndexT inFromCol)
{
    if (inFromCol < 1 || inFromCol > mCols) return;
    const UInt32 count = std::min<UInt32>(inHowMany, mCols - inFromCol + 1);
    std::vector<std::string> cells;
    cells.reserve(static_cast<size_t>(mRows) * (mCols - count));
    for (TableIndexT r = 0; r < mRows; ++r)
        for (TableIndexT c = 1; c <= mCols; ++c)
            if (c < inFromCol || c >= inFromCol + count) cells.push_back(std::move(mCells[static_cast<size_t>(r) * mCols + c - 1]));
    mCells = std::move(cells);
    // Lowered only after the loop, which still needs the old width to find its entries.
    mCols -= count;
}

void LTableArrayStorage::GetStorageSize(TableIndexT& outRows, TableIndexT& outCols)
{
    outRows = mRows;
    outCols = mCols;
}
