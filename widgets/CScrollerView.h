#pragma once
// The framework's scroller view with scroll bars as thick as the theme draws them: the bars
// keep their outer edges and the scrolled view takes the room they give up.

#include "platform/framework/LScrollerView.h"

class CScrollerView : public LScrollerView {
public:
    enum { class_ID = 'SclV' };

    explicit CScrollerView(LStream* inStream) : LScrollerView(inStream) {}
    ~CScrollerView() override = default;

protected:
    void FinishCreateSelf() override;
};
