/*
 * Narrows a table view to a single column whose cells are drawn as text and whose clicks are
 * broadcast as messages. Both constructors end in InitColumn, which stores the messages and drag
 * settings and brings the table to one column. InsertCols then keeps later callers from adding
 * more.
 */
#include "platform/framework/LColumnView.h"

#include "platform/framework/LStream.h"
#include "platform/framework/LTextTableView.h"
#include "platform/framework/UTextTraits.h"
#include "platform/qd/QuickDraw.h"

LColumnView::LColumnView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo, const STableInfo& inTableInfo,
                         const SColumnInfo& inColumnInfo)
    : LTableView(inPaneInfo, inViewInfo, inTableInfo)
{
    InitColumn(inColumnInfo);
}

LColumnView::LColumnView(LStream* inStream) : LTableView(inStream)
{
    SColumnInfo info;
    *inStream >> info.singleClickMessage >> info.doubleClickMessage >> info.dragFlavor >> info.flavorFlags;
    InitColumn(info);
}

// Works from whatever the base constructor made. With 4 columns, 3 are removed from column 2 on
// and column 1 stays; with none, one is inserted.
void LColumnView::InitColumn(const SColumnInfo& inInfo)
{
    mSingleClickMessage = inInfo.singleClickMessage;
    mDoubleClickMessage = inInfo.doubleClickMessage;
    mDragFlavor = inInfo.dragFlavor;
    mFlavorFlags = inInfo.flavorFlags;
    // The base made the columns its data asked for: keep exactly one.
    if (mCols > 1) LTableView::RemoveCols(mCols - 1, 2, false);
    if (mCols == 0) LTableView::InsertCols(1, 0);
    // A column without a width takes the width of the pane.
    if (GetColWidth(1) == 0) SetColWidth(static_cast<UInt16>(mFrameSize.width), 1, 1);
}

void LColumnView::InsertCols(UInt32 inHowMany, TableIndexT inAfterCol, const void* inDataPtr, UInt32 inDataSize,
                             Boolean inRefresh)
{
    // Does nothing once a column exists, and a request for 5 columns in an empty table makes 1.
    if (mCols == 0) LTableView::InsertCols(inHowMany > 0 ? 1 : 0, inAfterCol, inDataPtr, inDataSize, inRefresh);
}

void LColumnView::ClickCell(const STableCell&, const SMouseDownEvent&)
{
    // A click count of 2 or more never falls back to the single-click message, even when no
    // double-click message is set.
    if (GetClickCount() > 1) {
        if (mDoubleClickMessage != msg_Nothing) BroadcastMessage(mDoubleClickMessage, this);
    } else if (mSingleClickMessage != msg_Nothing) {
        BroadcastMessage(mSingleClickMessage, this);
    }
}

void LColumnView::DrawCell(const STableCell& inCell, const Rect& inLocalRect)
{
    UInt8 text[255];
    // Goes in as the room in the buffer and is read afterwards as the length of the text, so a
    // cell shows at most 255 bytes.
    UInt32 length = sizeof(text);
    GetCellData(inCell, text, length);
    if (length == 0) return;
    RGBColor back;
    // The background colour is saved and set again around the text traits, so that setting them
    // cannot change what the text is drawn on.
    GetBackColor(&back);
    const SInt16 justification = UTextTraits::SetPortTextTraits(Txtr_SystemFont);
    RGBBackColor(&back);
    LTextTableView::DrawTextInCell(inLocalRect, text, static_cast<SInt16>(length), justification);
}
