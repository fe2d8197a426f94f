/*
 * Builds a table from a stream record, then draws it, follows clicks and keys, resizes columns and
 * sorts. The header rows are the table's frozen rows: they are drawn apart from the body, and
 * clicks on them stay away from the selector. A click passes from ClickSelf to ClickSelect, which
 * tracks a header, and on to ClickCell, which sorts or broadcasts. mSortCell and mSortOrder serve
 * both DoSort and the look of the headers. mJustifications holds one entry per column, so
 * InsertCols and RemoveCols must keep it in step.
 */
#include "widgets/CTextTableView.h"

#include <algorithm>
#include <cstdlib>

#include "PowerPlantLibX/Utilities/JCompare.h"
#include "platform/framework/FrameworkGeometry.h"
#include "platform/framework/LGWorld.h"
#include "platform/framework/LStream.h"
#include "platform/framework/LString.h"
#include "platform/framework/StSavers.h"
#include "platform/framework/UTextTraits.h"
#include "platform/qd/Fonts.h"
#include "platform/qd/QuickDraw.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/Theme.h"
#include "widgets/CTableMultiGeometry.h"
#include "widgets/CTableMultiRowSelector.h"
#include "widgets/CTextTableStorage.h"

using framework::Clamp16;

namespace {

// The body of a navigation key event.
bool IsNavigationKey(UInt8 inChar)
{
    switch (inChar) {
    case kHomeCharCode:
    case kEndCharCode:
    case kPageUpCharCode:
    case kPageDownCharCode:
    case kLeftArrowCharCode:
    case kRightArrowCharCode:
    case kUpArrowCharCode:
    case kDownArrowCharCode: return true;
    default: return false;
    }
}

}  // namespace

// QuickDraw shortens the text in place and writes the new length back through its pointer; the
// caller must store that length in its string.
SInt16 CTextTableView::CCellSizer::TruncText(Ptr ioText, SInt16 inLength, SInt16 inWidth)
{
    SInt16 length = inLength;
    ::TruncText(inWidth, ioText, &length, truncEnd);
    return length;
}

// The fixed fields are read first and the titles last, once there are columns to take them. In
// between, geometry, selector and storage are replaced while the table is empty, so that the rows
// and columns inserted afterwards go into the new ones.
CTextTableView::CTextTableView(LStream* inStream) : LTextTableView(inStream)
{
    UInt8 singleSelection = 0, dragSelect = 0, useCellSizer = 0, sortable = 0;
    UInt16 headerRows = 0;
    UInt32 selectionMessage = 0;
    SInt16 columns = 0;
    *inStream >> singleSelection >> dragSelect >> headerRows >> selectionMessage >> useCellSizer >> sortable >> columns;
    mSelectionMessage = selectionMessage;
    mSingleSelection = singleSelection != 0;
    mSortable = sortable != 0;
    mUseDragSelect = dragSelect != 0;

    SetFrozenRowGap(0);
    // The columns and rows the framework table made are replaced by the record's.
    RemoveRows(mRows, 1, false);
    RemoveCols(mCols, 1, false);
    const SInt16 lineHeight = LineHeight();
    // The default column is as wide as the frame, and at least 1 where the frame has no width.
    SetTableGeometry(new CTableMultiGeometry(this, static_cast<UInt16>(std::max<SInt16>(mFrameSize.width, 1)),
                                             static_cast<UInt16>(lineHeight)));
    // The kind of selector chosen here is what the later casts to CTableMultiRowSelector find out.
    if (mSingleSelection) SetTableSelector(new LTableSingleRowSelector(this));
    else SetTableSelector(new CTableMultiRowSelector(this));
    SetTableStorage(new CTextTableStorage(this));
    if (useCellSizer) SetCellSizer(new CCellSizer);

    if (headerRows > 0) {
        // The storage has no columns yet and so keeps nothing of these rows. When InsertCols runs,
        // it asks the table for its row count and gives each new column that many cells.
        InsertRows(headerRows, 0);
        SInt32 metric = 0;
        // The theme's header height is used if it can be had; otherwise the line height plus 2, so
        // 14 for a line of 12.
        const SInt16 height = GetThemeMetric(kThemeMetricListHeaderHeight, &metric) == noErr && metric > 0
            ? static_cast<SInt16>(metric)
            : static_cast<SInt16>(lineHeight + 2);
        SetRowHeight(static_cast<UInt16>(height), 1, headerRows);
    }
    SetFrozenRows(headerRows);
    if (columns > 0) {
        InsertCols(static_cast<UInt32>(columns), 0);
        for (SInt16 c = 1; c <= columns; ++c) {
            Str255 title;
            *inStream >> title;
            // Each title is read even when no header row can show it, so the stream still moves
            // past it. Titles go into row 1 only; further header rows stay empty.
            if (headerRows > 0) SetCellData(STableCell(1, static_cast<TableIndexT>(c)), title + 1, title[0]);
        }
    }
    // One scroll step is 16 pixels sideways or one line of text down.
    SetScrollUnit(SPoint32{16, lineHeight});
}

