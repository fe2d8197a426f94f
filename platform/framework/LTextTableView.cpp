/*
 * Shows a table of text whose first rows can stay pinned while the body scrolls. The geometry
 * object measures the rows as one unbroken table; GetImageCellBounds adds the scroll offset or the
 * gap to that, and GetCellHitBy takes them away again, so the two must change together. Drawing
 * paints the body first and the frozen band over it. Scrolling, autoscrolling and paging work on
 * the area below the band, from GetCellArea. Arrow keys move the selection through mTableSelector
 * and then bring the new cell into view.
 */
#include "platform/framework/LTextTableView.h"

#include <algorithm>
#include <string_view>

#include "platform/framework/FrameworkGeometry.h"
#include "platform/framework/LStream.h"
#include "platform/framework/LTableHeaderDrawing.h"
#include "platform/framework/StSavers.h"
#include "platform/framework/UTextTraits.h"
#include "platform/qd/Fonts.h"
#include "platform/qd/QuickDraw.h"
#include "platform/text/CP932.h"
#include "platform/toolbox/Events.h"

using framework::Clamp16;
using framework::MakeRect;

LTextTableView::LTextTableView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo, const STableInfo& inTableInfo,
                               const STextTableInfo& inTextInfo, LCommander* inSuperCommander)
    : LTableView(inPaneInfo, inViewInfo, inTableInfo), LCommander(inSuperCommander)
{
    InitTextTable(inTextInfo);
}

LTextTableView::LTextTableView(LStream* inStream) : LTableView(inStream)
{
    STextTableInfo info;
    *inStream >> info.textTraitsID >> info.singleClickMessage >> info.doubleClickMessage >> info.frozenRows >>
        info.frozenRowGap >> info.frozenRowsSelectable;
    InitTextTable(info);
}

void LTextTableView::InitTextTable(const STextTableInfo& inInfo)
{
    mTextTraitsID = inInfo.textTraitsID;
    mSingleClickMessage = inInfo.singleClickMessage;
    mDoubleClickMessage = inInfo.doubleClickMessage;
    // The fields are set directly rather than through the setters, so that the image is sized
    // once, at the end, with all of them in place.
    mFrozenRows = inInfo.frozenRows;
    mFrozenRowGap = std::max<SInt16>(0, inInfo.frozenRowGap);
    mFrozenRowsSelectable = inInfo.frozenRowsSelectable;
    // Called from the constructors, this reaches the version in this class even if a subclass
    // overrides it.
    AdjustImageSize(false);
}

// ---- frozen rows

void LTextTableView::SetFrozenRows(UInt16 inRows)
{
    if (inRows == mFrozenRows) return;
    mFrozenRows = inRows;
    GeometryChanged();
}

void LTextTableView::SetFrozenRowGap(SInt16 inGap)
{
    // Clamped before the comparison, so a negative gap on a table without one counts as no change.
    inGap = std::max<SInt16>(0, inGap);
    if (inGap == mFrozenRowGap) return;
    mFrozenRowGap = inGap;
    GeometryChanged();
}

// Takes the bottom edge of the last frozen row as the band's height. With rows 16 high, two frozen
// rows give 32; five frozen rows in a table of three give 48. It asks the geometry object
// directly, because GetImageCellBounds here would add the scroll offset.
SInt32 LTextTableView::GetFrozenHeight() const
{
    if (mFrozenRows == 0 || !mTableGeometry || mCols == 0) return 0;
    const TableIndexT last = std::min<TableIndexT>(mFrozenRows, mRows);
    if (last == 0) return 0;
    SInt32 left, top, right, bottom;
    mTableGeometry->GetImageCellBounds(STableCell(last, 1), left, top, right, bottom);
    return bottom;
}

