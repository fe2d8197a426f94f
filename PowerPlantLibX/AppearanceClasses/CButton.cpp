/*
 * Draws a button's picture through a shared helper that picks the normal or disabled picture, and
 * falls back to LButton's drawing when the helper returns false. Enabling and disabling draw at
 * once, so the picture follows the state.
 */
#include "PowerPlantLibX/AppearanceClasses/CButton.h"

#include "platform/framework/LStream.h"
#include "platform/framework/StSavers.h"
#include "platform/qd/Pictures.h"
#include "platform/qd/QuickDraw.h"
#include "platform/resources/Resources.h"

Boolean buttons::DrawPictGraphic(const Rect& inFrame, ResType inGraphicsType, ResIDT inGraphicID, Boolean inEnabled,
                                 ResIDT inDisabledID, Boolean inRelease)
{
    PenNormal();
    StColorState::Normalize();
    // This test comes before the disabled picture is chosen, so a button without a normal graphic
    // never shows its disabled one.
    if (inGraphicID == CButton::kNoGraphic || inGraphicsType != 'PICT') return false;
    if (!inEnabled && inDisabledID != CButton::kNoGraphic) inGraphicID = inDisabledID;
    PicHandle picture = GetPicture(inGraphicID);
    // A picture that can't be loaded still counts as handled, so the framework's drawing is not
    // tried.
    if (picture == nullptr) return true;
    DrawPicture(picture, &inFrame);
    if (inRelease) ReleaseResource(reinterpret_cast<Handle>(picture));
    return true;
}

CButton::CButton(LStream* inStream) : LButton(inStream)
{
    *inStream >> mDisabledID >> mReleaseGraphic;
}

void CButton::DoneTracking(SInt16 inHotSpot, Boolean inGoodTrack)
{
    if (inGoodTrack) HotSpotAction(inHotSpot, false, true);
}

void CButton::DrawGraphic(ResIDT inGraphicID)
{
    Rect frame;
    CalcLocalFrameRect(frame);
    // ShowsDimmed is virtual, so a subclass can show the disabled picture while the button is
    // still enabled.
    if (!buttons::DrawPictGraphic(frame, mGraphicsType, inGraphicID, !ShowsDimmed(), mDisabledID, mReleaseGraphic))
        LButton::DrawGraphic(inGraphicID);
}

void CButton::EnableSelf() { Draw(nullptr); }

void CButton::DisableSelf() { Draw(nullptr); }
