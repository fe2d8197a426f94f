/*
 * Draws buttons from picture resources, choosing the picture by the pressed state and, for the
 * toggle, by the value as well. The three classes share one drawing function that reports whether
 * it found a picture. When it did not, they draw a plain bevel, so a missing resource still leaves
 * a visible button.
 */
#include "platform/framework/LButton.h"

#include "platform/framework/LStream.h"
#include "platform/framework/StSavers.h"
#include "platform/framework/UControlDrawing.h"
#include "platform/qd/Pictures.h"
#include "platform/qd/QuickDraw.h"
#include "platform/resources/Resources.h"

namespace framework {

// Looks only for a 'PICT' whatever type is asked for, so 'cicn' with ID 200 draws picture 200. The
// picture is scaled to fill inFrame. On false nothing has been drawn and the caller must supply
// its own look.
Boolean DrawButtonGraphic(ResType inType, ResIDT inID, const Rect& inFrame)
{
    (void)inType;
    // Icons of the program's own resources are authored as pictures of the same ID.
    auto pict = reinterpret_cast<PicHandle>(GetResource('PICT', inID));
    if (pict == nullptr) return false;
    DrawPicture(pict, &inFrame);
    return true;
}

}  // namespace framework

LButton::LButton(LStream* inStream) : LControl(inStream)
{
    *inStream >> mGraphicsType >> mNormalID >> mPushedID;
}

void LButton::SetGraphics(ResIDT inNormalID, ResIDT inPushedID)
{
    mNormalID = inNormalID;
    mPushedID = inPushedID;
    // The new IDs show only at the next draw, so one is asked for here.
    Refresh();
}

void LButton::DrawSelf() { DrawGraphic(mPushed ? mPushedID : mNormalID); }

void LButton::DrawGraphic(ResIDT inGraphicID)
{
    Rect frame;
    CalcLocalFrameRect(frame);
    if (!framework::DrawButtonGraphic(mGraphicsType, inGraphicID, frame)) {
        ucontrol::Look look;
        look.enabled = IsEnabled();
        look.pressed = mPushed;
        ucontrol::DrawBevel(frame, look, false);
    }
}

LToggleButton::LToggleButton(LStream* inStream) : LControl(inStream)
{
    *inStream >> mGraphicsType >> mOffID >> mOffClickID >> mOnID >> mOnClickID >> mTransitionID;
    // The on state is the value 1, so a resource with a smaller maximum has it raised.
    if (mMaxValue < 1) mMaxValue = 1;
}

// Anything but 0 counts as on, so a value of 2 goes to 0 and the next click gives 1.
void LToggleButton::HotSpotResult(SInt16) { SetValue(mValue == 0 ? 1 : 0); }

void LToggleButton::DrawSelf()
{
    // Value and press together pick one of four pictures: off and held down gives mOffClickID, on
    // and released gives mOnID.
    ResIDT id = mValue == 0 ? (mPushed ? mOffClickID : mOffID) : (mPushed ? mOnClickID : mOnID);
    DrawGraphic(id);
}

void LToggleButton::DrawGraphic(ResIDT inGraphicID)
{
    Rect frame;
    CalcLocalFrameRect(frame);
    if (!framework::DrawButtonGraphic(mGraphicsType, inGraphicID, frame)) {
        ucontrol::Look look;
        look.enabled = IsEnabled();
        look.pressed = mPushed;
        // Unlike the plain button, the bevel is told the on state, so on and off differ without
        // pictures too.
        ucontrol::DrawBevel(frame, look, mValue != 0);
    }
}

LCicnButton::LCicnButton(LStream* inStream) : LControl(inStream) { *inStream >> mNormalID >> mPushedID; }

void LCicnButton::SetCicns(ResIDT inNormalID, ResIDT inPushedID)
{
    mNormalID = inNormalID;
    mPushedID = inPushedID;
    Refresh();
}

void LCicnButton::DrawSelf()
{
    Rect frame;
    CalcLocalFrameRect(frame);
    // The pressed picture is shown only while mPushed is set; the value plays no part in the
    // choice.
    if (!framework::DrawButtonGraphic('cicn', mPushed ? mPushedID : mNormalID, frame)) {
        ucontrol::Look look;
        look.enabled = IsEnabled();
        look.pressed = mPushed;
        ucontrol::DrawBevel(frame, look, false);
    }
}
