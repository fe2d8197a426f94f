/*
 * Adds a do-not-print flag to a draw object and controls its printing. PrintTo passes over objects
 * that are switched off or outside the region, then lets the attachments decide whether
 * PrintPanelSelf runs.
 */
#include "crop/CLabelObject.h"

#include "crop/CDrawObjectUpdater.h"
#include "platform/framework/LStream.h"
#include "platform/qd/QuickDraw.h"

CLabelObject::CLabelObject() { SetCursorID(30005); }

void CLabelObject::SetDontPrint(bool inDontPrint)
{
    if (mDontPrint == inDontPrint) return;
    mDontPrint = inDontPrint;
    Modified();
}

void CLabelObject::Assign(const CDrawObject& inSource, Boolean inRefresh)
{
    CDrawObjectUpdater update(*this);
    CDrawObject::Assign(inSource, inRefresh);
    if (auto* label = dynamic_cast<const CLabelObject*>(&inSource)) SetDontPrint(label->mDontPrint);
}

void CLabelObject::SaveToStream(LStream& s)
{
    CDrawObject::SaveToStream(s);
    s << static_cast<SInt16>(1) << static_cast<UInt8>(mDontPrint);
}

void CLabelObject::PrintTo(const PanelSpec& inPanel, RgnHandle inRegion)
{
    if (GetVisibleState() == triState_Off) return;
    Rect frame;
    CalcLocalFrameRect(frame);
    if (inRegion && !RectInRgn(&frame, inRegion)) return;
    if (ExecuteAttachments(msg_DrawOrPrint, &frame)) PrintPanelSelf(inPanel, inRegion);
}

void CLabelObject::PrintPanelSelf(const PanelSpec&, RgnHandle inRegion)
{
    // Tested after the attachments have run, so they are called for an unprinted object too.
    if (mDontPrint) return;
    DrawObject();
    Rect frame;
    CalcLocalFrameRect(frame);
    Rect band{0, 0, 0, 0};
    if (inRegion) GetRegionBounds(inRegion, &band);
    const bool empty = band.right <= band.left || band.bottom <= band.top;
    // Bands are taken to advance down and to the right. For a frame whose bottom is 300, a band
    // ending at 200 keeps the caches for the next one, and a band ending at 400 can drop them if
    // it also reaches the right edge.
    if (empty || (band.bottom >= frame.bottom && band.right >= frame.right)) Dormant();
}
