#pragma once
// A line (or lines, at carriage returns) of text in a pane, in its text traits.

#include "platform/framework/LPane.h"

class LCaption : public LPane {
public:
    enum { class_ID = 'capt' };

    LCaption(const SPaneInfo& inPaneInfo, ConstStringPtr inText, ResIDT inTextTraitsID);
    explicit LCaption(LStream* inStream);

    StringPtr GetDescriptor(Str255 outDescriptor) const override;
    void SetDescriptor(ConstStringPtr inDescriptor) override;
    ResIDT GetTextTraitsID() const { return mTextTraitsID; }
    void SetTextTraitsID(ResIDT inTextTraitsID);

protected:
    void DrawSelf() override;

    Str255 mText{};
    ResIDT mTextTraitsID = 0;
};
