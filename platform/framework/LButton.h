#pragma once
// Graphic buttons: a picture ('PICT') or colour icon ('cicn') per state.

#include "platform/framework/LControl.h"

class LButton : public LControl {
public:
    enum { class_ID = 'butn' };

    explicit LButton(LStream* inStream);

    ResType GetGraphicsType() const { return mGraphicsType; }
    void SetGraphics(ResIDT inNormalID, ResIDT inPushedID);

protected:
    void DrawSelf() override;
    virtual void DrawGraphic(ResIDT inGraphicID);

    ResType mGraphicsType = 'PICT';
    ResIDT mNormalID = 0;
    ResIDT mPushedID = 0;
};

class LToggleButton : public LControl {
public:
    enum { class_ID = 'tgbt' };

    explicit LToggleButton(LStream* inStream);
    void HotSpotResult(SInt16 inHotSpot) override;

protected:
    void DrawSelf() override;
    virtual void DrawGraphic(ResIDT inGraphicID);

    ResType mGraphicsType = 'PICT';
    ResIDT mOffID = 0, mOffClickID = 0, mOnID = 0, mOnClickID = 0, mTransitionID = 0;
};

class LCicnButton : public LControl {
public:
    enum { class_ID = 'cicn' };

    explicit LCicnButton(LStream* inStream);
    void SetCicns(ResIDT inNormalID, ResIDT inPushedID);

protected:
    void DrawSelf() override;

    ResIDT mNormalID = 0;
    ResIDT mPushedID = 0;
};

namespace framework {
// Draws graphic inID of type 'PICT' (or an icon type, drawn from a 'PICT' of the same ID when
// the icon itself cannot be drawn) into inFrame; false when there is nothing to draw.
Boolean DrawButtonGraphic(ResType inType, ResIDT inID, const Rect& inFrame);
}
