#pragma once
// Cells of the framework's tables: rows and columns are counted from 1; row or column 0 is
// "no cell".

#include "platform/core/MacTypes.h"

using TableIndexT = UInt32;

struct STableCell {
    TableIndexT row = 0;
    TableIndexT col = 0;

    STableCell() = default;
    STableCell(TableIndexT inRow, TableIndexT inCol) : row(inRow), col(inCol) {}

    void SetCell(TableIndexT inRow, TableIndexT inCol)
    {
        row = inRow;
        col = inCol;
    }
    Boolean IsNullCell() const { return row == 0 || col == 0; }
    friend bool operator==(const STableCell&, const STableCell&) = default;
};