Boolean LTextTableView::GetImageCellBounds(const STableCell& inCell, SInt32& outLeft, SInt32& outTop,
                                           SInt32& outRight, SInt32& outBottom) const
{
    if (!LTableView::GetImageCellBounds(inCell, outLeft, outTop, outRight, outBottom)) return false;
    if (IsFrozenRow(inCell.row)) {
        // Pinned to the frame's top whatever the scroll position.
        outTop += FrameTop32();
        // Scrolled down by 100, FrameTop32 is 100, so a first row at 0 to 16 in the geometry is
        // reported at 100 to 116.
        outBottom += FrameTop32();
    } else if (mFrozenRows > 0) {
        // With a gap of 4, a body row at 32 to 48 in the geometry is reported at 36 to 52.
        outTop += mFrozenRowGap;
        outBottom += mFrozenRowGap;
    }
    return true;
}

Boolean LTextTableView::GetCellHitBy(const SPoint32& inImagePt, STableCell& outCell) const
{
    if (mFrozenRows == 0) return LTableView::GetCellHitBy(inImagePt, outCell);
    // Example for the steps below: rows 16 high, two of them frozen, gap 4, scrolled by 100. A
    // point at 110 lies in the band (100 to 132), becomes 10 and hits row 1. A point at 140 lies
    // in the body, becomes 136 and hits row 9.
    const SInt32 band = GetFrozenHeight();
    const SInt32 top = FrameTop32();
    if (inImagePt.v >= top && inImagePt.v < top + band) return LTableView::GetCellHitBy({inImagePt.h, inImagePt.v - top}, outCell);
    Boolean inside = LTableView::GetCellHitBy({inImagePt.h, inImagePt.v - mFrozenRowGap}, outCell);
    // Body rows only: whatever lies under the band or in the gap counts as the first of them.
    if (outCell.row != 0 && outCell.row <= mFrozenRows) {
        // With no body rows there is nothing to fall back on, so the answer is a null cell.
        if (mRows <= mFrozenRows) {
            outCell = STableCell();
            return false;
        }
        // Unscrolled, a point at 34 lies in the gap and becomes 30, which is frozen row 2; the
        // answer is row 3 with false, since the point is near that row and not in it.
        outCell.row = mFrozenRows + 1;
        inside = false;
    }
    return inside;
}

void LTextTableView::AdjustImageSize(Boolean inRefresh)
{
    if (mDeferAdjustment > 0) {
        // While adjustments are deferred, this just records that one is owed.
        mAdjustPending = true;
        return;
    }
    mAdjustPending = false;
    if (!mTableGeometry) return;
    UInt32 width = 0, height = 0;
    mTableGeometry->GetTableDimensions(width, height);
    if (mFrozenRows > 0) height += static_cast<UInt32>(mFrozenRowGap);
    // The sizes are unsigned but the image takes signed ones; without the limit a height of
    // 0x80000000 would turn negative.
    ResizeImageTo(static_cast<SInt32>(std::min<UInt32>(width, 0x7FFFFFFF)),
                  static_cast<SInt32>(std::min<UInt32>(height, 0x7FFFFFFF)), inRefresh);
}

void LTextTableView::GetCellArea(Rect& outLocalRect) const
{
    CalcLocalFrameRect(outLocalRect);
    // A band taller than the frame leaves an empty area, not one with its top below its bottom.
    // The gap counts as part of the area.
    outLocalRect.top = Clamp16(std::min<SInt32>(outLocalRect.top + GetFrozenHeight(), outLocalRect.bottom));
}

Boolean LTextTableView::CellIsSelectable(const STableCell& inCell) const
{
    return IsValidCell(inCell) && (mFrozenRowsSelectable || !IsFrozenRow(inCell.row));
}

// ---- drawing

SInt16 LTableCellSizer::TruncText(Ptr ioText, SInt16 inLength, SInt16 inWidth)
{
    // The Toolbox call changes the length through its address and writes the ellipsis into ioText
    // itself.
    SInt16 length = inLength;
    ::TruncText(inWidth, ioText, &length, truncEnd);
    return length;
}

