/*
 * Keeps track of which cells of a table are selected, in three forms: one cell, one row, or a set
 * of rows. Clicks and drags end in a selector's own state change, after which it has the table
 * redraw the rows or cells concerned and calls SelectionChanged. DragSelect is shared: it starts
 * with the selector's ClickSelect and then feeds each new cell under the mouse to DragSelectTo.
 * The table reports inserted and removed rows and columns, and the selectors renumber their state
 * so that it stays on the same content.
 */
#include "platform/framework/LTableSelector.h"

#include <algorithm>

#include "platform/framework/LPane.h"
#include "platform/framework/LTableView.h"
#include "platform/toolbox/Events.h"

// ---- dragging

Boolean LTableSelector::DragSelect(const STableCell& inCell, const SMouseDownEvent& inMouseDown)
{
    // The press itself counts as a click, so the modifier keys do their work here once and the
    // loop below only extends or moves the result.
    ClickSelect(inCell, inMouseDown);
    STableCell current = inCell;
    const auto cellUnderMouse = [this](STableCell& outCell, Boolean& outScrolled) {
        Point mouse;
        GetGlobalMouse(&mouse);
        mTableView->GlobalToPortPoint(mouse);
        // The scrolling needs local coordinates and the hit test port coordinates, so the point is
        // kept in both forms.
        Point local = mouse;
        mTableView->PortToLocalPoint(local);
        outScrolled = mTableView->FocusDraw() && mTableView->AutoScrollImage(local);
        // The image point is worked out after the scrolling above, so the hit is the cell that
        // lies under the mouse now and not the one that was there before the image moved.
        return mTableView->GetCellHitBy(mTableView->PortToImagePoint(mouse), outCell);
    };
    while (StillDown()) {
        STableCell hit;
        Boolean scrolled = false;
        cellUnderMouse(hit, scrolled);
        // DragSelectTo runs only when the mouse enters another valid cell; resting on one cell or
        // leaving the table keeps the selection as it is.
        if (mTableView->IsValidCell(hit) && !(hit == current)) {
            current = hit;
            DragSelectTo(hit, inMouseDown);
        }
    }
    STableCell last;
    Boolean scrolled = false;
    // Looks once more after the release, because the mouse may have moved since the last pass of
    // the loop.
    return cellUnderMouse(last, scrolled) && mTableView->IsValidCell(last);
}

// Moves the selection to the cell under the mouse. Testing CellIsSelected first lets a row
// selector ignore sideways moves, since all valid cells of the selected row count as selected.
void LTableSelector::DragSelectTo(const STableCell& inCell, const SMouseDownEvent&)
{
    if (!CellIsSelected(inCell)) {
        UnselectAllCells();
        SelectCell(inCell);
    }
}

// ---- one cell

Boolean LTableSingleSelector::CellIsSelected(const STableCell& inCell) const
{
    return !mSelectedCell.IsNullCell() && inCell == mSelectedCell;
}

void LTableSingleSelector::SelectCell(const STableCell& inCell)
{
    // Selecting the selected cell again stops here, so SelectionChanged is not sent when nothing
    // changed.
    if (!mTableView->CellIsSelectable(inCell) || inCell == mSelectedCell) return;
    const STableCell old = mSelectedCell;
    mSelectedCell = inCell;
    if (!old.IsNullCell()) mTableView->RedrawCell(old);
    mTableView->RedrawCell(inCell);
    mTableView->SelectionChanged();
}

void LTableSingleSelector::UnselectCell(const STableCell& inCell)
{
    if (CellIsSelected(inCell)) UnselectAllCells();
}

void LTableSingleSelector::UnselectAllCells()
{
    if (mSelectedCell.IsNullCell()) return;
    const STableCell old = mSelectedCell;
    mSelectedCell = STableCell();
    mTableView->RedrawCell(old);
    mTableView->SelectionChanged();
}

// Command on the selected cell clears the selection; any other click selects the cell clicked,
// with or without Command.
void LTableSingleSelector::ClickSelect(const STableCell& inCell, const SMouseDownEvent& inMouseDown)
{
    if ((inMouseDown.macEvent.modifiers & cmdKey) && CellIsSelected(inCell)) UnselectAllCells();
    else SelectCell(inCell);
}