CTextTableView::~CTextTableView() = default;

SInt16 CTextTableView::LineHeight() const
{
    // The traits need a port; a scratch one spares the caller's.
    LGWorld scratch(Rect{0, 0, 1, 1}, 32);
    // Zeroed so that, if the scratch world cannot be drawn in, the sum is 0 and the result becomes
    // 1: a row height of 0 is never returned.
    FontInfo info{};
    if (scratch.BeginDrawing()) {
        UTextTraits::SetPortTextTraits(mTextTraitsID);
        GetFontInfo(&info);
        scratch.EndDrawing();
    }
    return static_cast<SInt16>(std::max(1, info.ascent + info.descent + info.leading));
}

// ---- columns

SInt16 CTextTableView::GetColJustification(TableIndexT inCol) const
{
    if (inCol < 1 || inCol > mJustifications.size()) return 0;
    return mJustifications[inCol - 1];
}

void CTextTableView::SetColJustification(TableIndexT inCol, SInt16 inJustification)
{
    if (inCol < 1 || inCol > mJustifications.size()) return;
    mJustifications[inCol - 1] = inJustification;
    RefreshCellRange(STableCell(1, inCol), STableCell(mRows, inCol));
}

void CTextTableView::InsertCols(UInt32 inHowMany, TableIndexT inAfterCol, const void* inDataPtr, UInt32 inDataSize,
                                Boolean inRefresh)
{
    // Worked out before the base call, which changes mCols. A position past the last column
    // appends.
    const TableIndexT after = std::min<TableIndexT>(inAfterCol, mCols);
    TextTraitsRecord traits;
    UTextTraits::LoadTextTraits(mTextTraitsID, traits);
    LTextTableView::InsertCols(inHowMany, inAfterCol, inDataPtr, inDataSize, inRefresh);
    // New columns start with the justification of the table's text traits, at the same place in
    // the list as in the table.
    mJustifications.insert(mJustifications.begin() + static_cast<std::ptrdiff_t>(after), inHowMany,
                           traits.justification);
}

void CTextTableView::RemoveCols(UInt32 inHowMany, TableIndexT inFromCol, Boolean inRefresh)
{
    if (inHowMany == 0 || !IsValidCol(inFromCol)) return;
    // Counted before the base call lowers mCols: 10 columns from column 4 of 5 makes 2.
    const UInt32 count = std::min<UInt32>(inHowMany, mCols - inFromCol + 1);
    LTextTableView::RemoveCols(inHowMany, inFromCol, inRefresh);
    // Both ends are held to the list's size because the constructor removes columns of the base
    // class, made before the list had any entries.
    const size_t from = std::min<size_t>(inFromCol - 1, mJustifications.size());
    const size_t end = std::min<size_t>(from + count, mJustifications.size());
    mJustifications.erase(mJustifications.begin() + static_cast<std::ptrdiff_t>(from),
                          mJustifications.begin() + static_cast<std::ptrdiff_t>(end));
}

// ---- text

void CTextTableView::GetCellText(const STableCell& inCell, LString& outText)
{
    UInt8 bytes[255];
    // Reads no more than the caller's string can hold, so a short LString gets the beginning of
    // the cell.
    UInt32 length = std::min<UInt32>(sizeof bytes, outText.GetMaxLength());
    GetCellData(inCell, bytes, length);
    if (length > sizeof bytes) length = 0;
    outText.Assign(bytes, static_cast<SInt32>(length));
}

void CTextTableView::SetCellText(const STableCell& inCell, const LString& inText)
{
    // Byte 0 of the string is its length, so the text starts one byte later.
    SetCellData(inCell, inText.ConstTextPtr() + 1, inText.Length());
}

// ---- commands and keys

