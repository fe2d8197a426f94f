/*
 * Turns mouse positions into slider values and paints them. TrackHotSpot runs the whole drag: it
 * polls until the button is released, passes each point through ValueAt and redraws on a change,
 * while DrawSelf paints whatever mValue holds at that moment.
 */
#include "platform/framework/LSlider.h"

#include <algorithm>

#include "platform/core/PascalString.h"
#include "platform/framework/LStream.h"
#include "platform/framework/StSavers.h"
#include "platform/framework/UTextTraits.h"
#include "platform/qd/Fonts.h"
#include "platform/qd/QuickDraw.h"
#include "platform/toolbox/Events.h"

LSlider::LSlider(LStream* inStream) : LControlPane(inStream) { *inStream >> mLiveTracking >> mVertical; }

SInt32 LSlider::ValueAt(Point inLocal) const
{
    Rect frame;
    CalcLocalFrameRect(frame);
    // Six pixels stay free at each end. A horizontal frame 112 wide has span 100, so with a range
    // of 0 to 50 a click 56 from the left gives pos 50 and value 25.
    const SInt32 span = mVertical ? frame.bottom - frame.top - 12 : frame.right - frame.left - 12;
    if (span <= 0) return mValue;
    const SInt32 pos = mVertical ? frame.bottom - 6 - inLocal.v : inLocal.h - frame.left - 6;
    return mMinValue + static_cast<SInt32>(static_cast<SInt64>(std::clamp(pos, 0, span)) * (mMaxValue - mMinValue) / span);
}

Boolean LSlider::TrackHotSpot(SInt16, Point inPoint, SInt16)
{
    mPushed = true;
    SetValue(ValueAt(inPoint));
    if (FocusExposed()) Draw(nullptr);
    while (StillDown()) {
        FocusDraw();
        Point pt;
        GetMouse(&pt);
        const SInt32 value = ValueAt(pt);
        if (value != mValue) {
            // Without live tracking the drag bypasses SetValue, and the value is broadcast after
            // release instead.
            if (mLiveTracking) SetValue(value);
            else mValue = value;
            if (FocusExposed()) Draw(nullptr);
        }
    }
    mPushed = false;
    if (!mLiveTracking) BroadcastValueMessage();
    Refresh();
    return true;
}

void LSlider::DrawSelf()
{
    StColorPenState savePen;
    ApplyForeAndBackColors();
    Rect frame;
    CalcLocalFrameRect(frame);
    EraseRect(&frame);
    ucontrol::DrawSlider(frame, mVertical, mValue, mMinValue, mMaxValue, CurrentLook());
}
