#pragma once
// The base of the themed controls: a control with a title and text traits.

#include "platform/framework/LControl.h"
#include "platform/framework/UControlDrawing.h"
#include "platform/framework/UTextTraits.h"

class LControlPane : public LControl {
public:
    enum { class_ID = 'cpan' };

    LControlPane(const SPaneInfo& inPaneInfo, MessageT inValueMessage, SInt32 inValue, SInt32 inMin, SInt32 inMax,
                 ResIDT inTextTraitsID, ConstStringPtr inTitle);
    explicit LControlPane(LStream* inStream);

    StringPtr GetDescriptor(Str255 outDescriptor) const override;
    void SetDescriptor(ConstStringPtr inDescriptor) override;
    ResIDT GetTextTraitsID() const { return mTextTraitsID; }
    virtual void SetTextTraitsID(ResIDT inTextTraitsID);

protected:
    ucontrol::Look CurrentLook() const;
    // Sets the port's text from the traits (and the colours); answers the justification.
    SInt16 ApplyTextTraits() const;

    ResIDT mTextTraitsID = 0;
    Str255 mTitle{};
};