void CTextTableView::FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                       Str255 outName)
{
    if (inCommand == cmd_SelectAll) {
        // Select All needs a selector that can hold several rows and at least one row below the
        // headers.
        outEnabled = CountBodyRows() > 0 && !mSingleSelection;
        outUsesMark = false;
        return;
    }
    LTextTableView::FindCommandStatus(inCommand, outEnabled, outUsesMark, outMark, outName);
}

Boolean CTextTableView::HandleKeyPress(const EventRecord& inKeyEvent)
{
    // The menus had their chance at Command keys; what they left is swallowed.
    if (inKeyEvent.modifiers & cmdKey) return true;
    const UInt8 ch = static_cast<UInt8>(inKeyEvent.message & charCodeMask);
    if (IsNavigationKey(ch)) {
        DoNavigationKey(inKeyEvent);
        return true;
    }
    // Goes straight to the commander, past any key handling of the table classes in between.
    return LCommander::HandleKeyPress(inKeyEvent);
}

void CTextTableView::DoNavigationKey(const EventRecord& inKeyEvent)
{
    const UInt8 ch = static_cast<UInt8>(inKeyEvent.message & charCodeMask);
    if (ch != kUpArrowCharCode && ch != kDownArrowCharCode) {
        // The other navigation keys leave the selection and only scroll.
        LTextTableView::NavigateByKey(ch, 0);
        return;
    }
    STableCell cell = GetFirstSelectedCell();
    // With several rows selected the move starts from the anchor, not the first row: rows 3 to 6
    // with the anchor at 6 make Down go to row 7.
    if (auto* multi = dynamic_cast<CTableMultiRowSelector*>(mTableSelector.get()); multi && !multi->GetAnchorCell().IsNullCell())
        cell = multi->GetAnchorCell();
    // With nothing selected the count starts at row 1, so under a single header row Down picks row
    // 2, the first body row.
    if (cell.IsNullCell()) cell = STableCell(1, 1);
    if (ch == kUpArrowCharCode) --cell.row;
    else ++cell.row;
    // A step past either end or into the header rows leaves the selection alone.
    if (!IsValidCell(cell) || IsFrozenRow(cell.row)) return;
    // The clearing is kept quiet so that listeners hear of the new row, not of an empty selection
    // in between.
    StopBroadcasting();
    UnselectAllCells();
    StartBroadcasting();
    SelectCell(cell);
    // The anchor follows the keyboard, so the next arrow goes on from this row and a Shift-click
    // extends from it.
    if (auto* multi = dynamic_cast<CTableMultiRowSelector*>(mTableSelector.get())) multi->SetAnchorCell(cell);
    ScrollRowIntoFrame(cell.row);
}

// ---- selection

void CTextTableView::SelectionChanged()
{
    // A message of 0 means that nobody is to be told.
    if (mSelectionMessage != 0) BroadcastMessage(mSelectionMessage, this);
}

void CTextTableView::UnselectAllCellsWithFlag(bool inNotify)
{
    if (auto* multi = dynamic_cast<CTableMultiRowSelector*>(mTableSelector.get())) {
        multi->UnselectAllCellsWithFlag(inNotify);
        return;
    }
    if (inNotify) {
        UnselectAllCells();
        return;
    }
    // The other selector is cleared through UnselectAllCells, so the table's own broadcasting is
    // held off around it.
    StopBroadcasting();
    UnselectAllCells();
    StartBroadcasting();
}

// ---- drawing

Rect CTextTableView::HeaderBand() const
{
    Rect band;
    CalcLocalFrameRect(band);
    // The band ends with the frame: frozen rows 60 high in a frame of 50 give a band of 50.
    band.bottom = Clamp16(std::min<SInt32>(band.top + GetFrozenHeight(), band.bottom));
    return band;
}