SInt16 LTableCellSizer::TruncatedLength(Ptr inText, SInt16 inLength, SInt16 inWidth)
{
    const std::string_view text(inText, static_cast<size_t>(std::max<SInt16>(inLength, 0)));
    // Measures ever longer prefixes, one whole character at a time, in the port's current font.
    // With a width of 20, a one-byte character 6 wide and two double-byte ones 12 wide measure 6,
    // 18 and 30, so 3 bytes fit.
    size_t fits = 0;
    while (fits < text.size()) {
        const size_t next = fits + cp932::CharLength(text, fits);
        if (TextWidth(inText, 0, static_cast<SInt16>(next)) > inWidth) break;
        fits = next;
    }
    return static_cast<SInt16>(fits);
}

void LTextTableView::DrawTextInCell(const Rect& inCellRect, const UInt8* inText, SInt16 inLength, SInt16 inJustification,
                                    LTableCellSizer* inSizer)
{
    if (inLength <= 0) return;
    Rect box = inCellRect;
    box.left = Clamp16(box.left + 2);
    box.right = Clamp16(box.right - 2);
    // Cells of 4 pixels or less have no room left after the insets.
    if (box.right <= box.left) return;
    Str255 text;
    // The limit comes before the copy to keep it within the buffer. A copy is needed because
    // truncation writes into the text, and the buffer holds plain bytes with no length byte in
    // front.
    inLength = std::min<SInt16>(inLength, 255);
    std::copy(inText, inText + inLength, text);
    SInt16 length = inLength;
    const SInt16 width0 = static_cast<SInt16>(box.right - box.left);
    if (inSizer) {
        // A sizer may be a subclass with its own rules, so its answer is held between 0 and the
        // bytes actually copied.
        length = std::clamp<SInt16>(inSizer->TruncText(reinterpret_cast<Ptr>(text), inLength, width0), 0, inLength);
    } else {
        TruncText(width0, reinterpret_cast<Ptr>(text), &length, truncEnd);
    }
    const SInt16 width = TextWidth(text, 0, length);
    SInt16 h = box.left;
    if (inJustification == teFlushRight) h = static_cast<SInt16>(box.right - width);
    else if (inJustification == teCenter) h = static_cast<SInt16>(box.left + (box.right - box.left - width) / 2);
    FontInfo info;
    GetFontInfo(&info);
    // In a cell from 100 to 116 with ascent 9 and descent 3, the 4 spare pixels are halved and the
    // baseline falls at 100 + 2 + 9 = 111.
    const SInt16 baseline =
        static_cast<SInt16>(inCellRect.top + (inCellRect.bottom - inCellRect.top - (info.ascent + info.descent)) / 2 + info.ascent);
    StClipRgnState clip;
    // The clip is the whole cell without the insets; text taller than the cell is cut at its
    // edges.
    clip.ClipToIntersection(inCellRect);
    MoveTo(h, baseline);
    DrawText(text, 0, length);
}

void LTextTableView::DrawCell(const STableCell& inCell, const Rect& inLocalRect)
{
    if (IsFrozenRow(inCell.row)) {
        DrawFrozenCell(inCell, inLocalRect);
        return;
    }
    UInt8 text[255];
    UInt32 length = sizeof(text);
    GetCellData(inCell, text, length);
    // The background is kept across the traits and put back, so the text is drawn on the colour
    // the port already had.
    RGBColor back;
    GetBackColor(&back);
    const SInt16 justification = UTextTraits::SetPortTextTraits(mTextTraitsID);
    RGBBackColor(&back);
    DrawTextInCell(inLocalRect, text, static_cast<SInt16>(length), justification, mCellSizer.get());
}

