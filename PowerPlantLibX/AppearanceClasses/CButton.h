#pragma once
// A picture button with a picture of its own for the disabled state, the option to release its
// picture after each drawing, and immediate redrawing when it is enabled or disabled.

#include "platform/framework/LButton.h"

class CButton : public LButton {
public:
    enum { class_ID = 'Butn' };
    static constexpr ResIDT kNoGraphic = 32767;

    explicit CButton(LStream* inStream);
    ~CButton() override = default;

    void DoneTracking(SInt16 inHotSpot, Boolean inGoodTrack) override;
    void DrawGraphic(ResIDT inGraphicID) override;

    ResIDT GetDisabledGraphicID() const { return mDisabledID; }
    Boolean GetReleaseGraphic() const { return mReleaseGraphic; }

protected:
    void EnableSelf() override;
    void DisableSelf() override;
    // Whether the disabled picture is shown.
    virtual bool ShowsDimmed() const { return !IsEnabled(); }

    ResIDT mDisabledID = kNoGraphic;
    Boolean mReleaseGraphic = false;
};

namespace buttons {
// The picture buttons' drawing of a graphic into the current port: the disabled picture while
// the button is disabled and has one, scaled into the frame, released afterwards when asked.
// False when the framework's own drawing applies (no graphic, or graphics that are not 'PICT').
Boolean DrawPictGraphic(const Rect& inFrame, ResType inGraphicsType, ResIDT inGraphicID, Boolean inEnabled,
                        ResIDT inDisabledID, Boolean inRelease);
}  // namespace buttons
