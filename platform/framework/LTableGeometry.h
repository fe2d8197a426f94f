#pragma once
// Where a table's cells lie in its image. A geometry belongs to one table and asks it for the
// number of rows and columns; sizes are in pixels.

#include <vector>

#include "platform/framework/FrameworkTypes.h"
#include "platform/framework/LTableTypes.h"

class LTableView;

class LTableGeometry {
public:
    explicit LTableGeometry(LTableView* inTableView) : mTableView(inTableView) {}
    virtual ~LTableGeometry() = default;
    LTableGeometry(const LTableGeometry&) = delete;
    LTableGeometry& operator=(const LTableGeometry&) = delete;

    LTableView* GetTableView() const { return mTableView; }

    // Image coordinates of a cell (the right and bottom edges are outside it).
    virtual void GetImageCellBounds(const STableCell& inCell, SInt32& outLeft, SInt32& outTop, SInt32& outRight,
                                    SInt32& outBottom) const = 0;
    // The cell under an image point; outside the table the nearest row and column are given
    // (0 for a table without rows or columns) and the answer is false.
    virtual Boolean GetCellHitBy(const SPoint32& inImagePt, STableCell& outCell) const = 0;
    virtual void GetTableDimensions(UInt32& outWidth, UInt32& outHeight) const = 0;

    virtual UInt16 GetRowHeight(TableIndexT inRow) const = 0;
    virtual void SetRowHeight(UInt16 inHeight, TableIndexT inFromRow, TableIndexT inToRow) = 0;
    virtual UInt16 GetColWidth(TableIndexT inCol) const = 0;
    virtual void SetColWidth(UInt16 inWidth, TableIndexT inFromCol, TableIndexT inToCol) = 0;

    // The table tells its geometry about new and removed rows and columns after it counted them.
    virtual void InsertRows(UInt32, TableIndexT) {}
    virtual void InsertCols(UInt32, TableIndexT) {}
    virtual void RemoveRows(UInt32, TableIndexT) {}
    virtual void RemoveCols(UInt32, TableIndexT) {}

protected:
    LTableView* mTableView;
};

// Every row the same height and every column the same width. Setting a size also makes it the
// table's scroll unit in that direction.
class LTableMonoGeometry : public LTableGeometry {
public:
    LTableMonoGeometry(LTableView* inTableView, UInt16 inColWidth, UInt16 inRowHeight);

    void GetImageCellBounds(const STableCell& inCell, SInt32& outLeft, SInt32& outTop, SInt32& outRight,
                            SInt32& outBottom) const override;
    Boolean GetCellHitBy(const SPoint32& inImagePt, STableCell& outCell) const override;
    void GetTableDimensions(UInt32& outWidth, UInt32& outHeight) const override;

    UInt16 GetRowHeight(TableIndexT) const override { return mRowHeight; }
    void SetRowHeight(UInt16 inHeight, TableIndexT inFromRow, TableIndexT inToRow) override;
    UInt16 GetColWidth(TableIndexT) const override { return mColWidth; }
    void SetColWidth(UInt16 inWidth, TableIndexT inFromCol, TableIndexT inToCol) override;

protected:
    UInt16 mColWidth;
    UInt16 mRowHeight;
};

// A height per row and a width per column; new rows and columns take the defaults.
class LTableMultiGeometry : public LTableGeometry {
public:
    LTableMultiGeometry(LTableView* inTableView, UInt16 inDefaultColWidth, UInt16 inDefaultRowHeight);

    void GetImageCellBounds(const STableCell& inCell, SInt32& outLeft, SInt32& outTop, SInt32& outRight,
                            SInt32& outBottom) const override;
    Boolean GetCellHitBy(const SPoint32& inImagePt, STableCell& outCell) const override;
    void GetTableDimensions(UInt32& outWidth, UInt32& outHeight) const override;

    UInt16 GetRowHeight(TableIndexT inRow) const override;
    void SetRowHeight(UInt16 inHeight, TableIndexT inFromRow, TableIndexT inToRow) override;
    UInt16 GetColWidth(TableIndexT inCol) const override;
    void SetColWidth(UInt16 inWidth, TableIndexT inFromCol, TableIndexT inToCol) override;

    UInt16 GetDefaultRowHeight() const { return mDefaultRowHeight; }
    void SetDefaultRowHeight(UInt16 inHeight) { mDefaultRowHeight = inHeight; }
    UInt16 GetDefaultColWidth() const { return mDefaultColWidth; }
    void SetDefaultColWidth(UInt16 inWidth) { mDefaultColWidth = inWidth; }

    void InsertRows(UInt32 inHowMany, TableIndexT inAfterRow) override;
    void InsertCols(UInt32 inHowMany, TableIndexT inAfterCol) override;
    void RemoveRows(UInt32 inHowMany, TableIndexT inFromRow) override;
    void RemoveCols(UInt32 inHowMany, TableIndexT inFromCol) override;

protected:
    // Sizes of one direction with their running sums, rebuilt when a size changed.
    struct Axis {
        std::vector<UInt16> sizes;
        mutable std::vector<UInt32> starts;  // starts[i] = sum of sizes[0..i); one more than sizes
        mutable bool dirty = true;
        void Rebuild() const;
        UInt32 Start(TableIndexT inIndex) const;  // 1-based; past the end: the total
        UInt32 Total() const;
        // 1-based index containing the position, clamped into 1..count; 0 when empty.
        TableIndexT Find(SInt32 inPos, Boolean& outInside) const;
        void Insert(UInt32 inHowMany, TableIndexT inAfter, UInt16 inSize);
        void Remove(UInt32 inHowMany, TableIndexT inFrom);
        void Set(UInt16 inSize, TableIndexT inFrom, TableIndexT inTo);
    };

    UInt16 mDefaultColWidth;
    UInt16 mDefaultRowHeight;
    Axis mRows;
    Axis mCols;
};