void LTextTableView::DrawFrozenCell(const STableCell& inCell, const Rect& inLocalRect)
{
    const Boolean active = IsActive() && IsEnabled();
    tableheader::DrawHeaderButton(inLocalRect, active);
    UInt8 text[255];
    UInt32 length = sizeof(text);
    GetCellData(inCell, text, length);
    StColorState colors;
    // The header's text colour is set after the traits, or theirs could replace it; the saver
    // restores the port's colours on return.
    const SInt16 justification = UTextTraits::SetPortTextTraits(mTextTraitsID);
    const RGBColor color = tableheader::HeaderTextColor(active);
    RGBForeColor(&color);
    Rect box = inLocalRect;
    // DrawTextInCell insets by 2 again, so header text starts 4 pixels in from the button's edge.
    box.left = Clamp16(box.left + 2);
    box.right = Clamp16(box.right - 2);
    DrawTextInCell(box, text, static_cast<SInt16>(length), justification, mCellSizer.get());
}

void LTextTableView::DrawSelf()
{
    // The body is drawn first so that the band covers body cells that have scrolled up beneath it.
    LTableView::DrawSelf();
    if (mFrozenRows == 0 || mCols == 0) return;
    // The frozen band: every frozen cell it shows, and an empty header past the last column.
    Rect frame;
    CalcLocalFrameRect(frame);
    Rect band = frame;
    band.bottom = Clamp16(std::min<SInt32>(frame.top + GetFrozenHeight(), frame.bottom));
    StClipRgnState clip;
    // Frozen cells can reach past the band when the frame is shorter than they are; the clip holds
    // them in.
    clip.ClipToIntersection(band);
    const TableIndexT lastFrozen = std::min<TableIndexT>(mFrozenRows, mRows);
    for (TableIndexT row = 1; row <= lastFrozen; ++row) {
        Rect cellRect{};
        for (TableIndexT col = 1; col <= mCols; ++col) {
            const STableCell cell(row, col);
            if (GetLocalCellRect(cell, cellRect)) DrawCell(cell, cellRect);
            // Columns from here on start beyond the frame. cellRect outlives the loop, as the
            // filler below begins at its right edge.
            if (cellRect.left >= frame.right) break;
        }
        if (cellRect.right < frame.right) {
            // The extra pixel puts the filler's right edge outside the clip, so the header seems
            // to run on past the frame.
            Rect rest{cellRect.top, cellRect.right, cellRect.bottom, static_cast<SInt16>(frame.right + 1)};
            tableheader::DrawHeaderButton(rest, IsActive() && IsEnabled());
        }
    }
}

void LTextTableView::RefreshFrozenRows()
{
    if (mFrozenRows == 0) return;
    Rect band;
    CalcLocalFrameRect(band);
    band.bottom = Clamp16(std::min<SInt32>(band.top + GetFrozenHeight(), band.bottom));
    RefreshRect(band);
}

void LTextTableView::ActivateSelf()
{
    LTableView::ActivateSelf();
    RefreshFrozenRows();
}

void LTextTableView::DeactivateSelf()
{
    LTableView::DeactivateSelf();
    RefreshFrozenRows();
}

// ---- scrolling

void LTextTableView::ScrollBits(SInt32 inLeftDelta, SInt32 inTopDelta)
{
    if (mFrozenRows == 0) {
        LTableView::ScrollBits(inLeftDelta, inTopDelta);
        return;
    }
    if (!FocusExposed()) return;
    Rect frame;
    CalcLocalFrameRect(frame);
    Rect body;
    GetCellArea(body);
    // A move by the full width or by the body's height leaves no pixels worth shifting: with a
    // body 200 high, a delta of 200 redraws the lot.
    if (std::abs(inLeftDelta) >= mFrameSize.width || std::abs(inTopDelta) >= body.bottom - body.top) {
        Refresh();
        return;
    }
    // Across, the frozen rows move with the rest; down, only the rows below them.
    const auto scroll = [this](const Rect& inRect, SInt32 inH, SInt32 inV) {
        // The deltas are negated because moving the view down by 10 shifts the pixels up by 10.
        // The strip uncovered comes back in local coordinates and is offset by the port origin
        // before it is invalidated.
        StRegion updateRgn;
        ::ScrollRect(&inRect, Clamp16(-inH), Clamp16(-inV), updateRgn);
        OffsetRgn(updateRgn, Clamp16(-mPortOrigin.h), Clamp16(-mPortOrigin.v));
        InvalPortRgn(updateRgn);
    };
    if (inLeftDelta != 0) scroll(frame, inLeftDelta, 0);
    if (inTopDelta != 0) scroll(body, 0, inTopDelta);
}