// The order matters: background, headers, body, then the selection over the finished text. Once
// the headers are drawn the clip shrinks to the area below them, which keeps scrolled body rows
// off the header band.
void CTextTableView::DrawSelf()
{
    DrawBackground();
    StClipRgnState savedClip;
    StRegion clip;
    GetClip(clip);
    Rect area;
    GetRegionBounds(clip, &area);
    Rect frame;
    CalcLocalFrameRect(frame);
    const UInt16 headerRows = GetFrozenRows();
    if (headerRows > 0 && mCols > 0) {
        const Rect band = HeaderBand();
        // Headers are left out when the part to be redrawn does not touch their band.
        if (area.top < band.bottom && area.bottom > band.top) {
            const TableIndexT lastHeader = std::min<TableIndexT>(headerRows, mRows);
            for (TableIndexT row = 1; row <= lastHeader; ++row) {
                Rect cellRect{};
                for (TableIndexT col = 1; col <= mCols; ++col) {
                    const STableCell cell(row, col);
                    if (GetLocalCellRect(cell, cellRect) && cellRect.right > area.left && cellRect.left < area.right)
                        DrawCell(cell, cellRect);
                    // Columns beyond the frame's right edge cannot show. The last rectangle
                    // fetched is kept for the test below.
                    if (cellRect.right >= frame.right) break;
                }
                // Where the columns end short of the frame, a blank header fills the rest of the
                // row: columns ending at 180 in a frame ending at 200 leave a button from 180 to
                // 201. The null cell tells DrawHeader to draw no text.
                if (cellRect.right < frame.right) {
                    const Rect rest{cellRect.top, cellRect.right, cellRect.bottom, Clamp16(frame.right + 1)};
                    DrawHeader(STableCell(), rest, 0, false);
                }
            }
        }
        area.top = std::max(area.top, band.bottom);
        savedClip.ClipToIntersection(area);
    }
    STableCell topLeft, botRight;
    if (area.bottom > area.top && FetchIntersectingCells(area, topLeft, botRight)) {
        // Starts below the frozen rows even if the range found includes them, since they are
        // already drawn.
        for (TableIndexT row = std::max<TableIndexT>(topLeft.row, headerRows + 1); row <= botRight.row; ++row)
            for (TableIndexT col = topLeft.col; col <= botRight.col; ++col) {
                const STableCell cell(row, col);
                Rect cellRect;
                GetLocalCellRect(cell, cellRect);
                DrawCell(cell, cellRect);
            }
    }
    HiliteSelection(IsActive(), true);
}

void CTextTableView::DrawCell(const STableCell& inCell, const Rect& inLocalRect)
{
    StColorState colors;
    const SInt16 traitsJust = UTextTraits::SetPortTextTraits(mTextTraitsID);
    // The column's own justification wins over that of the traits.
    const SInt16 justification = IsValidCol(inCell.col) ? GetColJustification(inCell.col) : traitsJust;
    if (IsFrozenRow(inCell.row)) {
        DrawHeader(inCell, inLocalRect, justification, false);
        return;
    }
    RGBColor fore;
    // Read after the traits are set, so body text keeps the colour the port then has. Headers take
    // a theme colour instead.
    GetForeColor(&fore);
    DrawCellText(inCell, inLocalRect, justification, fore, false);
}

void CTextTableView::DrawHeader(const STableCell& inCell, const Rect& inRect, SInt16 inJustification,
                                Boolean inPressed)
{
    StClipRgnState clip;
    clip.ClipToIntersection(inRect);
    const Boolean active = IsActive() && IsEnabled();
    // The null test is needed because mSortCell is null too until a column is sorted; without it
    // the blank rest of the header row would look sorted.
    const Boolean sorted = !inCell.IsNullCell() && inCell == mSortCell;
    ThemeButtonDrawInfo info;
    info.state = inPressed ? kThemeStatePressed : active ? kThemeStateActive : kThemeStateInactive;
    info.value = sorted ? kThemeButtonOn : kThemeButtonOff;
    info.adornment = kThemeAdornmentDefault;
    // Ascending order adds the sort-up mark; descending keeps the default adornment.
    if (sorted && mSortOrder == kSortAscending) info.adornment |= kThemeAdornmentHeaderButtonSortUp;
    DrawThemeButton(&inRect, kThemeListHeaderButton, &info, nullptr, nullptr, nullptr, 0);
    if (inCell.IsNullCell() || !IsValidCell(inCell)) return;
    RGBColor color;
    GetThemeTextColor(inPressed ? kThemeTextColorBevelButtonPressed
                      : active  ? kThemeTextColorBevelButtonActive
                                : kThemeTextColorBevelButtonInactive,
                      32, true, &color);
    DrawCellText(inCell, inRect, inJustification, color, true);
}

