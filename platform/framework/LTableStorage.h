#pragma once
// The data of a table's cells. A storage belongs to one table, which tells it about new and
// removed rows and columns; it is asked for the bytes of a cell.

#include <string>
#include <vector>

#include "platform/framework/FrameworkTypes.h"
#include "platform/framework/LTableTypes.h"

class LTableView;

class LTableStorage {
public:
    explicit LTableStorage(LTableView* inTableView) : mTableView(inTableView) {}
    virtual ~LTableStorage() = default;
    LTableStorage(const LTableStorage&) = delete;
    LTableStorage& operator=(const LTableStorage&) = delete;

    LTableView* GetTableView() const { return mTableView; }

    virtual void SetCellData(const STableCell& inCell, const void* inDataPtr, UInt32 inDataSize) = 0;
    // Copies at most ioDataSize bytes into outDataPtr and answers the number copied; without a
    // buffer, answers the cell's size. A cell that does not exist leaves ioDataSize alone.
    virtual void GetCellData(const STableCell& inCell, void* outDataPtr, UInt32& ioDataSize) = 0;
    // The first cell (row by row) whose data equals the bytes given.
    virtual Boolean FindCellData(STableCell& outCell, const void* inDataPtr, UInt32 inDataSize) = 0;

    // New cells hold the data given, or nothing.
    virtual void InsertRows(UInt32 inHowMany, TableIndexT inAfterRow, const void* inDataPtr, UInt32 inDataSize) = 0;
    virtual void InsertCols(UInt32 inHowMany, TableIndexT inAfterCol, const void* inDataPtr, UInt32 inDataSize) = 0;
    virtual void RemoveRows(UInt32 inHowMany, TableIndexT inFromRow) = 0;
    virtual void RemoveCols(UInt32 inHowMany, TableIndexT inFromCol) = 0;
    virtual void GetStorageSize(TableIndexT& outRows, TableIndexT& outCols) = 0;

protected:
    LTableView* mTableView;
};

// Cells held in memory, row by row. With a fixed data size every cell holds exactly that many
// bytes (shorter data is padded with zeros, longer data cut); with size 0 each cell holds what
// it was given.
class LTableArrayStorage : public LTableStorage {
public:
    LTableArrayStorage(LTableView* inTableView, UInt32 inDataSize);

    UInt32 GetDataSize() const { return mDataSize; }

    void SetCellData(const STableCell& inCell, const void* inDataPtr, UInt32 inDataSize) override;
    void GetCellData(const STableCell& inCell, void* outDataPtr, UInt32& ioDataSize) override;
    Boolean FindCellData(STableCell& outCell, const void* inDataPtr, UInt32 inDataSize) override;
    void InsertRows(UInt32 inHowMany, TableIndexT inAfterRow, const void* inDataPtr, UInt32 inDataSize) override;
    void InsertCols(UInt32 inHowMany, TableIndexT inAfterCol, const void* inDataPtr, UInt32 inDataSize) override;
    void RemoveRows(UInt32 inHowMany, TableIndexT inFromRow) override;
    void RemoveCols(UInt32 inHowMany, TableIndexT inFromCol) override;
    void GetStorageSize(TableIndexT& outRows, TableIndexT& outCols) override;

private:
    std::string MakeCell(const void* inDataPtr, UInt32 inDataSize) const;
    std::string* Cell(const STableCell& inCell);

    UInt32 mDataSize;
    TableIndexT mRows = 0;
    TableIndexT mCols = 0;
    std::vector<std::string> mCells;  // mRows * mCols, row by row
};
