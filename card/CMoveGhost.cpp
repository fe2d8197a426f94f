/*
 * Drags a group of display objects as outlines and moves the objects themselves only in fix. Each
 * step turns the pointer's distance from the anchor into one offset shared by the whole group,
 * which drawInvert adds to the objects' frames. Those frames stay put during the drag, so offsets
 * are worked out afresh and do not accumulate.
 */
#include "card/CMoveAction.h"
#include "card/CMoveGhost.h"

#include <cstdlib>
#include <vector>

#include "card/CDisplayObject.h"
#include "card/CSiteAction.h"
#include "platform/framework/LCommander.h"
#include "platform/qd/QuickDraw.h"

namespace {
constexpr SInt16 kShift = 0x0200;
}

CMoveGhost::CMoveGhost(const CTPtrArray<CDisplayObject>& inObjects, Point inAnchor) : mAnchor(inAnchor)
{
    mObjects.append(inObjects);
}

Rect CMoveGhost::getEncloseRect() const
{
    Rect all{0, 0, 0, 0};
    for (SInt32 i = 0; i < mObjects.count(); ++i) {
        Rect f;
        mObjects[i]->CalcLocalFrameRect(f);
        if (i == 0)
            all = f;
        else
            UnionRect(&all, &f, &all);
    }
    return all;
}

void CMoveGhost::drawInvert()
{
    std::vector<Rect> frames;
    for (SInt32 i = 0; i < mObjects.count(); ++i) {
        Rect f;
        mObjects[i]->CalcLocalFrameRect(f);
        OffsetRect(&f, mOffset.h, mOffset.v);
        frames.push_back(f);
    }
    frameInvert(frames.data(), static_cast<SInt32>(frames.size()));
}

void CMoveGhost::calcPos(SInt16 inKeys, Point inWhere)
{
    SInt32 dh = inWhere.h - mAnchor.h;
    SInt32 dv = inWhere.v - mAnchor.v;
    if (inKeys & kShift) {
        if (std::abs(dh) < std::abs(dv))
            dh = 0;
        else
            dv = 0;
    }
    // An empty limit means no limit. With a limit of 0 to 100 and a group at 80 to 95, a dh of 20
    // would put the right edge at 115, so dh drops to 5.
    if (!EmptyRect(&mLimit)) {
        Rect e = getEncloseRect();
        OffsetRect(&e, static_cast<SInt16>(dh), static_cast<SInt16>(dv));
        // An axis is corrected only if the group fits the limit along it; a larger group could not
        // satisfy both edges.
        if (mLimit.bottom - mLimit.top >= e.bottom - e.top) {
            if (e.top < mLimit.top)
                dv += mLimit.top - e.top;
            else if (e.bottom > mLimit.bottom)
                dv -= e.bottom - mLimit.bottom;
        }
        if (mLimit.right - mLimit.left >= e.right - e.left) {
            if (e.left < mLimit.left)
                dh += mLimit.left - e.left;
            else if (e.right > mLimit.right)
                dh -= e.right - mLimit.right;
        }
    }
    mOffset.h = static_cast<SInt16>(dh);
    mOffset.v = static_cast<SInt16>(dv);
}

void CMoveGhost::move(SInt16 inKeys, Point inWhere)
{
    // Must run before calcPos, while mOffset still describes the outlines now on screen.
    drawInvert();
    calcPos(inKeys, inWhere);
    drawInvert();
}

void CMoveGhost::fix(SInt16 inKeys, Point inWhere)
{
    drawInvert();
    calcPos(inKeys, inWhere);
    if (mOffset.h == 0 && mOffset.v == 0) return;
    // The action is built while the objects are in their old places, and saveProperty follows the
    // move; keep that order.
    auto* action = new CMoveAction(mObjects);
    for (SInt32 i = 0; i < mObjects.count(); ++i) mObjects[i]->MoveBy(mOffset.h, mOffset.v, true);
    action->saveProperty();
    if (LCommander* target = LCommander::GetTarget())
        target->PostAction(action);
    else
        delete action;
}