// Fetches the text, shortens it if there is a cell sizer, and places it in the cell. The port is
// left in the font used for measuring, so the caller can draw at once; DrawCellText holds the
// StTextState that restores the old one. False means that there is nothing to draw.
Boolean CTextTableView::GetDrawText(const STableCell& inCell, const Rect& inRect, SInt16 inJustification,
                                    Boolean inIsHeader, LString& outText, Rect& outTextRect)
{
    GetCellText(inCell, outText);
    if (outText.Length() == 0) {
        outTextRect = Rect{};
        return false;
    }
    UTextTraits::SetPortTextTraits(mTextTraitsID);
    // Headers use the theme's small font in place of the traits' font, and this must be set before
    // the text is cut and measured.
    if (inIsHeader) {
        UseThemeFont(kThemeSmallSystemFont, smSystemScript);
        TextFace(normal);
        TextMode(srcOr);
    }
    const SInt16 inset = inIsHeader ? 4 : 2;
    outTextRect = inRect;
    outTextRect.left = Clamp16(outTextRect.left + inset);
    outTextRect.right = Clamp16(outTextRect.right - inset);
    if (auto* sizer = dynamic_cast<CCellSizer*>(mCellSizer.get())) {
        // A column narrower than its two insets would give a negative width, so 0 is the least
        // passed on.
        const SInt16 length = sizer->TruncText(reinterpret_cast<Ptr>(outText.TextPtr() + 1), outText.Length(),
                                               static_cast<SInt16>(std::max(0, outTextRect.right - outTextRect.left)));
        // The length byte has to follow the cut, as the width below and the drawing both go by it.
        outText[0] = static_cast<UInt8>(std::clamp<SInt16>(length, 0, outText.Length()));
    }
    outTextRect.top = Clamp16(outTextRect.bottom - GetRowHeight(inCell.row));
    const SInt16 width = TextWidth(outText.ConstTextPtr(), 1, outText.Length());
    if (inJustification == teFlushRight) {
        // Room for the sort arrow at the right.
        outTextRect.left = Clamp16(outTextRect.right - width - 11);
        outTextRect.right = Clamp16(outTextRect.left + width + 1);
    } else if (inJustification == teCenter) {
        // Half the spare width goes to the left: between 10 and 110, text 40 wide starts at 40.
        outTextRect.left = Clamp16(outTextRect.left + (outTextRect.right - outTextRect.left - width) / 2);
    } else {
        outTextRect.right = Clamp16(outTextRect.left + width + 1);
    }
    return true;
}

void CTextTableView::DrawCellText(const STableCell& inCell, const Rect& inRect, SInt16 inJustification,
                                  const RGBColor& inColor, Boolean inIsHeader)
{
    StTextState textState;
    LStr255 text;
    Rect textRect;
    if (!GetDrawText(inCell, inRect, inJustification, inIsHeader, text, textRect)) return;
    StClipRgnState clip;
    // Text wider than its cell is cut at the cell's edge instead of running into the next column.
    clip.ClipToIntersection(inRect);
    RGBForeColor(&inColor);
    FontInfo info;
    GetFontInfo(&info);
    const SInt16 height = static_cast<SInt16>(textRect.bottom - textRect.top);
    // MoveTo wants the baseline. In a row of 20 with ascent 9 and descent 3, it lies (20 - 12) / 2
    // + 9 = 13 below the top.
    MoveTo(textRect.left, Clamp16(textRect.top + (height - (info.ascent + info.descent)) / 2 + info.ascent));
    DrawText(text.ConstTextPtr(), 1, text.Length());
}

void CTextTableView::ActivateSelf()
{
    LTableView::ActivateSelf();
    // Header buttons, their text and the selection all look different in an inactive table, so
    // everything is redrawn.
    Refresh();
}

void CTextTableView::DeactivateSelf()
{
    LTableView::DeactivateSelf();
    Refresh();
}

