#pragma once
// A colour swatch: shows one colour.

#include "platform/framework/LControlPane.h"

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
