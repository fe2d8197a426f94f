/*
 * Narrows a text table to a single column and lets callers work with rows of Pascal strings. Both
 * constructors end in InitListBox, which the other methods rely on for their use of column 1.
 */
#include "platform/framework/LListBox.h"

#include <algorithm>

LListBox::LListBox(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo, const STableInfo& inTableInfo,
                   const STextTableInfo& inTextInfo, LCommander* inSuperCommander)
    : LTextTableView(inPaneInfo, inViewInfo, inTableInfo, inTextInfo, inSuperCommander)
{
    InitListBox();
}

LListBox::LListBox(LStream* inStream) : LTextTableView(inStream) { InitListBox(); }

void LListBox::InitListBox()
{
    if (!mTableStorage) SetTableStorage(new LTableArrayStorage(this, 0));
    // Removal starts at column 2, so column 1 keeps its data.
    if (mCols > 1) RemoveCols(mCols - 1, 2, false);
    if (mCols == 0) InsertCols(1, 0);
    SetColWidth(static_cast<UInt16>(mFrameSize.width), 1, 1);
}

TableIndexT LListBox::AddItem(ConstStringPtr inText, Boolean inRefresh)
{
    // The first byte of a Pascal string is its length and the text follows; a null string makes an
    // empty row.
    InsertRows(1, mRows, inText ? inText + 1 : nullptr, inText ? inText[0] : 0, inRefresh);
    return mRows;
}

void LListBox::SetItemText(TableIndexT inRow, ConstStringPtr inText, Boolean inRefresh)
{
    const STableCell cell(inRow, 1);
    if (!IsValidCell(cell)) return;
    SetCellData(cell, inText ? inText + 1 : nullptr, inText ? inText[0] : 0);
    if (inRefresh) RefreshCell(cell);
}

void LListBox::GetItemText(TableIndexT inRow, Str255 outText) const
{
    // Goes in as the room after the length byte and comes back as the cell's length.
    UInt32 length = 255;
    GetCellData(STableCell(inRow, 1), outText + 1, length);
    outText[0] = static_cast<UInt8>(std::min<UInt32>(length, 255));
}
