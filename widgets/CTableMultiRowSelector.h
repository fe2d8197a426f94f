#pragma once
// The text table's several-row selection. A Command-click adds or removes one row; a
// Shift-click selects the block from the anchor; a plain click on a selected row keeps the
// selection, so that a drag or a double click can act on all of it.

#include "platform/framework/LTableSelector.h"

class CTableMultiRowSelector : public LTableMultiRowSelector {
public:
    explicit CTableMultiRowSelector(LTableView* inTableView) : LTableMultiRowSelector(inTableView) {}

    void SelectAllCells() override;
    void ClickSelect(const STableCell& inCell, const SMouseDownEvent& inMouseDown) override;
    // Clears the selection; only with inNotify is the change reported.
    void UnselectAllCellsWithFlag(bool inNotify);
};
