#pragma once
// A static text for a long text such as a file path: it shows the text shortened in the middle
// with an ellipsis so that it fits its frame, and keeps and returns the whole text.

#include "platform/framework/LStaticText.h"

class CPathText : public LStaticText {
public:
    enum { class_ID = 'Path' };

    explicit CPathText(LStream* inStream);
    ~CPathText() override = default;

    // The whole text, not the shortened one shown.
    StringPtr GetDescriptor(Str255 outDescriptor) const override;
    void SetDescriptor(ConstStringPtr inDescriptor) override;
    void ResizeFrameBy(SInt16 inWidthDelta, SInt16 inHeightDelta, Boolean inRefresh) override;
    void SetTextTraitsID(ResIDT inTextTraitsID) override;

    // Makes the shown text the whole text shortened to the frame.
    void SetShortenString();

private:
    Str255 mFullText{};
};