// Follows the selected cell's content. With row 5 selected, two rows inserted after row 3 make it
// row 7, while rows inserted after row 5 leave it at 5. The selected content stays the same, so
// the table is not told of a change.
void LTableSingleSelector::InsertRows(UInt32 inHowMany, TableIndexT inAfterRow)
{
    if (!mSelectedCell.IsNullCell() && mSelectedCell.row > inAfterRow) mSelectedCell.row += inHowMany;
}

void LTableSingleSelector::InsertCols(UInt32 inHowMany, TableIndexT inAfterCol)
{
    if (!mSelectedCell.IsNullCell() && mSelectedCell.col > inAfterCol) mSelectedCell.col += inHowMany;
}

// With two rows removed from row 3 on, a selection in row 2 stays, one in row 4 is lost and
// reported, and one in row 6 becomes row 4. Nothing is redrawn here; LTableView::RemoveRows does
// its own refreshing.
void LTableSingleSelector::RemoveRows(UInt32 inHowMany, TableIndexT inFromRow)
{
    if (mSelectedCell.IsNullCell() || mSelectedCell.row < inFromRow) return;
    if (mSelectedCell.row < inFromRow + inHowMany) {
        mSelectedCell = STableCell();
        mTableView->SelectionChanged();
    } else {
        mSelectedCell.row -= inHowMany;
    }
}

void LTableSingleSelector::RemoveCols(UInt32 inHowMany, TableIndexT inFromCol)
{
    if (mSelectedCell.IsNullCell() || mSelectedCell.col < inFromCol) return;
    if (mSelectedCell.col < inFromCol + inHowMany) {
        mSelectedCell = STableCell();
        mTableView->SelectionChanged();
    } else {
        mSelectedCell.col -= inHowMany;
    }
}

// ---- one row

static void RedrawRows(LTableView* inTable, TableIndexT inFirst, TableIndexT inLast)
{
    TableIndexT rows = 0, cols = 0;
    inTable->GetTableSize(rows, cols);
    // Row 0 means no row, and a table without columns has no cell to name as the right end of the
    // range.
    if (inFirst == 0 || cols == 0) return;
    inTable->RedrawCellRange(STableCell(inFirst, 1), STableCell(inLast, cols));
}

// The column matters only in that it must exist; every valid cell of the row is selected.
Boolean LTableSingleRowSelector::CellIsSelected(const STableCell& inCell) const
{
    return mSelectedRow != 0 && inCell.row == mSelectedRow && mTableView->IsValidCol(inCell.col);
}

STableCell LTableSingleRowSelector::GetFirstSelectedCell() const
{
    return mSelectedRow == 0 ? STableCell() : STableCell(mSelectedRow, 1);
}

void LTableSingleRowSelector::SelectCell(const STableCell& inCell)
{
    // A cell in another column of the selected row changes nothing and is not reported.
    if (!mTableView->CellIsSelectable(inCell) || inCell.row == mSelectedRow) return;
    const TableIndexT old = mSelectedRow;
    // Stored before the redraws, because RedrawCellRange asks CellIsSelected how to paint each
    // cell; the old row would otherwise be painted as still selected.
    mSelectedRow = inCell.row;
    if (old != 0) RedrawRows(mTableView, old, old);
    RedrawRows(mTableView, mSelectedRow, mSelectedRow);
    mTableView->SelectionChanged();
}

void LTableSingleRowSelector::UnselectCell(const STableCell& inCell)
{
    if (CellIsSelected(inCell)) UnselectAllCells();
}

void LTableSingleRowSelector::UnselectAllCells()
{
    if (mSelectedRow == 0) return;
    const TableIndexT old = mSelectedRow;
    mSelectedRow = 0;
    RedrawRows(mTableView, old, old);
    mTableView->SelectionChanged();
}

void LTableSingleRowSelector::ClickSelect(const STableCell& inCell, const SMouseDownEvent& inMouseDown)
{
    if ((inMouseDown.macEvent.modifiers & cmdKey) && CellIsSelected(inCell)) UnselectAllCells();
    else SelectCell(inCell);
}

void LTableSingleRowSelector::InsertRows(UInt32 inHowMany, TableIndexT inAfterRow)
{
    if (mSelectedRow != 0 && mSelectedRow > inAfterRow) mSelectedRow += inHowMany;
}

void LTableSingleRowSelector::RemoveRows(UInt32 inHowMany, TableIndexT inFromRow)
{
    if (mSelectedRow == 0 || mSelectedRow < inFromRow) return;
    // The removed rows are inFromRow up to but not including inFromRow + inHowMany, so the row
    // equal to that sum moves up to inFromRow.
    if (mSelectedRow < inFromRow + inHowMany) {
        mSelectedRow = 0;
        mTableView->SelectionChanged();
    } else {
        mSelectedRow -= inHowMany;
    }
}

