/*
 * Draws the frame in two layers, the plain frame and the marching ants over it, with the handles
 * cut out of the clip for both. A normal draw paints both layers, while SpendTime sets
 * mMarchingPass so that the same draw path paints nothing but a due step of the ants. DrawClipRect
 * serves every pass, the outline of Invert included, and leaves the painting to the handler when
 * one is set.
 */
#include "crop/CDOClipRect.h"

#include "PowerPlantLibX/Utilities/CScaler.h"
#include "card/CStroke.h"
#include "crop/CDOClipRectHandler.h"
#include "crop/COLPivot.h"
#include "platform/framework/LView.h"
#include "platform/framework/StSavers.h"
#include "platform/qd/QuickDraw.h"

CDOClipRect::CDOClipRect(Boolean inKeepRatio) : mKeepRatio(inKeepRatio) {}

// LPeriodical starts afresh, so a clone does not repeat until it is activated itself; the handler
// is shared, not owned.
CDOClipRect::CDOClipRect(const CDOClipRect& inOriginal)
    : LAttachable(inOriginal), IUnknownObject(inOriginal), CLORectBase(inOriginal), LPeriodical(),
      mKeepRatio(inOriginal.mKeepRatio), mHandler(inOriginal.mHandler)
{
}

CDOClipRect::~CDOClipRect() { StopRepeating(); }

void CDOClipRect::ResizeTo(long inWidth, long inHeight)
{
    SetWidth(inWidth);
    SetHeight(inHeight);
}

void CDOClipRect::Invert()
{
    PenNormal();
    // With exclusive-or, drawing the same outline a second time removes it.
    PenMode(srcXor);
    DrawClipRect(false, true);
}

void CDOClipRect::ClickSelf(const SMouseDownEvent& inMouseDown)
{
    // Modifier keys are cleared in a copy, so the inherited click handling sees a plain click.
    SMouseDownEvent plain = inMouseDown;
    plain.macEvent.modifiers = 0;
    CDrawObject::ClickSelf(plain);
}

RgnHandle CDOClipRect::GetPivotsRgn() const
{
    RgnHandle rgn = NewRgn();
    if (mSuperView == nullptr) return rgn;
    StRegion one;
    for (LPane* p : mSuperView->GetSubPanes()) {
        auto* pivot = dynamic_cast<COLPivot*>(p);
        if (pivot == nullptr || !pivot->IsVisible()) continue;
        Rect r;
        pivot->CalcLocalFrameRect(r);
        RectRgn(one, &r);
        UnionRgn(rgn, one, rgn);
    }
    return rgn;
}

void CDOClipRect::DrawSelf()
{
    StClipRgnState clip;
    {
        StRegion pivots;
        RgnHandle handles = GetPivotsRgn();
        CopyRgn(handles, pivots);
        DisposeRgn(handles);
        StRegion now;
        GetClip(now);
        DiffRgn(now, pivots, now);
        SetClip(now);
    }
    PenNormal();
    if (!mMarchingPass) DrawClipRect(false, false);
    if (mAnts.BeginMarch()) {
        DrawClipRect(true, false);
        mAnts.EndMarch();
    } else if (!mMarchingPass) {
        // Between steps a normal draw shows the ants where they stand.
        PenPat(&mAnts.GetPattern());
        DrawClipRect(true, false);
        PenNormal();
    }
}

void CDOClipRect::DrawClipRect(bool inMarching, bool inInverting)
{
    if (mHandler) {
        mHandler->OnDrawClip(*this, inMarching, inInverting);
        return;
    }
    CScaler scaler;
    GetScaler(scaler);
    SLogRect r = mFrame;
    // Right and bottom come in by one device unit in logical size: where that is 1, a frame from 0
    // to 100 is stroked from 0 to 99.
    const SInt32 one = scaler.ToLogical(static_cast<SInt32>(1));
    r.right -= one;
    r.bottom -= one;
    CStroke stroke;
    stroke.MakeRectStroke(r);
    stroke.ToDevice(scaler);
    stroke.Draw(inInverting);
}

void CDOClipRect::SpendTime(const EventRecord&)
{
    if (!IsActive()) return;
    StValueChanger<Boolean> marching(mMarchingPass, true);
    CDrawObject::Draw(nullptr);
}
