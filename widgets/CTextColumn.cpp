/*
 * Fills a one-column table with text rows, measures and draws them in one set of text traits, and
 * handles clicks and arrow keys. SetTextID replaces all rows, while AddText and InsertText add to
 * them; each can widen the column to fit. Every width change goes through SetWidth to the geometry
 * the constructor installs. Mouse and keyboard both end in the single-click message, so a listener
 * needs just that one.
 */
#include "widgets/CTextColumn.h"

#include <algorithm>
#include <string>

#include "platform/core/MacMemory.h"
#include "platform/framework/LHandleStream.h"
#include "platform/framework/LStream.h"
#include "platform/framework/StSavers.h"
#include "platform/framework/UTextDrawing.h"
#include "platform/framework/UTextTraits.h"
#include "platform/framework/UUtilities.h"
#include "platform/qd/Fonts.h"
#include "platform/qd/QuickDraw.h"
#include "platform/resources/Resources.h"
#include "platform/toolbox/Events.h"

void CTextColumnMonoGeometry::SetColWidth(UInt16 inWidth, TableIndexT, TableIndexT)
{
    // An unchanged width costs no recalculation and no redraw.
    if (inWidth == mColWidth) return;
    mColWidth = inWidth;
    mTableView->GeometryChanged();
    mTableView->Refresh();
}

CTextColumn::CTextColumn(LStream* inStream) : LColumnView(inStream)
{
    *inStream >> mTextTraitsID;
    // Only a one-size geometry is replaced. Its width and height carry over, but a height of 0
    // becomes the line height of the traits: ascent 9, descent 2 and leading 1 give rows of 12.
    if (dynamic_cast<LTableMonoGeometry*>(GetTableGeometry()) != nullptr) {
        UInt16 height = GetTableGeometry()->GetRowHeight(1);
        const UInt16 width = GetTableGeometry()->GetColWidth(1);
        if (height == 0) {
            StTextState saved;
            UTextTraits::SetPortTextTraits(mTextTraitsID);
            FontInfo info;
            GetFontInfo(&info);
            height = static_cast<UInt16>(info.ascent + info.descent + info.leading);
        }
        SetTableGeometry(new CTextColumnMonoGeometry(this, width, height));
    }
}

SInt16 CTextColumn::TextWidthInTraits(const void* inText, UInt32 inLength)
{
    StTextState saved;
    UTextTraits::SetPortTextTraits(mTextTraitsID);
    // TextWidth takes a signed 16-bit count, so longer text is measured by its first 32767 bytes.
    return TextWidth(inText, 0, static_cast<SInt16>(std::min<UInt32>(inLength, 32767)));
}

void CTextColumn::SetWidth(SInt32 inWidth)
{
    // Clamped before the cast, which would otherwise wrap: 70000 becomes 65535, not 4464.
    GetTableGeometry()->SetColWidth(static_cast<UInt16>(std::clamp<SInt32>(inWidth, 0, 65535)), 1, 1);
}

void CTextColumn::SetTextID(SInt16 inTextID, bool inRefresh, bool inFitWidth)
{
    Handle text = GetResource('TEXT', inTextID);
    if (text == nullptr) return;
    // Detaching takes the handle out of the resource map, so it no longer belongs to the Resource
    // Manager.
    DetachResource(text);
    LHandleStream stream(text);
    const SInt32 size = stream.GetLength();
    std::string bytes(static_cast<std::size_t>(size), '\0');
    stream.SetMarker(0, streamFrom_Start);
    if (size > 0) stream.ReadBlock(bytes.data(), size);

    // Adjustment stays deferred while the rows are replaced and the width is set. Nothing may
    // return before it is switched on again below.
    SetDeferAdjustment(true);
    FocusDraw();
    RemoveAllRows(false);
    // Starting from the frame's width means the fitted column is never narrower than the list.
    SInt32 width = mFrameSize.width;
    std::size_t start = 0;
    while (start <= bytes.size()) {
        std::size_t end = bytes.find('\r', start);
        if (end == std::string::npos) end = bytes.size();
        // Empty lines make no row: "a", two returns and "b" give two rows. The same test drops the
        // empty piece after a final return.
        if (end > start) {
            InsertRows(1, mRows, bytes.data() + start, static_cast<UInt32>(end - start), false);
            if (inFitWidth) width = std::max<SInt32>(width, TextWidthInTraits(bytes.data() + start, static_cast<UInt32>(end - start)) + 16);
        }
        start = end + 1;
    }
    if (width > 0) SetWidth(width);
    SetDeferAdjustment(false);
    if (inRefresh && mRows > 0) RefreshCellRange(STableCell(1, 1), STableCell(mRows, 1));
}

void CTextColumn::AddText(const void* inText, UInt32 inLength, bool inRefresh, bool inFitWidth)
{
    InsertText(1, mRows, inText, inLength, inRefresh, inFitWidth);
}

