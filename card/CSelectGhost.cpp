/*
 * Tracks the mouse with an inverted frame stretched from the anchor, then hands the final area to
 * the site to select.
 */
#include "card/CSelectGhost.h"

#include "card/CSiteView.h"
#include "platform/qd/QuickDraw.h"

CSelectGhost::CSelectGhost(CSiteView& inSite, Point inAnchor) : mAnchor(inAnchor), mCurrent(inAnchor), mSite(&inSite) {}

void CSelectGhost::drawInvert()
{
    Rect r;
    Pt2Rect(mAnchor, mCurrent, &r);
    frameInvert(&r, 1);
}

void CSelectGhost::move(SInt16, Point inWhere)
{
    // Inverting the same frame again restores the pixels, so this must run before mCurrent
    // changes.
    drawInvert();
    mCurrent = inWhere;
    drawInvert();
}

void CSelectGhost::fix(SInt16, Point inWhere)
{
    drawInvert();
    Rect area;
    Pt2Rect(mAnchor, inWhere, &area);
    mSite->selectArea(area);
}
