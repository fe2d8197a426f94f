#pragma once
// Takes a scan by memory transfer into an offscreen image at the scanner's depth and turns it
// into a picture at the scan's resolution.

#include <memory>

#include "PowerPlantLibX/TWAIN/CTwainImageCatcher.h"
#include "platform/framework/LGWorld.h"
#include "platform/qd/Pictures.h"

class CStandardImageCatcher : public CTwainImageCatcher {
public:
    CStandardImageCatcher() = default;
    ~CStandardImageCatcher() override;
    CStandardImageCatcher(const CStandardImageCatcher&) = delete;
    CStandardImageCatcher& operator=(const CStandardImageCatcher&) = delete;

    void DoTransfer(CTwainSource& inSource) override;
    // The image becomes the picture (and is freed); nothing happens without an image.
    void MakePicture();
    // The picture is the caller's from now on.
    PicHandle DetachPicture();
    void KillPict();

    LGWorld* GetImage() const { return mImage.get(); }
    Fixed GetHorizontalResolution() const { return mHRes; }
    Fixed GetVerticalResolution() const { return mVRes; }

private:
    void MakeImage(CTwainSource& inSource, const struct TW_IMAGEINFO& inInfo);

    std::unique_ptr<LGWorld> mImage;
    PicHandle mPicture = nullptr;
    CTwainSource* mSource = nullptr;
    Fixed mHRes = 72 << 16;
    Fixed mVRes = 72 << 16;
};
