/*
 * Turns mouse tracking on a scroll bar into broadcasts that a listener acts on. FindHotSpot names
 * the part under the mouse, and TrackHotSpot then either drags the thumb, mapping the mouse to a
 * value with ValueForThumbAt, or repeats an arrow or page action while the mouse stays in that
 * part. Arrow and page actions leave the value alone, so it moves only if the listener sets it.
 * mPressedPart tells DrawSelf which part is pressed and is 0 again when tracking ends.
 */
#include "platform/framework/LScrollBar.h"

#include <algorithm>

#include "platform/core/Ticks.h"
#include "platform/framework/LStream.h"
#include "platform/framework/StSavers.h"
#include "platform/toolbox/Events.h"

LScrollBar::LScrollBar(const SPaneInfo& inPaneInfo, MessageT inValueMessage, SInt32 inValue, SInt32 inMin, SInt32 inMax,
                       Boolean inLiveTracking)
    : LControlPane(inPaneInfo, inValueMessage, inValue, inMin, inMax, 0, nullptr), mLiveTracking(inLiveTracking)
{
}

LScrollBar::LScrollBar(LStream* inStream) : LControlPane(inStream) { *inStream >> mLiveTracking; }

SInt16 LScrollBar::FindHotSpot(Point inPoint) const
{
    if (mMaxValue <= mMinValue) return 0;
    Rect frame;
    CalcLocalFrameRect(frame);
    return ucontrol::ScrollBarPart(frame, IsVertical(), mValue, mMinValue, mMaxValue, mViewSize, inPoint);
}

Boolean LScrollBar::PointInHotSpot(Point inPoint, SInt16 inHotSpot) const
{
    return FindHotSpot(inPoint) == inHotSpot;
}

void LScrollBar::SendScrollAction(SInt16 inPart, SInt32 inValue)
{
    SScrollBarAction action{this, inPart, inValue};
    BroadcastMessage(msg_ScrollAction, &action);
}

SInt32 LScrollBar::ValueForThumbAt(Point inLocal, SInt32 inGrabOffset) const
{
    Rect frame;
    CalcLocalFrameRect(frame);
    // Only the thumb's length is taken from here, so the minimum serves as the value.
    const Rect thumb = ucontrol::ScrollBarThumb(frame, IsVertical(), mMinValue, mMinValue, mMaxValue, mViewSize);
    const SInt32 thumbLength = IsVertical() ? thumb.bottom - thumb.top : thumb.right - thumb.left;
    const SInt32 trackStart = (IsVertical() ? frame.top : frame.left) + ucontrol::kScrollBarWidth;
    const SInt32 track = (IsVertical() ? frame.bottom - frame.top : frame.right - frame.left) -
                         2 * ucontrol::kScrollBarWidth - thumbLength;
    if (track <= 0) return mValue;
    const SInt32 pos = (IsVertical() ? inLocal.v : inLocal.h) - inGrabOffset - trackStart;
    const SInt64 range = static_cast<SInt64>(mMaxValue) - mMinValue;
    // Adding half the track rounds to the nearest value: with minimum 10, range 50, track 100 and
    // pos 33, (1650 + 50) / 100 is 17, giving 27. The 64-bit range keeps the product from
    // overflowing.
    return mMinValue + static_cast<SInt32>((std::clamp<SInt32>(pos, 0, track) * range + track / 2) / track);
}

Boolean LScrollBar::TrackHotSpot(SInt16 inHotSpot, Point inPoint, SInt16)
{
    if (inHotSpot == kControlIndicatorPart) {
        Rect frame;
        CalcLocalFrameRect(frame);
        const Rect thumb = ucontrol::ScrollBarThumb(frame, IsVertical(), mValue, mMinValue, mMaxValue, mViewSize);
        // Keeps the grabbed spot of the thumb under the mouse, so the thumb does not jump when the
        // drag starts.
        const SInt32 grab = IsVertical() ? inPoint.v - thumb.top : inPoint.h - thumb.left;
        mPressedPart = inHotSpot;
        if (FocusExposed()) Draw(nullptr);
        const SInt32 startValue = mValue;
        SInt32 lastValue = mValue;
        while (StillDown()) {
            FocusDraw();
            Point pt;
            GetMouse(&pt);
            const SInt32 value = ValueForThumbAt(pt, grab);
            if (value == lastValue) continue;
            lastValue = value;
            if (mLiveTracking) {
                SetValue(value);
                SendScrollAction(kControlIndicatorPart, value);
            } else {
                // The member is set directly to hold back the value message until the mouse is
                // released; it then goes out once if the value differs from the start.
                mValue = value;
            }
            if (FocusExposed()) Draw(nullptr);
        }
        mPressedPart = 0;
        if (!mLiveTracking && mValue != startValue) BroadcastValueMessage();
        BroadcastMessage(msg_ThumbDragged, this);
        Refresh();
        return true;
    }

    // Arrows and page areas repeat while the mouse stays in them.
    mPressedPart = inHotSpot;
    if (FocusExposed()) Draw(nullptr);
    SendScrollAction(inHotSpot, mValue);
    // The first repeat waits 20 ticks, a third of a second; later ones come 3 ticks apart, about
    // 20 a second.
    UInt32 next = TickCount() + 20;
    while (StillDown()) {
        FocusDraw();
        Point pt;
        GetMouse(&pt);
        // Tested against the current value, so when paging brings the thumb under a still mouse,
        // the repeat stops.
        const bool inside = FindHotSpot(pt) == inHotSpot;
        const SInt16 shown = inside ? inHotSpot : 0;
        if (shown != mPressedPart) {
            mPressedPart = shown;
            if (FocusExposed()) Draw(nullptr);
        }
        if (inside && TickCount() >= next) {
            SendScrollAction(inHotSpot, mValue);
            next = TickCount() + 3;
        }
    }
    mPressedPart = 0;
    if (FocusExposed()) Draw(nullptr);
    return true;
}

void LScrollBar::SetViewSize(SInt32 inViewSize)
{
    inViewSize = std::max<SInt32>(0, inViewSize);
    if (inViewSize == mViewSize) return;
    mViewSize = inViewSize;
    Refresh();
}

void LScrollBar::HotSpotResult(SInt16) { BroadcastMessage(msg_ControlClicked, this); }

void LScrollBar::SimulateHotSpotClick(SInt16 inHotSpot)
{
    if (!IsEnabled() || inHotSpot <= 0) return;
    // The thumb has no new position to report here, so it sends only the final click.
    if (inHotSpot != kControlIndicatorPart) SendScrollAction(inHotSpot, mValue);
    HotSpotResult(inHotSpot);
}

void LScrollBar::DrawSelf()
{
    StColorPenState savePen;
    Rect frame;
    CalcLocalFrameRect(frame);
    ucontrol::DrawScrollBar(frame, IsVertical(), mValue, mMinValue, mMaxValue, mViewSize, CurrentLook(), mPressedPart);
}
