/*
 * Works out a range of rows for each way of selecting and passes it to the inherited SetRows or
 * SelectOnly. Both take first and last, which go on to Changed when the change is to be reported,
 * or to RedrawRows when it must stay quiet.
 */
#include "widgets/CTableMultiRowSelector.h"

#include "platform/framework/LPane.h"
#include "platform/framework/LTableView.h"

void CTableMultiRowSelector::SelectAllCells()
{
    TableIndexT rows = 0, cols = 0, first = 0, last = 0;
    mTableView->GetTableSize(rows, cols);
    // Rows the table keeps out of the selection (its header rows) stay unselected.
    if (rows > 0) SetRows(1, rows, true, first, last);
    Changed(first, last);
}

void CTableMultiRowSelector::ClickSelect(const STableCell& inCell, const SMouseDownEvent& inMouseDown)
{
    if (!mTableView->IsValidCell(inCell)) return;
    const UInt16 modifiers = inMouseDown.macEvent.modifiers;
    TableIndexT first = 0, last = 0;
    if (modifiers & cmdKey) {
        if (RowIsSelected(inCell.row)) {
            SetRows(inCell.row, inCell.row, false, first, last);
            // With the anchor gone, a following Shift-click falls to the last branch and selects
            // its own row alone instead of a block.
            mAnchorCell = STableCell();
        } else {
            SetRows(inCell.row, inCell.row, true, first, last);
        }
    } else if ((modifiers & shiftKey) && !mAnchorCell.IsNullCell()) {
        SelectOnly(mAnchorCell.row, inCell.row, first, last);
    } else {
        // The anchor moves even if the row is already selected and nothing else changes, so a
        // later Shift-click counts from here.
        if (!(modifiers & shiftKey)) mAnchorCell = inCell;
        if (RowIsSelected(inCell.row)) return;
        SelectOnly(inCell.row, inCell.row, first, last);
    }
    Changed(first, last);
}

void CTableMultiRowSelector::UnselectAllCellsWithFlag(bool inNotify)
{
    if (mCount == 0) return;
    TableIndexT first = 0, last = 0;
    SetRows(1, static_cast<TableIndexT>(mRows.size()), false, first, last);
    if (inNotify) {
        Changed(first, last);
    } else {
        RedrawRows(first, last);
    }
}
