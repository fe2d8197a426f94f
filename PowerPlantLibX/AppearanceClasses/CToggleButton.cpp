/*
 * Draws a toggle button with the picture helper shared with CButton and redraws it directly on
 * each change of value or enabled state.
 */
#include "PowerPlantLibX/AppearanceClasses/CToggleButton.h"

#include "PowerPlantLibX/AppearanceClasses/CButton.h"
#include "platform/framework/LStream.h"

CToggleButton::CToggleButton(LStream* inStream) : LToggleButton(inStream)
{
    *inStream >> mDisabledID >> mReleaseGraphic;
}

void CToggleButton::SetValue(SInt32 inValue)
{
    // Subclasses may call this freely, since an unchanged value returns before any drawing or base
    // class work.
    if (inValue == mValue) return;
    LToggleButton::SetValue(inValue);
    // Drawing now and then cancelling the pending refresh avoids a second drawing at the next
    // update. If the port can't be focused, the refresh is left in place.
    if (FocusDraw()) {
        DrawSelf();
        DontRefresh();
    }
}

void CToggleButton::DoneTracking(SInt16 inHotSpot, Boolean inGoodTrack)
{
    if (!inGoodTrack) HotSpotAction(inHotSpot, false, true);
}

void CToggleButton::DrawGraphic(ResIDT inGraphicID)
{
    Rect frame;
    CalcLocalFrameRect(frame);
    if (!buttons::DrawPictGraphic(frame, mGraphicsType, inGraphicID, IsEnabled(), mDisabledID, mReleaseGraphic))
        LToggleButton::DrawGraphic(inGraphicID);
}

void CToggleButton::EnableSelf() { Draw(nullptr); }

void CToggleButton::DisableSelf() { Draw(nullptr); }
