#pragma once
// A colour swatch: shows one colour; a click opens the colour picker (the swatch's title is its
// prompt) and a colour chosen there is shown and broadcast, with a pointer to the RGBColor as
// the parameter. Cancel leaves the swatch as it was.

#include "platform/framework/LControlPane.h"

class LGAColorSwatchControl : public LControlPane {
public:
    enum { class_ID = 'cswt' };
    explicit LGAColorSwatchControl(LStream* inStream);
    void GetSwatchColor(RGBColor& outColor) const { outColor = mColor; }
    void SetSwatchColor(const RGBColor& inColor);

    void HotSpotResult(SInt16 inHotSpot) override;
    void BroadcastValueMessage() override;

protected:
    void DrawSelf() override;

    RGBColor mColor{};
};
