/*
 * Serves as the root of a pane tree over a bare port, gathering invalid areas in its own region
 * until UpdatePort erases and draws them. Port and global coordinates count as the same here, so
 * both conversions leave the point alone.
 */
#include "platform/framework/LGrafPortView.h"

#include "platform/framework/StSavers.h"

LGrafPortView::LGrafPortView(GrafPtr inPort, SDimension16 inSize)
    : LView(SPaneInfo{0, inSize.width, inSize.height, true, true, {}, 0, 0, 0, nullptr},
            SViewInfo{{inSize.width, inSize.height}, {}, {1, 1}, false}),
      mPort(inPort),
      mUpdateRgn(NewRgn())
{
    mActive = triState_On;
}

LGrafPortView::~LGrafPortView()
{
    // Sub-panes go first, while the update region still exists for their refreshes.
    while (!mSubPanes.empty()) delete mSubPanes.back();
    DisposeRgn(mUpdateRgn);
}

void LGrafPortView::InvalPortRect(const Rect* inRect)
{
    if (inRect == nullptr) return;
    StRegion r(*inRect);
    UnionRgn(mUpdateRgn, r, mUpdateRgn);
}

void LGrafPortView::InvalPortRgn(RgnHandle inRgn)
{
    if (inRgn) UnionRgn(mUpdateRgn, inRgn, mUpdateRgn);
}

void LGrafPortView::ValidPortRect(const Rect* inRect)
{
    if (inRect == nullptr) return;
    StRegion r(*inRect);
    DiffRgn(mUpdateRgn, r, mUpdateRgn);
}

void LGrafPortView::ValidPortRgn(RgnHandle inRgn)
{
    if (inRgn) DiffRgn(mUpdateRgn, inRgn, mUpdateRgn);
}

void LGrafPortView::GlobalToPortPoint(Point&) const {}
void LGrafPortView::PortToGlobalPoint(Point&) const {}

void LGrafPortView::UpdatePort()
{
    // Without a port, the invalid area is kept for a later call.
    if (EmptyRgn(mUpdateRgn) || mPort == nullptr) return;
    StRegion drawRgn;
    CopyRgn(mUpdateRgn, drawRgn);
    // Emptied before drawing, so that an area invalidated while the panes draw is kept for the
    // next update.
    SetEmptyRgn(mUpdateRgn);
    StGrafPortSaver savePort(mPort);
    if (FocusDraw()) {
        StColorPenState savePen;
        ApplyForeAndBackColors();
        StRegion local;
        CopyRgn(drawRgn, local);
        // The region is in port coordinates; the copy is shifted by the port origin for erasing in
        // local ones, while Draw gets the unshifted region.
        OffsetRgn(local, mPortOrigin.h, mPortOrigin.v);
        EraseRgn(local);
    }
    Draw(drawRgn);
    OutOfFocus(nullptr);
}
