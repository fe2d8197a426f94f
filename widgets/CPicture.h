#pragma once
// A picture resource scaled to the pane's frame; a grey framed box when the picture is missing.

#include "platform/framework/LPicture.h"

class CPicture : public LPicture {
public:
    enum { class_ID = 'Pict' };

    explicit CPicture(LStream* inStream);
    ~CPicture() override = default;

    // Each sub-pane draws with the clip the picture started with.
    void Draw(RgnHandle inSuperDrawRgnH) override;

    Boolean GetReleasePicture() const { return mReleasePicture; }

protected:
    void DrawSelf() override;

    Boolean mReleasePicture = true;
};
