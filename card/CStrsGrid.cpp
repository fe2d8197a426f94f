/*
 * Shows a string list as grid rows without keeping the text. SetStrsID counts the items and
 * creates that many rows, and DrawCell fetches its string again at each draw. Clicks and commands
 * go through the base grid, with a broadcast added for multiple clicks.
 */
#include "card/CStrsGrid.h"

#include "platform/framework/LStream.h"
#include "platform/framework/StSavers.h"
#include "platform/qd/Fonts.h"
#include "platform/qd/QuickDraw.h"
#include "platform/resources/Resources.h"

namespace {

constexpr MessageT kTabSelect = 201;

}  // namespace

CStrsGrid::CStrsGrid(LStream* inStream) : CGridView(inStream)
{
    SInt16 id = 0;
    *inStream >> id;
    // The base constructor has already run on the same stream, so the list ID must follow the
    // grid's own data there.
    SetStrsID(id);
}

void CStrsGrid::SetStrsID(SInt16 inID)
{
    mStrsID = inID;
    // The old rows go first, so the new count does not add to them.
    RemoveRows(mRows, 0, false);
    SInt32 count = 0;
    for (SInt16 i = 1; i < 32767; ++i) {
        Str255 s;
        GetIndString(s, mStrsID, i);
        if (s[0] == 0) break;
        ++count;
    }
    if (count > 0) InsertRows(count, 0, false);
    Refresh();
}

void CStrsGrid::DrawCell(const SCell32& inCell, const Rect& inRect)
{
    StColorPenState pen;
    pen.Normalize();
    StTextState text;
    StTextState::Normalize();
    StClipRgnState clip;
    clip.ClipToIntersection(inRect);
    Str255 s;
    // Rows count from 0 and list items from 1, so row 0 shows item 1.
    GetIndString(s, mStrsID, static_cast<SInt16>(inCell.row + 1));
    FontInfo info;
    GetFontInfo(&info);
    // Text is drawn from its baseline, hence the ascent below the cell's top.
    MoveTo(static_cast<SInt16>(inRect.left + 1), static_cast<SInt16>(inRect.top + info.ascent));
    DrawString(s);
}

bool CStrsGrid::ClickLoop(const SMouseDownEvent& inMouseDown)
{
    const bool handled = CGridView::ClickLoop(inMouseDown);
    if (handled && GetClickCount() > 1) {
        SCell32 cell = GetCurrentCell();
        // The message carries a pointer to a local, so a listener that needs the cell later must
        // copy it.
        BroadcastMessage(GetPaneID(), &cell);
    }
    return handled;
}

Boolean CStrsGrid::ObeyCommand(CommandT inCommand, void* ioParam)
{
    if (inCommand == kTabSelect) return IsEnabled();
    return CGridView::ObeyCommand(inCommand, ioParam);
}
