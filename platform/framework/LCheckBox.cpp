/*
 * Gives a control pane two states: a click flips the value, and drawing shows the mark and title
 * for it.
 */
#include "platform/framework/LCheckBox.h"

#include <algorithm>

#include "platform/core/PascalString.h"
#include "platform/framework/LStream.h"
#include "platform/framework/StSavers.h"
#include "platform/framework/UTextTraits.h"
#include "platform/qd/Fonts.h"
#include "platform/qd/QuickDraw.h"
#include "platform/toolbox/Events.h"

LCheckBox::LCheckBox(LStream* inStream) : LControlPane(inStream)
{
    // On is the value 1, so the maximum from the resource is raised if it is lower.
    if (mMaxValue < 1) mMaxValue = 1;
}

LCheckBox::LCheckBox(const SPaneInfo& inPaneInfo, MessageT inValueMessage, SInt32 inValue, ConstStringPtr inTitle)
    : LControlPane(inPaneInfo, inValueMessage, inValue, 0, 1, 0, inTitle)
{
}

// A value other than 0, such as 2, goes to 0 first.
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
