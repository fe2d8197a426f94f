#pragma once
// Guards around an offscreen image: its pixels locked for direct access, and drawing into it.
// Neither throws.

#include "platform/framework/LGWorld.h"
#include "platform/qd/GWorld.h"

// Locks the pixels and puts the pixel state back when it goes, so that pixels locked before
// stay locked.
class CPixelLocker {
public:
    explicit CPixelLocker(LGWorld& image) : mPixMap(image.GetPixMap())
    {
        mState = GetPixelsState(mPixMap);
        LockPixels(mPixMap);
    }
    ~CPixelLocker() { SetPixelsState(mPixMap, mState); }
    CPixelLocker(const CPixelLocker&) = delete;
    CPixelLocker& operator=(const CPixelLocker&) = delete;

    operator PixMapHandle() const { return mPixMap; }

private:
    PixMapHandle mPixMap;
    GWorldFlags mState = 0;
};

// Draws into the image for a block.
class CGWorldBuilder {
public:
    explicit CGWorldBuilder(LGWorld& image) : mImage(image) { mImage.BeginDrawing(); }
    ~CGWorldBuilder() { mImage.EndDrawing(); }
    CGWorldBuilder(const CGWorldBuilder&) = delete;
    CGWorldBuilder& operator=(const CGWorldBuilder&) = delete;

private:
    LGWorld& mImage;
};
