#pragma once
// Which cells of a table are selected, and how clicks change that. A selector belongs to one
// table; after every change it redraws the cells that changed and tells the table once
// (LTableView::SelectionChanged).
//
// Clicks (modifiers of the mouse-down event): a plain click selects the cell alone; with the
// multi-row selector Shift selects the rows from the anchor to the cell and Command adds or
// removes one row.

#include <vector>

#include "platform/framework/FrameworkTypes.h"
#include "platform/framework/LTableTypes.h"

class LTableView;
struct SMouseDownEvent;

class LTableSelector {
public:
    explicit LTableSelector(LTableView* inTableView) : mTableView(inTableView) {}
    virtual ~LTableSelector() = default;
    LTableSelector(const LTableSelector&) = delete;
    LTableSelector& operator=(const LTableSelector&) = delete;

    LTableView* GetTableView() const { return mTableView; }

    virtual Boolean CellIsSelected(const STableCell& inCell) const = 0;
    // The first selected cell row by row; the null cell when nothing is selected.
    virtual STableCell GetFirstSelectedCell() const = 0;
    virtual void SelectCell(const STableCell& inCell) = 0;
    virtual void SelectAllCells() = 0;
    virtual void UnselectCell(const STableCell& inCell) = 0;
    virtual void UnselectAllCells() = 0;

    virtual void ClickSelect(const STableCell& inCell, const SMouseDownEvent& inMouseDown) = 0;
    // Selects as the mouse moves over cells while the button is down, scrolling the table when
    // the mouse leaves it; answers whether the button went up over a cell.
    virtual Boolean DragSelect(const STableCell& inCell, const SMouseDownEvent& inMouseDown);

    // Keep the selection on the same rows and columns when others come and go.
    virtual void InsertRows(UInt32, TableIndexT) {}
    virtual void InsertCols(UInt32, TableIndexT) {}
    virtual void RemoveRows(UInt32, TableIndexT) {}
    virtual void RemoveCols(UInt32, TableIndexT) {}

protected:
    // While dragging: the mouse is over inCell now.
    virtual void DragSelectTo(const STableCell& inCell, const SMouseDownEvent& inMouseDown);

    LTableView* mTableView;
};

// At most one cell.
class LTableSingleSelector : public LTableSelector {
public:
    explicit LTableSingleSelector(LTableView* inTableView) : LTableSelector(inTableView) {}

    Boolean CellIsSelected(const STableCell& inCell) const override;
    STableCell GetFirstSelectedCell() const override { return mSelectedCell; }
    void SelectCell(const STableCell& inCell) override;
    void SelectAllCells() override {}
    void UnselectCell(const STableCell& inCell) override;
    void UnselectAllCells() override;
    void ClickSelect(const STableCell& inCell, const SMouseDownEvent& inMouseDown) override;
    void InsertRows(UInt32 inHowMany, TableIndexT inAfterRow) override;
    void InsertCols(UInt32 inHowMany, TableIndexT inAfterCol) override;
    void RemoveRows(UInt32 inHowMany, TableIndexT inFromRow) override;
    void RemoveCols(UInt32 inHowMany, TableIndexT inFromCol) override;

protected:
    STableCell mSelectedCell;
};

// At most one row: selecting a cell selects its row.
class LTableSingleRowSelector : public LTableSelector {
public:
    explicit LTableSingleRowSelector(LTableView* inTableView) : LTableSelector(inTableView) {}

    Boolean CellIsSelected(const STableCell& inCell) const override;
    STableCell GetFirstSelectedCell() const override;
    void SelectCell(const STableCell& inCell) override;
    void SelectAllCells() override {}
    void UnselectCell(const STableCell& inCell) override;
    void UnselectAllCells() override;
    void ClickSelect(const STableCell& inCell, const SMouseDownEvent& inMouseDown) override;
    void InsertRows(UInt32 inHowMany, TableIndexT inAfterRow) override;
    void RemoveRows(UInt32 inHowMany, TableIndexT inFromRow) override;

    TableIndexT GetSelectedRow() const { return mSelectedRow; }

protected:
    TableIndexT mSelectedRow = 0;
};

// Any set of rows, with an anchor cell for Shift-clicks.
class LTableMultiRowSelector : public LTableSelector {
public:
    explicit LTableMultiRowSelector(LTableView* inTableView) : LTableSelector(inTableView) {}

    Boolean CellIsSelected(const STableCell& inCell) const override;
    STableCell GetFirstSelectedCell() const override;
    void SelectCell(const STableCell& inCell) override;
    void SelectAllCells() override;
    void UnselectCell(const STableCell& inCell) override;
    void UnselectAllCells() override;
    void ClickSelect(const STableCell& inCell, const SMouseDownEvent& inMouseDown) override;
    void InsertRows(UInt32 inHowMany, TableIndexT inAfterRow) override;
    void RemoveRows(UInt32 inHowMany, TableIndexT inFromRow) override;

    TableIndexT CountSelectedRows() const { return mCount; }
    Boolean RowIsSelected(TableIndexT inRow) const;
    const STableCell& GetAnchorCell() const { return mAnchorCell; }
    void SetAnchorCell(const STableCell& inCell) { mAnchorCell = inCell; }

protected:
    void DragSelectTo(const STableCell& inCell, const SMouseDownEvent& inMouseDown) override;

    // Sets the rows inFrom..inTo (either order) selected or not without redrawing or telling
    // the table; rows the table does not let be selected stay unselected. Answers whether
    // anything changed and widens ioChanged to the rows that did.
    Boolean SetRows(TableIndexT inFrom, TableIndexT inTo, Boolean inSelected, TableIndexT& ioFirstChanged,
                    TableIndexT& ioLastChanged);
    // Unselects everything but the rows inFrom..inTo, which it selects.
    Boolean SelectOnly(TableIndexT inFrom, TableIndexT inTo, TableIndexT& ioFirstChanged, TableIndexT& ioLastChanged);
    // Draws rows as they are now.
    void RedrawRows(TableIndexT inFirstRow, TableIndexT inLastRow);
    // Redraws the rows that changed (none when inFirstChanged is 0) and tells the table.
    void Changed(TableIndexT inFirstChanged, TableIndexT inLastChanged);

    std::vector<bool> mRows;  // one per table row
    TableIndexT mCount = 0;
    STableCell mAnchorCell;
};
