/*
 * Holds a value pinned to a range and turns mouse clicks into hot spot tracking and broadcasts. A
 * click runs from ClickSelf through FindHotSpot and TrackHotSpot, which reports each move to
 * HotSpotAction, and ends in HotSpotResult if the button came up inside. Changes of value go
 * through SetValue, which redraws and then broadcasts.
 */
#include "platform/framework/LControl.h"

#include <algorithm>

#include "platform/framework/LStream.h"
#include "platform/toolbox/Events.h"

LControl::LControl(const SPaneInfo& inPaneInfo, MessageT inValueMessage, SInt32 inValue, SInt32 inMinValue,
                   SInt32 inMaxValue)
    : LPane(inPaneInfo),
      mValueMessage(inValueMessage),
      mMinValue(inMinValue),
      mMaxValue(std::max(inMinValue, inMaxValue)),
      mInitialValue(inValue)
{
    // The maximum was first raised to at least the minimum, as std::clamp needs an ordered range.
    // With minimum 10, maximum 5 and value 7, the range is 10 to 10 and the value 10, while
    // mInitialValue keeps 7.
    mValue = std::clamp(inValue, mMinValue, mMaxValue);
}

LControl::LControl(LStream* inStream) : LPane(inStream)
{
    SInt32 message = 0, value = 0, minValue = 0, maxValue = 0;
    *inStream >> message >> value >> minValue >> maxValue;
    mInitialValue = value;
    mValueMessage = message;
    mMinValue = minValue;
    mMaxValue = std::max(minValue, maxValue);
    mValue = std::clamp(value, mMinValue, mMaxValue);
}

void LControl::SetValue(SInt32 inValue)
{
    // Pinned before the comparison: asking for 150 when the value is already at a maximum of 100
    // neither redraws nor broadcasts.
    inValue = std::clamp(inValue, mMinValue, mMaxValue);
    if (inValue == mValue) return;
    mValue = inValue;
    Refresh();
    BroadcastValueMessage();
}

void LControl::SetMinValue(SInt32 inMinValue)
{
    mMinValue = inMinValue;
    // The maximum must follow before SetValue pins to the range. With 0 to 10 and value 5, a new
    // minimum of 20 makes the range 20 to 20 and broadcasts the value 20.
    if (mMaxValue < mMinValue) mMaxValue = mMinValue;
    if (mValue < mMinValue) SetValue(mMinValue);
    Refresh();
}

void LControl::SetMaxValue(SInt32 inMaxValue)
{
    // A maximum below the minimum is raised to it; here the minimum does not give way.
    mMaxValue = std::max(inMaxValue, mMinValue);
    if (mValue > mMaxValue) SetValue(mMaxValue);
    Refresh();
}

void LControl::BroadcastValueMessage()
{
    if (mValueMessage != msg_Nothing) {
        // Listeners get a pointer to this copy, so it is good only during the broadcast and
        // writing to it does not change the control.
        SInt32 value = mValue;
        BroadcastMessage(mValueMessage, &value);
    }
}

SInt16 LControl::FindHotSpot(Point) const { return 1; }

Boolean LControl::PointInHotSpot(Point inPoint, SInt16) const
{
    Rect frame;
    CalcLocalFrameRect(frame);
    return inPoint.h >= frame.left && inPoint.h < frame.right && inPoint.v >= frame.top && inPoint.v < frame.bottom;
}

Boolean LControl::TrackHotSpot(SInt16 inHotSpot, Point inPoint, SInt16)
{
    Boolean inside = PointInHotSpot(inPoint, inHotSpot);
    HotSpotAction(inHotSpot, inside, false);
    while (StillDown()) {
        FocusDraw();
        Point pt;
        GetMouse(&pt);
        const Boolean nowInside = PointInHotSpot(pt, inHotSpot);
        // Also called on each pass while the mouse stays inside, with both flags true, so that an
        // override can repeat its action. The base HotSpotAction ignores equal flags.
        if (nowInside != inside || nowInside) HotSpotAction(inHotSpot, nowInside, inside);
        inside = nowInside;
    }
    FocusDraw();
    Point last;
    GetMouse(&last);
    // Where the mouse is after the release decides, not the last position seen in the loop.
    inside = PointInHotSpot(last, inHotSpot);
    DoneTracking(inHotSpot, inside);
    return inside;
}

void LControl::HotSpotAction(SInt16, Boolean inCurrInside, Boolean inPrevInside)
{
    if (inCurrInside == inPrevInside) return;
    mPushed = inCurrInside;
    if (FocusExposed()) Draw(nullptr);
}

void LControl::HotSpotResult(SInt16) { BroadcastValueMessage(); }

void LControl::DoneTracking(SInt16 inHotSpot, Boolean)
{
    // Releases a button still drawn as pushed, before ClickSelf sends the result.
    if (mPushed) HotSpotAction(inHotSpot, false, true);
}

void LControl::SimulateHotSpotClick(SInt16 inHotSpot)
{
    if (!IsEnabled() || inHotSpot <= 0) return;
    // Shows the press and the release without waiting for the mouse, then gives the result
    // directly.
    HotSpotAction(inHotSpot, true, false);
    HotSpotAction(inHotSpot, false, true);
    HotSpotResult(inHotSpot);
}

void LControl::ClickSelf(const SMouseDownEvent& inMouseDown)
{
    const SInt16 hotSpot = FindHotSpot(inMouseDown.whereLocal);
    if (hotSpot <= 0) return;
    FocusDraw();
    if (TrackHotSpot(hotSpot, inMouseDown.whereLocal, static_cast<SInt16>(inMouseDown.macEvent.modifiers)))
        HotSpotResult(hotSpot);
}