void CTextTableView::RefreshCellRange(const STableCell& inTopLeft, const STableCell& inBotRight)
{
    if (!IsVisible() || mRows == 0 || mCols == 0) return;
    STableCell first(std::max<TableIndexT>(inTopLeft.row, 1), std::max<TableIndexT>(inTopLeft.col, 1));
    STableCell last(std::min(inBotRight.row, mRows), std::min(inBotRight.col, mCols));
    if (first.row > last.row || first.col > last.col) return;
    // Only the cells the revealed area shows.
    Rect revealed = mRevealedRect;
    // Moves the revealed area into local coordinates, the ones the cell rectangles use.
    OffsetRect(&revealed, mPortOrigin.h, mPortOrigin.v);
    STableCell shownTopLeft, shownBotRight;
    if (!FetchIntersectingCells(revealed, shownTopLeft, shownBotRight)) return;
    const TableIndexT headerRows = std::min<TableIndexT>(GetFrozenRows(), mRows);
    // Frozen rows show wherever the body is scrolled, so they are not held to the rows in view.
    // With one header row and rows 20 to 40 showing, a range of 5 to 30 becomes 20 to 30, but 1 to
    // 30 stays whole.
    const TableIndexT shownFirstRow = first.row <= headerRows ? first.row : std::max(first.row, shownTopLeft.row);
    const TableIndexT shownLastRow = last.row <= headerRows ? last.row : std::min(last.row, shownBotRight.row);
    const TableIndexT firstCol = std::max(first.col, shownTopLeft.col), lastCol = std::min(last.col, shownBotRight.col);
    if (shownFirstRow > shownLastRow || firstCol > lastCol) return;
    Rect a, b;
    GetLocalCellRect(STableCell(shownFirstRow, firstCol), a);
    GetLocalCellRect(STableCell(shownLastRow, lastCol), b);
    // The two corners can lie in either order, as a scrolled body row may sit higher than a header
    // row; hence the smallest and largest edges.
    Rect r{std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom), std::max(a.right, b.right)};
    // A range with the last column reaches to the frame's edge, so the space right of the columns
    // is redrawn with it.
    if (last.col == mCols) {
        Rect frame;
        CalcLocalFrameRect(frame);
        r.right = std::max(r.right, frame.right);
    }
    RefreshRect(r);
}

void CTextTableView::ReconcileFrameAndImage(Boolean inRefresh)
{
    if (!mReconcileOverhang) return;
    // The base class is told not to redraw, so a wanted redraw happens once, here.
    LTextTableView::ReconcileFrameAndImage(false);
    if (inRefresh) Refresh();
}

// ---- scrolling

void CTextTableView::ScrollRowIntoFrame(TableIndexT inRow)
{
    SInt32 left, top, right, bottom;
    if (!GetImageCellBounds(STableCell(inRow, 1), left, top, right, bottom)) return;
    Rect frame, body;
    CalcLocalFrameRect(frame);
    GetCellArea(body);
    // The frame's top in image coordinates, which the cell bounds use as well. The body area
    // begins below it by the height of the header band.
    const SInt32 frameTop = mFrameLocation.v - mImageLocation.v;
    const SInt32 areaTop = frameTop + (body.top - frame.top);
    const SInt32 areaBottom = areaTop + (body.bottom - body.top);
    SInt32 dv = 0;
    // With the body area at 100 to 200, a row at 195 to 215 scrolls by 15 and one at 80 to 100 by
    // -20. If the row is taller than the area, the second test wins and its top is shown.
    if (bottom > areaBottom) dv = bottom - areaBottom;
    if (top - dv < areaTop) dv = top - areaTop;
    if (dv != 0) ScrollPinnedImageBy(0, dv, true);
}

// ---- clicks

void CTextTableView::ClickSelf(const SMouseDownEvent& inMouseDown)
{
    if (!IsTarget()) SwitchTarget(this);
    FocusDraw();
    Point local = inMouseDown.whereLocal;
    // Column edges are tried first, so a press near one starts a resize and is not taken for a
    // click on the header.
    if (const TableIndexT col = FindColToResize(local); col != 0) {
        ResizeColWidth(col, local);
        return;
    }
    LTableView::ClickSelf(inMouseDown);
}

Boolean CTextTableView::ClickSelect(const STableCell& inCell, const SMouseDownEvent& inMouseDown)
{
    // Only body rows reach the selector. For a header the result says whether the button was
    // released inside it, which decides whether ClickCell gets to sort.
    if (!IsFrozenRow(inCell.row)) return LTextTableView::ClickSelect(inCell, inMouseDown);
    if (inMouseDown.macEvent.modifiers & controlKey) return false;
    return TrackHeader(inCell);
}

