/*
 * Adds a title and text traits to a control and supplies what themed subclasses need to draw:
 * CurrentLook gathers the state, and ApplyTextTraits prepares the port. The setters only store the
 * new value and ask for a redraw.
 */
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
    // Without a title mTitle stays the empty string it was initialised to.
    if (inTitle) pstr::Copy(mTitle, inTitle);
}

LControlPane::LControlPane(LStream* inStream) : LControl(inStream)
{
    *inStream >> mTextTraitsID;
    // The title comes last in the stream, after the control's data and the traits ID.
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
    // A control with no super view counts as active whatever its own state, so it is not drawn
    // dimmed for that reason.
    look.active = IsActive() || GetSuperView() == nullptr;
    look.pressed = mPushed;
    return look;
}

SInt16 LControlPane::ApplyTextTraits() const
{
    ApplyForeAndBackColors();
    return UTextTraits::SetPortTextTraits(mTextTraitsID);
}
