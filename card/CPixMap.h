#pragma once
// Single pixels of a pixel map of 1 to 32 bits, read and written by value. The pixels are locked
// while the reader exists.

#include "platform/qd/GWorld.h"

class CPixMap {
public:
    explicit CPixMap(PixMapHandle inPixMap);
    ~CPixMap();
    CPixMap(const CPixMap&) = delete;
    CPixMap& operator=(const CPixMap&) = delete;

    // -1 outside the map or for a depth it does not know.
    SInt32 getPixel(SInt16 x, SInt16 y) const;
    // Nothing outside the map; values are cut to the depth.
    void setPixel(SInt16 x, SInt16 y, SInt32 value);

    SInt16 GetWidth() const { return mWidth; }
    SInt16 GetHeight() const { return mHeight; }

private:
    PixMapHandle mPixMap;
    GWorldFlags mState;
    UInt8* mBase;
    SInt16 mHeight;
    SInt16 mWidth;
    SInt32 mRowBytes;
    SInt16 mDepth;
};