Boolean CTextTableView::TrackHeader(const STableCell& inCell)
{
    Rect cellRect;
    GetLocalCellRect(inCell, cellRect);
    FocusDraw();
    StClipRgnState clip;
    Rect frame;
    CalcLocalFrameRect(frame);
    // A header partly scrolled out of view must not draw outside the frame while it is tracked.
    clip.ClipToIntersection(frame);
    // Tracking draws outside DrawSelf, so the text traits are set again for each drawing and the
    // colours and pen restored after it.
    const auto draw = [&](Boolean inPressed) {
        StColorPenState pen;
        const SInt16 just = UTextTraits::SetPortTextTraits(mTextTraitsID);
        (void)just;
        DrawHeader(inCell, cellRect, GetColJustification(inCell.col), inPressed);
    };
    Boolean inside = true;
    draw(true);
    while (StillDown()) {
        Point mouse;
        GetMouse(&mouse);
        const Boolean now = PtInRect(mouse, &cellRect);
        // Redrawn only when the mouse crosses the edge, not on each pass of the loop.
        if (now != inside) {
            inside = now;
            draw(inside);
        }
    }
    Point mouse;
    // The place of release counts, so the mouse is read once more after the loop; leaving the
    // header before letting go cancels the click.
    GetMouse(&mouse);
    inside = PtInRect(mouse, &cellRect);
    draw(false);
    return inside;
}

void CTextTableView::ClickCell(const STableCell& inCell, const SMouseDownEvent& inMouseDown)
{
    if (inMouseDown.macEvent.modifiers & controlKey) return;
    if (IsFrozenRow(inCell.row)) {
        if (!mSortable) return;
        // A newly clicked header sorts ascending, and another click on it reverses the order. Cell
        // and order must both be set before DoSort reads them.
        if (!(inCell == mSortCell)) {
            // The header sorted until now has to lose its mark.
            if (!mSortCell.IsNullCell()) RefreshCell(mSortCell);
            mSortCell = inCell;
            mSortOrder = kSortAscending;
        } else {
            mSortOrder = mSortOrder == kSortAscending ? kSortDescending : kSortAscending;
        }
        RefreshCell(mSortCell);
        DoSort();
        return;
    }
    if (GetClickCount() > 1) DoubleClick(inCell, inMouseDown);
    else SingleClick(inCell, inMouseDown);
}

void CTextTableView::SingleClick(const STableCell&, const SMouseDownEvent&)
{
    if (mSingleClickMessage != msg_Nothing) BroadcastMessage(mSingleClickMessage, this);
}

void CTextTableView::DoubleClick(const STableCell&, const SMouseDownEvent&)
{
    if (mDoubleClickMessage != msg_Nothing) BroadcastMessage(mDoubleClickMessage, this);
}

// ---- resizing columns

TableIndexT CTextTableView::FindColToResize(Point inLocalPt)
{
    if (GetFrozenRows() == 0 || mCols == 0) return 0;
    const Rect band = HeaderBand();
    if (inLocalPt.v < band.top || inLocalPt.v >= band.bottom) return 0;
    TableIndexT best = 0;
    // Only distances below 3 count, so an edge can be caught from 2 pixels on either side. The
    // nearest wins: with edges at 100 and 103, a point at 102 takes the second.
    SInt32 bestDistance = 3;
    for (TableIndexT col = 1; col <= mCols; ++col) {
        Rect cellRect;
        if (!GetLocalCellRect(STableCell(1, col), cellRect)) {
            // A hidden cell beyond the right edge ends the search; one scrolled off to the left is
            // passed over.
            if (cellRect.left >= band.right) break;
            continue;
        }
        const SInt32 distance = std::abs(inLocalPt.h - cellRect.right);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = col;
        }
        if (cellRect.right > band.right) break;
    }
    return best;
}

void CTextTableView::AdjustMouseSelf(Point inPortPt, const EventRecord&, RgnHandle)
{
    Point local = inPortPt;
    PortToLocalPoint(local);
    // The same test as in ClickSelf, so the resize cursor shows exactly where a press would start
    // a resize.
    if (FindColToResize(local) != 0) SetThemeCursor(kThemeResizeLeftRightCursor);
    else SetThemeCursor(kThemeArrowCursor);
}

