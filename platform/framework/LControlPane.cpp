#include "platform/framework/LControlPane.h"

#include <algorithm>

#include "platform/core/PascalString.h"
#include "platform/framework/LStream.h"
#include "platform/framework/StSavers.h"
#include "platform/framework/UTextTraits.h"
#include "platform/qd/Fonts.h"
#include "platform/qd/QuickDraw.h"
#include "platform/toolbox/Events.h"

LControlPane::LControlPane(const SPaneInfo& inPaneInfo, MessageT inValueMessage, SInt32 inValue, SInt32 inMin,
                           SInt32 inMax, ResIDT inTextTraitsID, ConstStringPtr inTitle)
    : LControl(inPaneInfo, inValueMessage, inValue, inMin, inMax), mTextTraitsID(inTextTraitsID)
{
    if (inTitle) pstr::Copy(mTitle, inTitle);
}

LControlPane::LControlPane(LStream* inStream) : LControl(inStream)
{
    *inStream >> mTextTraitsID;
    inStream->ReadPString(mTitle);
}

StringPtr LControlPane::GetDescriptor(Str255 outDescriptor) const
{
    pstr::Copy(outDescriptor, mTitle);
    return outDescriptor;
}

void LControlPane::SetDescriptor(ConstStringPtr inDescriptor)
{
    pstr::Copy(mTitle, inDescriptor);
    Refresh();
}

void LControlPane::SetTextTraitsID(ResIDT inTextTraitsID)
{
    mTextTraitsID = inTextTraitsID;
    Refresh();
}

ucontrol::Look LControlPane::CurrentLook() const
{
    ucontrol::Look look;
    look.enabled = IsEnabled();
    look.active = IsActive() || GetSuperView() == nullptr;
    look.pressed = mPushed;
    return look;
}

SInt16 LControlPane::ApplyTextTraits() const
{
    ApplyForeAndBackColors();
    return UTextTraits::SetPortTextTraits(mTextTraitsID);
}

// ---- push button

LPushButton::LPushButton(const SPaneInfo& inPaneInfo, MessageT inValueMessage, ConstStringPtr inTitle, ResIDT inTraits)
    : LControlPane(inPaneInfo, inValueMessage, 0, 0, 0, inTraits, inTitle)
{
}

LPushButton::LPushButton(LStream* inStream) : LControlPane(inStream) { *inStream >> mIsDefault; }

void LPushButton::SetDefaultButton(Boolean inDefault)
{
    if (inDefault == mIsDefault) return;
    mIsDefault = inDefault;
    Refresh();
}

void LPushButton::DrawSelf()
{
    StTextState saveText;
    StColorPenState savePen;
    ApplyTextTraits();
    Rect frame;
    CalcLocalFrameRect(frame);
    ucontrol::DrawPushButton(frame, mTitle, CurrentLook(), mIsDefault);
}

// ---- check box and radio button

LCheckBox::LCheckBox(LStream* inStream) : LControlPane(inStream)
{
    if (mMaxValue < 1) mMaxValue = 1;
}

LCheckBox::LCheckBox(const SPaneInfo& inPaneInfo, MessageT inValueMessage, SInt32 inValue, ConstStringPtr inTitle)
    : LControlPane(inPaneInfo, inValueMessage, inValue, 0, 1, 0, inTitle)
{
}

void LCheckBox::HotSpotResult(SInt16) { SetValue(mValue == 0 ? 1 : 0); }

void LCheckBox::DrawSelf()
{
    StTextState saveText;
    StColorPenState savePen;
    ApplyTextTraits();
    Rect frame;
    CalcLocalFrameRect(frame);
    ucontrol::DrawCheckMark(frame, mTitle, CurrentLook(), mValue, false);
}

LRadioButton::LRadioButton(LStream* inStream) : LControlPane(inStream)
{
    if (mMaxValue < 1) mMaxValue = 1;
}

LRadioButton::LRadioButton(const SPaneInfo& inPaneInfo, MessageT inValueMessage, SInt32 inValue, ConstStringPtr inTitle)
    : LControlPane(inPaneInfo, inValueMessage, inValue, 0, 1, 0, inTitle)
{
}

void LRadioButton::HotSpotResult(SInt16)
{
    if (mValue == 0) SetValue(1);
}

void LRadioButton::SetValue(SInt32 inValue)
{
    const SInt32 old = mValue;
    LControlPane::SetValue(inValue);
    if (old == 0 && mValue != 0) BroadcastMessage(msg_ControlClicked, static_cast<LControl*>(this));
}

