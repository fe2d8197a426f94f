#pragma once
// The crop editor's editing view; it starts with an empty drawing state.

#include "PowerPlantLibX/Panes/CView.h"

class CDrawSiteView : public CView {
public:
    enum { class_ID = 'DSVw' };

    explicit CDrawSiteView(LStream* inStream) : CView(inStream) {}
    ~CDrawSiteView() override = default;
};
