#pragma once
// The coloured panel under the class ID the program's view resources use for it.

#include "PowerPlantLibX/Panes/CColorApplyView.h"

class CColorApplyViewEX : public CColorApplyView {
public:
    enum { class_ID = 'CApV' };

    explicit CColorApplyViewEX(LStream* inStream) : CColorApplyView(inStream) {}
    ~CColorApplyViewEX() override = default;
};