void LRadioButton::DrawSelf()
{
    StTextState saveText;
    StColorPenState savePen;
    ApplyTextTraits();
    Rect frame;
    CalcLocalFrameRect(frame);
    ucontrol::DrawCheckMark(frame, mTitle, CurrentLook(), mValue, true);
}

// ---- static text

LStaticText::LStaticText(LStream* inStream) : LControlPane(inStream) { *inStream >> mJustification; }

LStaticText::LStaticText(const SPaneInfo& inPaneInfo, ConstStringPtr inText, ResIDT inTraits)
    : LControlPane(inPaneInfo, msg_Nothing, 0, 0, 0, inTraits, inText)
{
}

void LStaticText::DrawSelf()
{
    StTextState saveText;
    StColorPenState savePen;
    const SInt16 traitsJust = ApplyTextTraits();
    Rect frame;
    CalcLocalFrameRect(frame);
    const SInt16 just = mJustification != teFlushLeft ? mJustification : traitsJust;
    if (!IsEnabled()) {
        const RGBColor dim{0x9999, 0x9999, 0x9999};
        RGBForeColor(&dim);
    }

    {
        FontInfo info;
        GetFontInfo(&info);
        SInt32 baseline = frame.top + info.ascent;
        const SInt32 lineHeight = info.ascent + info.descent + info.leading;
        // One line per carriage return, each justified in the frame.
        SInt32 start = 1;
        const SInt32 length = mTitle[0];
        while (start <= length && baseline - info.ascent < frame.bottom) {
            SInt32 end = start;
            while (end <= length && mTitle[end] != '\r') ++end;
            const SInt16 count = static_cast<SInt16>(end - start);
            const SInt32 width = TextWidth(mTitle, static_cast<SInt16>(start), count);
            SInt32 left = frame.left;
            if (just == teCenter) left = frame.left + (frame.right - frame.left - width) / 2;
            else if (just == teFlushRight) left = frame.right - width;
            MoveTo(static_cast<SInt16>(left), static_cast<SInt16>(baseline));
            if (count > 0) DrawText(mTitle, static_cast<SInt16>(start), count);
            baseline += lineHeight;
            start = end + 1;
        }
    }
}

// ---- bevel button

LBevelButton::LBevelButton(LStream* inStream) : LControlPane(inStream)
{
    *inStream >> mBevelSize >> mBehavior >> mGraphicType >> mGraphicID >> mMenuID;
    if (mBehavior != behavior_Push && mMaxValue < 1) mMaxValue = 1;
}

void LBevelButton::HotSpotResult(SInt16)
{
    switch (mBehavior) {
    case behavior_Toggle: SetValue(mValue == 0 ? 1 : 0); break;
    case behavior_Sticky:
        if (mValue == 0) SetValue(1);
        break;
    default: BroadcastValueMessage(); break;
    }
}

void LBevelButton::DrawSelf()
{
    StTextState saveText;
    StColorPenState savePen;
    ApplyTextTraits();
    Rect frame;
    CalcLocalFrameRect(frame);
    ucontrol::DrawBevel(frame, CurrentLook(), mValue != 0);
    RGBColor black{0, 0, 0};
    RGBForeColor(&black);
    ucontrol::DrawTitle(frame, mTitle, teCenter, !IsEnabled());
}

// ---- slider

LSlider::LSlider(LStream* inStream) : LControlPane(inStream) { *inStream >> mLiveTracking >> mVertical; }

SInt32 LSlider::ValueAt(Point inLocal) const
{
    Rect frame;
    CalcLocalFrameRect(frame);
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

// ---- colour swatch

LGAColorSwatchControl::LGAColorSwatchControl(LStream* inStream) : LControlPane(inStream)
{
    *inStream >> mColor.red >> mColor.green >> mColor.blue;
}

void LGAColorSwatchControl::SetSwatchColor(const RGBColor& inColor)
{
    if (inColor == mColor) return;
    mColor = inColor;
    Refresh();
    BroadcastValueMessage();
}

void LGAColorSwatchControl::DrawSelf()
{
    StColorPenState savePen;
    Rect frame;
    CalcLocalFrameRect(frame);
    const RGBColor black{0, 0, 0}, white{0xFFFF, 0xFFFF, 0xFFFF};
    RGBForeColor(&white);
    PaintRect(&frame);
    RGBForeColor(&black);
    FrameRect(&frame);
    InsetRect(&frame, 3, 3);
    RGBForeColor(&mColor);
    PaintRect(&frame);
}
