/*
 * Hands out anonymous, lazily backed memory as pixel storage and keeps the mapping until another
 * size is asked for, Release is called or the object goes.
 */
#include "platform/print/BlankPixels.h"

#include <sys/mman.h>

namespace pm::backend {

BlankPixels::~BlankPixels() { Release(); }

void BlankPixels::Release()
{
    if (mBase) ::munmap(mBase, mSize);
    mBase = nullptr;
    mSize = 0;
    mWidth = mHeight = mRowBytes = 0;
}

Ptr BlankPixels::Take(SInt32 width, SInt32 height)
{
    if (width <= 0 || height <= 0) return nullptr;
    // The same size gets the same block back, with whatever was written to it; a fresh mapping
    // reads as zero.
    if (mBase && width == mWidth && height == mHeight) return static_cast<Ptr>(mBase);
    Release();
    const UInt64 rowBytes = UInt64(width) * 4, size = rowBytes * UInt64(height);
    if (rowBytes > 0x7FFFFFFF) return nullptr;
    void* base = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (base == MAP_FAILED) return nullptr;
    mBase = base;
    mSize = size;
    mWidth = width;
    mHeight = height;
    mRowBytes = static_cast<SInt32>(rowBytes);
    return static_cast<Ptr>(mBase);
}

}  // namespace pm::backend
