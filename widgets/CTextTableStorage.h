#pragma once
// The cells of the text table, column by column: every cell one length-prefixed Shift-JIS
// string of at most 255 bytes.

#include "PowerPlantLibX/Array/CStringArray.h"
#include "PowerPlantLibX/Array/CTPtrArray.h"
#include "platform/framework/LTableStorage.h"

class CTextTableStorage : public LTableStorage {
public:
    explicit CTextTableStorage(LTableView* inTableView) : LTableStorage(inTableView) {}
    ~CTextTableStorage() override;

    void SetCellData(const STableCell& inCell, const void* inDataPtr, UInt32 inDataSize) override;
    void GetCellData(const STableCell& inCell, void* outDataPtr, UInt32& ioDataSize) override;
    // Searching is not offered.
    Boolean FindCellData(STableCell&, const void*, UInt32) override { return false; }
    void InsertRows(UInt32 inHowMany, TableIndexT inAfterRow, const void* inDataPtr, UInt32 inDataSize) override;
    void InsertCols(UInt32 inHowMany, TableIndexT inAfterCol, const void* inDataPtr, UInt32 inDataSize) override;
    void RemoveRows(UInt32 inHowMany, TableIndexT inFromRow) override;
    void RemoveCols(UInt32 inHowMany, TableIndexT inFromCol) override;
    void GetStorageSize(TableIndexT& outRows, TableIndexT& outCols) override;
    // Swaps rows a and b (counted from 0) in every column.
    virtual void SwapRowItems(SInt32 inRowA, SInt32 inRowB);

private:
    SInt32 RowCount() const;
    CStringArray* Column(TableIndexT inCol) const;

    CTPtrArray<CStringArray> mColumns;
};