void CTextColumn::InsertText(UInt32 inCount, UInt32 inAfterRow, const void* inText, UInt32 inLength, bool inRefresh,
                             bool inFitWidth)
{
    InsertRows(inCount, inAfterRow, inText, inLength, inRefresh);
    if (inFitWidth) AdjustColWidth(inText, inLength);
}

void CTextColumn::SetText(UInt32 inRow, const void* inText, UInt32 inLength, bool inRefresh, bool inFitWidth)
{
    if (!IsValidRow(inRow)) return;
    SetCellData(STableCell(inRow, 1), inText, inLength);
    if (inFitWidth) AdjustColWidth(inText, inLength);
    if (inRefresh) RefreshCell(STableCell(inRow, 1));
}

void CTextColumn::AdjustColWidth(const void* inText, UInt32 inLength)
{
    if (!FocusDraw()) return;
    const SInt32 width = TextWidthInTraits(inText, inLength) + 16;
    // The column only grows. Text 80 wide asks for 96: a column of 90 is widened, one of 100
    // stays.
    if (GetColWidth(1) < width) SetWidth(width);
}

std::string CTextColumn::GetText(UInt32 inRow) const
{
    if (!IsValidRow(inRow)) return {};
    char text[256];
    UInt32 length = sizeof text;
    GetCellData(STableCell(inRow, 1), text, length);
    return std::string(text, std::min<UInt32>(length, sizeof text));
}

UInt32 CTextColumn::GetSelectedRow() const
{
    // Row 0 lies before the first row, so the search covers the whole list.
    STableCell cell(0, 0);
    return GetNextSelectedCell(cell) ? cell.row : 0;
}

void CTextColumn::SelectRow(UInt32 inRow)
{
    if (inRow == 0) UnselectAllCells();
    else SelectCell(STableCell(inRow, 1));
}

void CTextColumn::DrawCell(const STableCell& inCell, const Rect& inLocalRect)
{
    Rect r = inLocalRect;
    InsetRect(&r, 2, 0);
    char text[256];
    UInt32 length = sizeof text;
    GetCellData(inCell, text, length);
    if (length == 0) return;
    RGBColor back;
    // The background colour is kept across the change of traits, so the text is drawn on the
    // colour the port already had.
    GetBackColor(&back);
    const SInt16 justification = UTextTraits::SetPortTextTraits(mTextTraitsID);
    RGBBackColor(&back);
    FontInfo info;
    GetFontInfo(&info);
    // Half the spare height goes above the line: a row of 20 with a line height of 12 starts the
    // text 4 lower.
    r.top = static_cast<SInt16>(r.top + ((r.bottom - r.top) - (info.ascent + info.descent + info.leading)) / 2);
    UTextDrawing::DrawWithJustification(text, static_cast<SInt32>(std::min<UInt32>(length, sizeof text)), r,
                                        justification, true);
}

void CTextColumn::ClickSelf(const SMouseDownEvent& inMouseDown)
{
    if (mTakeTargetOnClick) SwitchTarget(this);
    STableCell cell;
    FocusDraw();
    if (GetCellHitBy(PortToImagePoint(inMouseDown.wherePort), cell) && IsValidCell(cell)) {
        // ClickCell follows only when ClickSelect agrees to the click.
        if (ClickSelect(cell, inMouseDown)) ClickCell(cell, inMouseDown);
    } else if (mClearOnClickOutside) {
        UnselectAllCells();
        // Clearing by a click on empty space is reported like a click on a row, so listeners can
        // notice that nothing is selected.
        if (mSingleClickMessage != msg_Nothing) BroadcastMessage(mSingleClickMessage, this);
    }
}

void CTextColumn::HideSelf()
{
    // A hidden list must not go on receiving keys, so its super commander becomes the target.
    if (IsOnDuty()) SwitchTarget(GetSuperCommander());
}

Boolean CTextColumn::HandleKeyPress(const EventRecord& inKeyEvent)
{
    FocusDraw();
    const UInt16 ch = static_cast<UInt16>(inKeyEvent.message & charCodeMask);
    if (UKeyFilters::IsTECursorKey(ch) || UKeyFilters::IsNavigationKey(ch)) {
        DoNavigationKey(inKeyEvent);
        return true;
    }
    return LCommander::HandleKeyPress(inKeyEvent);
}

void CTextColumn::DoNavigationKey(const EventRecord& inKeyEvent)
{
    STableCell cell(0, 0);
    // Without a selection the arrows have no row to start from and do nothing.
    if (!GetNextSelectedCell(cell)) return;
    const UInt16 ch = static_cast<UInt16>(inKeyEvent.message & charCodeMask);
    if (ch == kUpArrowCharCode) --cell.row;
    else if (ch == kDownArrowCharCode) ++cell.row;
    else return;
    // Up from row 1 gives row 0 and Down from the last row gives one too many; both leave the
    // selection as it was.
    if (!IsValidCell(cell)) return;
    UnselectAllCells();
    SelectCell(cell);
    ScrollCellIntoFrame(cell);
    // Whoever follows the selection by the click message follows the keyboard too.
    if (mSingleClickMessage != msg_Nothing) BroadcastMessage(mSingleClickMessage, this);
}