// ---- several rows

Boolean LTableMultiRowSelector::RowIsSelected(TableIndexT inRow) const
{
    // mRows can be shorter than the table until SetRows extends it; rows beyond its end count as
    // unselected.
    return inRow >= 1 && inRow <= mRows.size() && mRows[inRow - 1];
}

Boolean LTableMultiRowSelector::CellIsSelected(const STableCell& inCell) const
{
    return RowIsSelected(inCell.row) && mTableView->IsValidCol(inCell.col);
}

STableCell LTableMultiRowSelector::GetFirstSelectedCell() const
{
    // mCount equals the number of true entries in mRows, so past this test the search is sure to
    // find one.
    if (mCount == 0) return STableCell();
    const auto it = std::find(mRows.begin(), mRows.end(), true);
    return STableCell(static_cast<TableIndexT>(it - mRows.begin()) + 1, 1);
}

Boolean LTableMultiRowSelector::SetRows(TableIndexT inFrom, TableIndexT inTo, Boolean inSelected,
                                        TableIndexT& ioFirstChanged, TableIndexT& ioLastChanged)
{
    TableIndexT rows = 0, cols = 0;
    mTableView->GetTableSize(rows, cols);
    // Extends the flags to the table's size before they are indexed below.
    if (mRows.size() < rows) mRows.resize(rows, false);
    if (inFrom > inTo) std::swap(inFrom, inTo);
    // After the clamping a range wholly outside the table has inFrom above inTo, and the loop does
    // not run.
    inFrom = std::max<TableIndexT>(inFrom, 1);
    inTo = std::min(inTo, rows);
    Boolean changed = false;
    for (TableIndexT r = inFrom; r <= inTo; ++r) {
        if (mRows[r - 1] == static_cast<bool>(inSelected)) continue;
        // Column 1 speaks for the whole row. Only selecting asks the table; a row can be
        // unselected without its consent.
        if (inSelected && !mTableView->CellIsSelectable(STableCell(r, 1))) continue;
        mRows[r - 1] = inSelected;
        mCount = inSelected ? mCount + 1 : mCount - 1;
        // Zero stands for no change so far, which works because rows count from 1. Calls can share
        // the pair to collect one span: with rows 2 and 3 selected, selecting 2 to 5 reports 4 and
        // 5.
        ioFirstChanged = ioFirstChanged == 0 ? r : std::min(ioFirstChanged, r);
        ioLastChanged = std::max(ioLastChanged, r);
        changed = true;
    }
    return changed;
}

Boolean LTableMultiRowSelector::SelectOnly(TableIndexT inFrom, TableIndexT inTo, TableIndexT& ioFirstChanged,
                                           TableIndexT& ioLastChanged)
{
    if (inFrom > inTo) std::swap(inFrom, inTo);
    const TableIndexT rows = static_cast<TableIndexT>(mRows.size());
    Boolean changed = false;
    // Clears on both sides of the range and then selects inside it, so rows that stay selected are
    // never switched off in between. With rows 2 and 3 selected, asking for 3 to 5 clears 2 and
    // sets 4 and 5; the span becomes 2 to 5, and the unchanged row 3 is redrawn along with it.
    if (inFrom > 1) changed |= SetRows(1, inFrom - 1, false, ioFirstChanged, ioLastChanged);
    if (inTo < rows) changed |= SetRows(inTo + 1, rows, false, ioFirstChanged, ioLastChanged);
    changed |= SetRows(inFrom, inTo, true, ioFirstChanged, ioLastChanged);
    return changed;
}

void LTableMultiRowSelector::RedrawRows(TableIndexT inFirstRow, TableIndexT inLastRow)
{
    ::RedrawRows(mTableView, inFirstRow, inLastRow);
}

// Ends each selecting or unselecting operation. SetRows stays silent, so several calls to it lead
// to one redraw and one notice.
void LTableMultiRowSelector::Changed(TableIndexT inFirstChanged, TableIndexT inLastChanged)
{
    if (inFirstChanged == 0) return;
    RedrawRows(inFirstChanged, inLastChanged);
    mTableView->SelectionChanged();
}

