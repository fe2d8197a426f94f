#pragma once
// A view that draws a 'PICT' resource at its image's top-left.

#include "platform/framework/LView.h"

class LPicture : public LView {
public:
    enum { class_ID = 'pict' };

    explicit LPicture(LStream* inStream);
    LPicture(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo, ResIDT inPICTid);

    ResIDT GetPictureID() const { return mPICTid; }
    // Sets the picture and makes the image its size.
    virtual void SetPictureID(ResIDT inPICTid);

protected:
    void DrawSelf() override;
    void FinishCreateSelf() override;

    ResIDT mPICTid = 0;
};