Boolean LTextTableView::AutoScrollImage(Point inLocalPt)
{
    Rect frame, body;
    CalcLocalFrameRect(frame);
    GetCellArea(body);
    SInt32 dh = 0, dv = 0;
    if (inLocalPt.h < frame.left) dh = -mScrollUnit.h;
    else if (inLocalPt.h >= frame.right) dh = mScrollUnit.h;
    // The upper limit is the lower edge of the band, so dragging onto the frozen rows scrolls up
    // while the pointer is still inside the frame.
    if (inLocalPt.v < body.top) dv = -mScrollUnit.v;
    else if (inLocalPt.v >= frame.bottom) dv = mScrollUnit.v;
    if (dh == 0 && dv == 0) return false;
    return ScrollPinnedImageBy(dh, dv, true);
}

// ---- clicks

void LTextTableView::ClickSelf(const SMouseDownEvent& inMouseDown)
{
    // The table becomes the target before the selection is handled, so the arrow keys work right
    // after the click.
    if (!IsTarget()) SwitchTarget(this);
    LTableView::ClickSelf(inMouseDown);
}

Boolean LTextTableView::ClickSelect(const STableCell& inCell, const SMouseDownEvent& inMouseDown)
{
    if (!CellIsSelectable(inCell)) return true;  // a frozen row: the click goes to ClickCell only
    return LTableView::ClickSelect(inCell, inMouseDown);
}

void LTextTableView::ClickCell(const STableCell&, const SMouseDownEvent&)
{
    // A third quick click counts as double too. With no double-click message set, the later clicks
    // send nothing; they do not fall back to the single one.
    if (GetClickCount() > 1) {
        if (mDoubleClickMessage != msg_Nothing) BroadcastMessage(mDoubleClickMessage, this);
    } else if (mSingleClickMessage != msg_Nothing) {
        BroadcastMessage(mSingleClickMessage, this);
    }
}

// ---- keys and commands

Boolean LTextTableView::HandleKeyPress(const EventRecord& inKeyEvent)
{
    const UInt8 ch = static_cast<UInt8>(inKeyEvent.message & charCodeMask);
    // Command-key combinations skip navigation and go up the command chain.
    if (!(inKeyEvent.modifiers & cmdKey) && NavigateByKey(ch, inKeyEvent.modifiers)) return true;
    return LCommander::HandleKeyPress(inKeyEvent);
}

