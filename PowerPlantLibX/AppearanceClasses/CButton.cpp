#include "PowerPlantLibX/AppearanceClasses/CButton.h"

#include "platform/framework/LCommander.h"
#include "platform/framework/LStream.h"
#include "platform/framework/StSavers.h"
#include "platform/qd/Pictures.h"
#include "platform/qd/QuickDraw.h"
#include "platform/resources/Resources.h"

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
    PenNormal();
    StColorState::Normalize();
    if (inGraphicID == kNoGraphic || mGraphicsType != 'PICT') {
        LButton::DrawGraphic(inGraphicID);
        return;
    }
    if (!IsEnabled() && mDisabledID != kNoGraphic) inGraphicID = mDisabledID;
    auto picture = reinterpret_cast<PicHandle>(GetResource('PICT', inGraphicID));
    if (picture == nullptr) return;
    DrawPicture(picture, &frame);
    if (mReleaseGraphic) ReleaseResource(reinterpret_cast<Handle>(picture));
}

void CButton::EnableSelf() { Draw(nullptr); }

void CButton::DisableSelf() { Draw(nullptr); }

CCmdButton::CCmdButton(LStream* inStream) : CButton(inStream)
{
    *inStream >> mCommand;
    StartRepeating();
}

void CCmdButton::HotSpotResult(SInt16 inHotSpot)
{
    CButton::HotSpotResult(inHotSpot);
    LCommander* target = LCommander::GetTarget();
    if (mCommand != 0 && target) {
        SInt32 value = GetValue();
        target->ProcessCommand(mCommand, &value);
    }
}

void CCmdButton::SpendTime(const EventRecord&)
{
    LCommander* target = LCommander::GetTarget();
    if (!LCommander::GetUpdateCommandStatus() || mCommand == 0 || target == nullptr) return;
    Boolean enabled = false, usesMark = false;
    UInt16 mark = 0;
    Str255 name{};
    target->ProcessCommandStatus(mCommand, enabled, usesMark, mark, name);
    if (enabled != IsEnabled()) enabled ? Enable() : Disable();
    if (usesMark) SetValue(mark != 0 ? 1 : 0);
}
