#pragma once
// Pixels a vector page's port stands on: the port needs a pixel map of the page's size, but its
// drawing goes to the page as drawing, so the memory is mapped and never touched (it costs
// nothing until something writes it).

#include "platform/core/MacTypes.h"

namespace pm::backend {

class BlankPixels {
public:
    BlankPixels() = default;
    ~BlankPixels();
    BlankPixels(const BlankPixels&) = delete;
    BlankPixels& operator=(const BlankPixels&) = delete;

    // 32-bit pixels for width x height with rows of RowBytes(); nullptr when none can be mapped.
    Ptr Take(SInt32 width, SInt32 height);
    SInt32 RowBytes() const { return mRowBytes; }
    void Release();

private:
    void* mBase = nullptr;
    UInt64 mSize = 0;
    SInt32 mWidth = 0, mHeight = 0, mRowBytes = 0;
};

}  // namespace pm::backend