Boolean LTextTableView::NavigateByKey(UInt8 inCharCode, UInt16 inModifiers)
{
    const TableIndexT firstBody = mFrozenRowsSelectable ? 1 : mFrozenRows + 1;
    switch (inCharCode) {
    case kHomeCharCode:
        // A jump longer than ordinary tables need, cut off at the image's end by the pinning. At
        // half the range of SInt32 it leaves headroom when added to a position.
        ScrollPinnedImageBy(0, -0x3FFFFFFF, true);
        return true;
    case kEndCharCode:
        ScrollPinnedImageBy(0, 0x3FFFFFFF, true);
        return true;
    case kPageUpCharCode:
    case kPageDownCharCode: {
        Rect body;
        GetCellArea(body);
        // A page keeps one scroll unit of the previous view: with a body of 200 and a unit of 16
        // it moves 184. A body of 20 would give 4, which is raised to 16.
        const SInt32 page = std::max<SInt32>(mScrollUnit.v, body.bottom - body.top - mScrollUnit.v);
        ScrollPinnedImageBy(0, inCharCode == kPageUpCharCode ? -page : page, true);
        return true;
    }
    case kUpArrowCharCode:
    case kDownArrowCharCode:
    case kLeftArrowCharCode:
    case kRightArrowCharCode: break;
    default: return false;
    }
    // Arrows with nowhere to go still count as handled. Past this point at least one body row and
    // one column exist.
    if (!mTableSelector || mRows < firstBody || mCols == 0) return true;

    auto* multi = dynamic_cast<LTableMultiRowSelector*>(mTableSelector.get());
    const Boolean extend = multi && (inModifiers & shiftKey);
    const Boolean down = inCharCode == kDownArrowCharCode;
    STableCell current = GetFirstSelectedCell();
    // A plain arrow starts from the anchor while that is still selected, otherwise from the first
    // selected cell.
    if (multi && !extend && !multi->GetAnchorCell().IsNullCell() && multi->CellIsSelected(multi->GetAnchorCell()))
        current = multi->GetAnchorCell();
    // Shift-Up keeps the first selected cell as its start. With rows 3 to 5 selected, Shift-Down
    // adds row 6 and Shift-Up adds row 2.
    if (extend && down) {
        // Grow below the last selected row.
        for (TableIndexT row = mRows; row >= 1; --row)
            if (multi->RowIsSelected(row)) {
                current = STableCell(row, 1);
                break;
            }
    }
    STableCell next = current;
    if (current.IsNullCell()) {
        // With nothing selected, Down and Right enter at the first body row, Up and Left at the
        // last row.
        next = down || inCharCode == kRightArrowCharCode ? STableCell(firstBody, 1) : STableCell(mRows, 1);
    } else if (inCharCode == kUpArrowCharCode) {
        // Row 0 stands for no move; the CellIsSelectable test below turns it away, as it does a
        // row or column past the end.
        next.row = current.row > firstBody ? current.row - 1 : 0;
    } else if (down) {
        next.row = current.row + 1;
    } else if (dynamic_cast<LTableSingleSelector*>(mTableSelector.get())) {
        next.col = inCharCode == kLeftArrowCharCode ? current.col - 1 : current.col + 1;
    } else {
        return true;  // rows are selected whole: across means nothing
    }
    // Tested before anything is unselected, so an arrow at the table's edge leaves the selection
    // as it was.
    if (!CellIsSelectable(next)) return true;
    if (!extend) {
        UnselectAllCells();
        // The anchor follows plain arrows and stays put while Shift extends the selection.
        if (multi) multi->SetAnchorCell(next);
    }
    SelectCell(next);
    ScrollCellIntoFrame(next);
    return true;
}

Boolean LTextTableView::ObeyCommand(CommandT inCommand, void* ioParam)
{
    // Other selectors leave the command to the chain above; FindCommandStatus makes the same test,
    // so the two must agree.
    if (inCommand == cmd_SelectAll && dynamic_cast<LTableMultiRowSelector*>(mTableSelector.get())) {
        SelectAllCells();
        return true;
    }
    return LCommander::ObeyCommand(inCommand, ioParam);
}

void LTextTableView::FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark,
                                       UInt16& outMark, Str255 outName)
{
    if (inCommand == cmd_SelectAll && dynamic_cast<LTableMultiRowSelector*>(mTableSelector.get())) {
        // Enabled when at least one row can be selected: one row that is frozen and not selectable
        // gives 1 > 1, so the command is off.
        outEnabled = mRows > (mFrozenRowsSelectable ? 0 : mFrozenRows);
        return;
    }
    LCommander::FindCommandStatus(inCommand, outEnabled, outUsesMark, outMark, outName);
}
