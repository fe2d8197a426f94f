#pragma once
// Tables on an offscreen root, and mouse-down records, for the table tests.

#include <string>

#include "platform/framework/LTextTableView.h"
#include "platform/toolbox/Events.h"
#include "tests/platform/framework/PaneFixture.h"
#include "tests/support/TestSupport.h"

// A text table counting its selection reports and hearing its own messages.
struct CountingTable : LTextTableView {
    using LTextTableView::LTextTableView;
    int changes = 0;
    void SelectionChanged() override { ++changes; }
    using LTableView::GetCellArea;
};

inline STableInfo RowTableInfo(UInt8 inSelector, UInt32 inRows, UInt32 inCols, UInt16 inRowHeight = 16,
                               UInt16 inColWidth = 80)
{
    STableInfo info;
    info.geometry = STableInfo::geometry_Multi;
    info.rowHeight = inRowHeight;
    info.colWidth = inColWidth;
    info.selector = inSelector;
    info.rows = inRows;
    info.cols = inCols;
    info.cellDataSize = 0;
    return info;
}

inline SViewInfo TableViewInfo(SPoint32 inUnit = {1, 1})
{
    SViewInfo v;
    v.scrollUnit = inUnit;
    return v;
}

// A mouse-down at a port point with modifiers; `when` in ticks keeps clicks apart or together.
inline SMouseDownEvent MouseDownAt(Point inPort, UInt16 inModifiers = 0, UInt32 inWhen = 0)
{
    SMouseDownEvent md;
    md.macEvent.what = mouseDown;
    md.macEvent.modifiers = inModifiers;
    md.macEvent.where = inPort;
    md.macEvent.when = inWhen;
    md.wherePort = inPort;
    return md;
}

inline EventRecord KeyDown(UInt8 inCharCode, UInt16 inModifiers = 0)
{
    EventRecord e{};
    e.what = keyDown;
    e.message = inCharCode;
    e.modifiers = inModifiers;
    return e;
}

inline std::string CellText(const LTableView& inTable, const STableCell& inCell)
{
    char buffer[256];
    UInt32 size = sizeof(buffer);
    inTable.GetCellData(inCell, buffer, size);
    return std::string(buffer, size);
}

// The selected rows of column 1, in order.
inline std::vector<TableIndexT> SelectedRows(const LTableView& inTable)
{
    std::vector<TableIndexT> rows;
    TableIndexT n = 0, cols = 0;
    inTable.GetTableSize(n, cols);
    for (TableIndexT r = 1; r <= n; ++r)
        if (inTable.CellIsSelected(STableCell(r, 1))) rows.push_back(r);
    return rows;
}