void CTextTableView::ResizeColWidth(TableIndexT inCol, Point inLocalPt)
{
    Rect cellRect;
    GetLocalCellRect(STableCell(1, inCol), cellRect);
    Rect frame;
    CalcLocalFrameRect(frame);
    // The distance between mouse and edge is kept through the drag, so the line does not jump at
    // the start. An edge at 120 caught at 122 gives 2, and moving the mouse to 142 puts the line
    // at 140.
    const SInt16 offset = static_cast<SInt16>(inLocalPt.h - cellRect.right);
    const SInt16 minH = cellRect.left;
    StColorPenState pen;
    pen.Normalize();
    Pattern grey;
    PenPat(GetQDGlobalsGray(&grey));
    // In this mode drawing a line a second time erases it. Each move therefore draws the old
    // position before the new one, and one more drawing after the loop removes the last line.
    PenMode(patXor);
    StClipRgnState clip;
    clip.ClipToIntersection(frame);
    const auto line = [&](SInt16 h) {
        MoveTo(h, frame.top);
        LineTo(h, static_cast<SInt16>(frame.bottom - 1));
    };
    const auto lineAt = [&](Point mouse) {
        // The line cannot go left of the column's own left edge.
        return static_cast<SInt16>(std::clamp<SInt32>(mouse.h - offset, minH, 32767));
    };
    SInt16 position = lineAt(inLocalPt);
    const SInt16 start = position;
    line(position);
    while (StillDown()) {
        Point mouse;
        GetMouse(&mouse);
        const SInt16 now = lineAt(mouse);
        if (now != position) {
            line(position);
            position = now;
            line(position);
        }
    }
    line(position);
    // A press without movement leaves the width and the geometry alone.
    if (position == start) return;
    // Dragged onto its left edge, the column keeps a width of 1.
    SetColWidth(static_cast<UInt16>(std::max(1, position - cellRect.left)), inCol, inCol);
    GeometryChanged();
}

// ---- sorting

void CTextTableView::DoSort()
{
    // Sorts the body rows in place with a Shell sort. Indexes count from 0 at the first row below
    // the headers, as CompareCellData and SwapCellData expect.
    const TableIndexT headerRows = std::min<TableIndexT>(GetFrozenRows(), mRows);
    const SInt32 n = static_cast<SInt32>(mRows - headerRows);
    if (n < 2) return;
    // The selection belongs to row numbers, not to their contents, so each row's mark is swapped
    // along with its cells and the selection rebuilt from the marks.
    std::vector<bool> marks(static_cast<size_t>(n));
    for (SInt32 i = 0; i < n; ++i)
        marks[static_cast<size_t>(i)] = CellIsSelected(STableCell(static_cast<TableIndexT>(i) + headerRows + 1, 1));
    const SInt32 sign = mSortOrder == kSortDescending ? -1 : 1;
    // Finds the largest gap to start with: 100 rows give 13, and dividing by 3 leads through 4 to
    // 1.
    SInt32 h = 1;
    while (h < n / 9) h = 3 * h + 1;
    bool moved = false;
    for (; h > 0; h /= 3) {
        for (SInt32 i = h; i < n; ++i) {
            // A gapped insertion: the row steps back while it belongs before its neighbour.
            for (SInt32 c = i; c >= h && sign * CompareCellData(c, c - h) < 0; c -= h) {
                SwapCellData(c, c - h);
                const bool m = marks[static_cast<size_t>(c)];
                marks[static_cast<size_t>(c)] = marks[static_cast<size_t>(c - h)];
                marks[static_cast<size_t>(c - h)] = m;
                moved = true;
            }
        }
    }
    // Rows already in order send no message and need no redraw.
    if (!moved) return;
    // Reselecting row by row would send a message for each, so broadcasting is off until the
    // selection is complete and a single message follows.
    StopBroadcasting();
    UnselectAllCellsWithFlag(false);
    for (SInt32 i = 0; i < n; ++i)
        if (marks[static_cast<size_t>(i)]) SelectCell(STableCell(static_cast<TableIndexT>(i) + headerRows + 1, 1));
    StartBroadcasting();
    SelectionChanged();
    Refresh();
}

SInt16 CTextTableView::CompareCellData(SInt32 inRowA, SInt32 inRowB)
{
    // Under one header row, body row 0 is table row 2: one for the header and one because cells
    // count from 1.
    const TableIndexT headerRows = GetFrozenRows();
    const TableIndexT col = mSortCell.col;
    LStr255 a, b;
    GetCellText(STableCell(static_cast<TableIndexT>(inRowA) + headerRows + 1, col), a);
    GetCellText(STableCell(static_cast<TableIndexT>(inRowB) + headerRows + 1, col), b);
    return JCompareString(a, b);
}

void CTextTableView::SwapCellData(SInt32 inRowA, SInt32 inRowB)
{
    // The storage counts rows from 0, so only the header rows are added: body row 0 under one
    // header is storage row 1.
    const SInt32 headerRows = GetFrozenRows();
    if (auto* storage = dynamic_cast<CTextTableStorage*>(mTableStorage.get()))
        storage->SwapRowItems(inRowA + headerRows, inRowB + headerRows);
}
