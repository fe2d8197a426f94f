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

class LPushButton : public LControlPane {
public:
    enum { class_ID = 'pbut' };
    LPushButton(const SPaneInfo& inPaneInfo, MessageT inValueMessage, ConstStringPtr inTitle, ResIDT inTraits = 0);
    explicit LPushButton(LStream* inStream);
    Boolean IsDefaultButton() const { return mIsDefault; }
    void SetDefaultButton(Boolean inDefault);

protected:
    void DrawSelf() override;

    Boolean mIsDefault = false;
};

class LCheckBox : public LControlPane {
public:
    enum { class_ID = 'chbx' };
    explicit LCheckBox(LStream* inStream);
    LCheckBox(const SPaneInfo& inPaneInfo, MessageT inValueMessage, SInt32 inValue, ConstStringPtr inTitle);
    void HotSpotResult(SInt16 inHotSpot) override;

protected:
    void DrawSelf() override;
};

class LRadioButton : public LControlPane {
public:
    enum { class_ID = 'rdbt' };
    explicit LRadioButton(LStream* inStream);
    LRadioButton(const SPaneInfo& inPaneInfo, MessageT inValueMessage, SInt32 inValue, ConstStringPtr inTitle);
    // A click turns it on; turning on tells the group (msg_ControlClicked, this).
    void HotSpotResult(SInt16 inHotSpot) override;
    void SetValue(SInt32 inValue) override;

protected:
    void DrawSelf() override;
};

class LStaticText : public LControlPane {
public:
    enum { class_ID = 'stxt' };
    explicit LStaticText(LStream* inStream);
    LStaticText(const SPaneInfo& inPaneInfo, ConstStringPtr inText, ResIDT inTraits = 0);
    SInt16 GetJustification() const { return mJustification; }

protected:
    void DrawSelf() override;
    SInt16 FindHotSpot(Point) const override { return 0; }

    SInt16 mJustification = teFlushLeft;
};

class LBevelButton : public LControlPane {
public:
    enum { class_ID = 'bbut' };
    enum : SInt16 { behavior_Push = 0, behavior_Toggle = 1, behavior_Sticky = 2 };
    explicit LBevelButton(LStream* inStream);
    void HotSpotResult(SInt16 inHotSpot) override;

protected:
    void DrawSelf() override;

    SInt16 mBevelSize = 1;
    SInt16 mBehavior = behavior_Push;
    ResType mGraphicType = 0;
    ResIDT mGraphicID = 0;
    ResIDT mMenuID = 0;
};

class LSlider : public LControlPane {
public:
    enum { class_ID = 'slid' };
    explicit LSlider(LStream* inStream);
    Boolean TrackHotSpot(SInt16 inHotSpot, Point inPoint, SInt16 inModifiers) override;
    void HotSpotResult(SInt16) override {}

protected:
    void DrawSelf() override;
    SInt32 ValueAt(Point inLocal) const;

    Boolean mLiveTracking = true;
    Boolean mVertical = false;
};

class LGAColorSwatchControl : public LControlPane {
public:
    enum { class_ID = 'cswt' };
    explicit LGAColorSwatchControl(LStream* inStream);
    void GetSwatchColor(RGBColor& outColor) const { outColor = mColor; }
    void SetSwatchColor(const RGBColor& inColor);

protected:
    void DrawSelf() override;

    RGBColor mColor{};
};
