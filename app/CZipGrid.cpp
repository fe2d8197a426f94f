/*
 * Shows the results of a searched CPostalDB as grid rows, row n standing for result n. SetPostalDB
 * takes the count and rebuilds the rows; the texts are not kept, so DrawCell fetches its record
 * anew each time. Double clicks and selection changes go out as broadcasts, and GetSelectedData
 * then gives the record of the current row.
 */
#include "app/CZipGrid.h"

#include <algorithm>
#include <cstring>

#include "platform/framework/StSavers.h"
#include "platform/qd/Fonts.h"
#include "platform/qd/QuickDraw.h"

CZipGrid::CZipGrid(LStream* inStream) : CGridView(inStream) {}

void CZipGrid::FinishCreateSelf()
{
    const RGBColor grey{0xDDDD, 0xDDDD, 0xDDDD};
    SetFixedColor(grey);
    SetGridLineColor(grey);
}

void CZipGrid::SetPostalDB(CPostalDB* inDB)
{
    // The search must be finished before this call, as the count is read just once, here. The
    // database must live as long as the grid uses it.
    mPostalDB = inDB;
    if (mPostalDB == nullptr) return;
    mCount = mPostalDB->GetCount();
    RebuildRows();
}

void CZipGrid::RebuildRows()
{
    RemoveRows(mRows, 0, false);
    InsertRows(mCount, 0, false);
    SetSelection(SCell32(), SCell32());
    Refresh();
}

bool CZipGrid::GetSelectedData(SPostalRec& outRecord) const
{
    const SInt32 row = mCurrentCell.row;
    // The rows and the results are the same count only while the database is the one shown.
    if (row < 0 || row >= mRows || row >= mCount || mPostalDB == nullptr) return false;
    mPostalDB->GetData(static_cast<UInt16>(row), outRecord);
    return true;
}

void CZipGrid::RowText(const SPostalRec& inRecord, Str255 outText)
{
    outText[0] = 0;
    for (ConstStringPtr part : {inRecord.address, inRecord.corporateA, inRecord.corporateB}) {
        // Cut to what a Str255 still holds: with 200 bytes present and a part of 80, 55 are
        // copied, and a later part then adds 0.
        const UInt8 n = static_cast<UInt8>(std::min<int>(part[0], 255 - outText[0]));
        std::memcpy(outText + 1 + outText[0], part + 1, n);
        outText[0] = static_cast<UInt8>(outText[0] + n);
    }
}

void CZipGrid::DrawCell(const SCell32& inCell, const Rect& inRect)
{
    StColorPenState saved;
    if (inCell.row == 0 || inCell.col == 0) {
        const RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
        RGBForeColor(&white);
        MoveTo(inRect.left, inRect.top);
        LineTo(inRect.right - 1, inRect.top);
        MoveTo(inRect.left, inRect.top);
        LineTo(inRect.left, inRect.bottom - 1);
    }
    saved.Normalize();
    StTextState text;
    TextFont(0);
    TextSize(12);
    TextFace(0);
    Rect r = inRect;
    InsetRect(&r, 1, 1);
    if (mPostalDB == nullptr || inCell.row < 0 || inCell.row >= mCount) return;
    SPostalRec rec;
    mPostalDB->GetData(static_cast<UInt16>(inCell.row), rec);
    Str255 line;
    RowText(rec, line);
    if (line[0] == 0) return;
    FontInfo info;
    GetFontInfo(&info);
    const SInt16 height = static_cast<SInt16>(info.ascent + info.descent + info.leading);
    StClipRgnState clip;
    clip.ClipToIntersection(r);
    // Centres the line: with r 18 high, ascent 12, descent 3 and leading 1, height is 16 and the
    // baseline lies 1 + 12 = 13 below r.top.
    MoveTo(r.left, static_cast<SInt16>(r.top + (r.bottom - r.top - height) / 2 + info.ascent));
    DrawText(line + 1, 0, line[0]);
}

bool CZipGrid::ClickLoop(const SMouseDownEvent& inMouseDown)
{
    // The base class handles the click first, so msg_OK goes out after its work is done.
    const bool handled = CGridView::ClickLoop(inMouseDown);
    if (handled && GetClickCount() > 1) BroadcastMessage(msg_OK, nullptr);
    return handled;
}

void CZipGrid::SelectionChanged(const SCell32& inOldCurrent, const SRect32& inOldSelection)
{
    CGridView::SelectionChanged(inOldCurrent, inOldSelection);
    PaneIDT id = GetPaneID();
    BroadcastMessage(id, &id);
}