// Adds the row to those already selected, unlike the single selectors, and leaves the anchor where
// it was.
void LTableMultiRowSelector::SelectCell(const STableCell& inCell)
{
    if (!mTableView->IsValidCell(inCell)) return;
    TableIndexT first = 0, last = 0;
    SetRows(inCell.row, inCell.row, true, first, last);
    Changed(first, last);
}

void LTableMultiRowSelector::SelectAllCells()
{
    TableIndexT rows = 0, cols = 0, first = 0, last = 0;
    mTableView->GetTableSize(rows, cols);
    if (rows > 0) SetRows(1, rows, true, first, last);
    Changed(first, last);
}

void LTableMultiRowSelector::UnselectCell(const STableCell& inCell)
{
    TableIndexT first = 0, last = 0;
    if (RowIsSelected(inCell.row)) SetRows(inCell.row, inCell.row, false, first, last);
    Changed(first, last);
}

void LTableMultiRowSelector::UnselectAllCells()
{
    TableIndexT first = 0, last = 0;
    if (mCount > 0) SetRows(1, static_cast<TableIndexT>(mRows.size()), false, first, last);
    Changed(first, last);
}

void LTableMultiRowSelector::ClickSelect(const STableCell& inCell, const SMouseDownEvent& inMouseDown)
{
    if (!mTableView->IsValidCell(inCell)) return;
    const UInt16 modifiers = inMouseDown.macEvent.modifiers;
    TableIndexT first = 0, last = 0;
    if (modifiers & cmdKey) {
        const Boolean select = !RowIsSelected(inCell.row);
        SetRows(inCell.row, inCell.row, select, first, last);
        // Adding a row makes it the anchor. Removing one clears the anchor, so the next
        // Shift-click acts as a plain click.
        mAnchorCell = select ? inCell : STableCell();
    } else if ((modifiers & shiftKey) && !mAnchorCell.IsNullCell()) {
        // The anchor stays put, so repeated Shift-clicks pivot on it: with the anchor in row 4, a
        // click in row 7 selects 4 to 7 and then one in row 2 selects 2 to 4.
        SelectOnly(mAnchorCell.row, inCell.row, first, last);
    } else {
        mAnchorCell = inCell;
        SelectOnly(inCell.row, inCell.row, first, last);
    }
    Changed(first, last);
}

// Selects from the anchor to the mouse afresh each time, so moving back towards the anchor drops
// rows again. Without an anchor, as after Command has removed a row, only the row under the mouse
// is selected.
void LTableMultiRowSelector::DragSelectTo(const STableCell& inCell, const SMouseDownEvent&)
{
    TableIndexT first = 0, last = 0;
    SelectOnly(mAnchorCell.IsNullCell() ? inCell.row : mAnchorCell.row, inCell.row, first, last);
    Changed(first, last);
}

void LTableMultiRowSelector::InsertRows(UInt32 inHowMany, TableIndexT inAfterRow)
{
    const size_t at = std::min<size_t>(inAfterRow, mRows.size());
    // New rows start unselected, so mCount stays right without an update.
    mRows.insert(mRows.begin() + static_cast<std::ptrdiff_t>(at), inHowMany, false);
    if (!mAnchorCell.IsNullCell() && mAnchorCell.row > inAfterRow) mAnchorCell.row += inHowMany;
}

void LTableMultiRowSelector::RemoveRows(UInt32 inHowMany, TableIndexT inFromRow)
{
    if (inFromRow < 1 || inFromRow > mRows.size()) return;
    const size_t from = inFromRow - 1;
    const size_t count = std::min<size_t>(inHowMany, mRows.size() - from);
    const auto begin = mRows.begin() + static_cast<std::ptrdiff_t>(from);
    const auto end = begin + static_cast<std::ptrdiff_t>(count);
    // Counted before the erase, which destroys the flags and makes both iterators invalid. With
    // rows 2, 3 and 6 selected, removing two rows from row 3 counts one, so mCount falls from 3 to
    // 2 and row 6 becomes row 4.
    const TableIndexT removed = static_cast<TableIndexT>(std::count(begin, end, true));
    mRows.erase(begin, end);
    mCount -= removed;
    if (!mAnchorCell.IsNullCell() && mAnchorCell.row >= inFromRow) {
        // An anchor inside the removed block is dropped, and one below it moves up with its row.
        if (mAnchorCell.row < inFromRow + count) mAnchorCell = STableCell();
        else mAnchorCell.row -= static_cast<TableIndexT>(count);
    }
    if (removed > 0) mTableView->SelectionChanged();
}
