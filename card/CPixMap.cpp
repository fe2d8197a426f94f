/*
 * Reads and writes single pixels straight in a pixel map's memory. The constructor caches the base
 * address, size and depth that getPixel and setPixel use, so these hold only while the pixels stay
 * locked. Coordinates count from 0 at the top left, whatever the origin of the map's bounds.
 */
#include "card/CPixMap.h"

// The state is taken before locking, so the destructor can restore it and a map that was already
// locked stays locked.
CPixMap::CPixMap(PixMapHandle inPixMap) : mPixMap(inPixMap), mState(GetPixelsState(inPixMap))
{
    LockPixels(mPixMap);
    // Read after the lock, since unlocked pixels may move.
    mBase = reinterpret_cast<UInt8*>(GetPixBaseAddr(mPixMap));
    const Rect& b = (**mPixMap).bounds;
    mHeight = static_cast<SInt16>(b.bottom - b.top);
    mWidth = static_cast<SInt16>(b.right - b.left);
    mRowBytes = GetPixMapRowBytes(mPixMap);
    mDepth = (**mPixMap).pixelSize;
}

CPixMap::~CPixMap() { SetPixelsState(mPixMap, mState); }

SInt32 CPixMap::getPixel(SInt16 x, SInt16 y) const
{
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight || !mBase) return -1;
    const UInt8* row = mBase + static_cast<SInt64>(y) * mRowBytes;
    switch (mDepth) {
    case 1: return (row[x / 8] >> (7 - x % 8)) & 1;
    // The leftmost pixel sits in the highest bits: x = 5 is in byte 1, shifted down by 4.
    case 2: return (row[x / 4] >> (6 - 2 * (x % 4))) & 3;
    case 4: return (x % 2 == 0) ? row[x / 2] >> 4 : row[x / 2] & 0x0F;
    case 8: return row[x];
    case 16: return (row[x * 2] << 8) | row[x * 2 + 1];
    case 32:
        return static_cast<SInt32>((static_cast<UInt32>(row[x * 4]) << 24) | (row[x * 4 + 1] << 16) |
                                   (row[x * 4 + 2] << 8) | row[x * 4 + 3]);
    default: return -1;
    }
}

void CPixMap::setPixel(SInt16 x, SInt16 y, SInt32 value)
{
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight || !mBase) return;
    UInt8* row = mBase + static_cast<SInt64>(y) * mRowBytes;
    auto put = [](UInt8& byte, int shift, UInt32 mask, SInt32 v) {
        // Clears the pixel's bits and then sets them, leaving its neighbours alone: writing 5 to
        // an even x at depth 4 turns 0xAB into 0x5B.
        byte = static_cast<UInt8>((byte & ~(mask << shift)) | ((static_cast<UInt32>(v) & mask) << shift));
    };
    switch (mDepth) {
    case 1: put(row[x / 8], 7 - x % 8, 1, value); break;
    case 2: put(row[x / 4], 6 - 2 * (x % 4), 3, value); break;
    case 4: put(row[x / 2], x % 2 == 0 ? 4 : 0, 0x0F, value); break;
    case 8: row[x] = static_cast<UInt8>(value); break;
    case 16:
        row[x * 2] = static_cast<UInt8>(value >> 8);
        row[x * 2 + 1] = static_cast<UInt8>(value);
        break;
    case 32:
        row[x * 4] = static_cast<UInt8>(static_cast<UInt32>(value) >> 24);
        row[x * 4 + 1] = static_cast<UInt8>(value >> 16);
        row[x * 4 + 2] = static_cast<UInt8>(value >> 8);
        row[x * 4 + 3] = static_cast<UInt8>(value);
        break;
    default: break;
    }
}
