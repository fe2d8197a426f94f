/*
 * Keeps the upright frame of a draw object. The position and size setters all go through the
 * virtual SetFrame, which normalises, ignores an unchanged frame, and otherwise adjusts the bounds
 * and marks the object modified.
 */
#include "crop/CLORectBase.h"

#include "crop/CDrawObjectUpdater.h"
#include "platform/framework/LStream.h"

CLORectBase::CLORectBase(const CLORectBase& inOriginal)
    : LAttachable(inOriginal), IUnknownObject(inOriginal), CLabelObject(inOriginal), IDODraw(inOriginal),
      IDORectShape(inOriginal), IDOEncloseBounds(inOriginal), IDOCoordinateBounds(inOriginal)
{
    // Stored directly, since a virtual call in a constructor would not reach a subclass's
    // SetFrame.
    mFrame = inOriginal.mFrame;
}

void CLORectBase::SetFrame(const SLogRect& inFrame)
{
    SLogRect r = inFrame;
    r.Normalize();
    if (r == mFrame) return;
    mFrame = r;
    AdjustBounds();
    Modified();
}

void CLORectBase::SetLeft(long inLeft)
{
    if (inLeft == mFrame.left) return;
    SetFrame(SLogRect(inLeft, mFrame.top, inLeft + GetWidth(), mFrame.top + GetHeight()));
}

void CLORectBase::SetTop(long inTop)
{
    if (inTop == mFrame.top) return;
    SetFrame(SLogRect(mFrame.left, inTop, mFrame.left + GetWidth(), inTop + GetHeight()));
}

void CLORectBase::SetWidth(long inWidth)
{
    // A negative width ends up on the other side after normalising: left 100 with width -30 gives
    // 70 to 100.
    SetFrame(SLogRect(mFrame.left, mFrame.top, mFrame.left + inWidth, mFrame.top + GetHeight()));
}

void CLORectBase::SetHeight(long inHeight)
{
    SetFrame(SLogRect(mFrame.left, mFrame.top, mFrame.left + GetWidth(), mFrame.top + inHeight));
}

void CLORectBase::Offset(long inDH, long inDV)
{
    // Two separate moves: a diagonal offset runs SetFrame twice, and a part of zero runs it not at
    // all.
    SetLeft(mFrame.left + inDH);
    SetTop(mFrame.top + inDV);
}

void CLORectBase::Assign(const CDrawObject& inSource, Boolean inRefresh)
{
    CDrawObjectUpdater update(*this);
    CLabelObject::Assign(inSource, inRefresh);
    if (auto* rect = dynamic_cast<const CLORectBase*>(&inSource)) SetFrame(rect->mFrame);
}

void CLORectBase::SaveToStream(LStream& s)
{
    CLabelObject::SaveToStream(s);
    s << static_cast<SInt16>(1) << mFrame;
}
