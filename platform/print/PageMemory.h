#pragma once
// The pixels of the page being drawn, kept for the whole document: an A4 page at 600 dpi is
// 139 MB, and taking that from the system and whitening it for every page cost more than
// drawing it. Between pages only the rows that were drawn on are whitened again.

#include <cstddef>

#include "platform/core/MacTypes.h"

namespace pm::backend {

class PageMemory {
public:
    PageMemory() = default;
    ~PageMemory();
    PageMemory(const PageMemory&) = delete;
    PageMemory& operator=(const PageMemory&) = delete;

    // White 32-bit pixels (every byte 0xFF, as a new pixel map starts) for width x height with
    // rows of RowBytes(); nullptr when there is no memory for them.
    Ptr Take(SInt32 width, SInt32 height);
    // The page is done: rows [touchedTop, touchedBottom) may hold other bytes than white.
    void Give(SInt32 touchedTop, SInt32 touchedBottom);
    void Release();

    SInt32 RowBytes() const { return mRowBytes; }

private:
    Ptr mPixels = nullptr;
    SInt32 mWidth = 0, mHeight = 0, mRowBytes = 0;
    // Rows that are not known to be white.
    SInt32 mDirtyTop = 0, mDirtyBottom = 0;
};

}  // namespace pm::backend
