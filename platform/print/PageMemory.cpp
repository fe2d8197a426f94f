/*
 * Keeps one block of page pixels between pages, together with the range of rows that may not be
 * white. Take whitens that range and then marks the whole page dirty; Give narrows the mark to the
 * rows drawn on. If Give is not called, the next Take whitens the full page.
 */
#include "platform/print/PageMemory.h"

#include <algorithm>
#include <cstring>

#include "platform/core/MacMemory.h"
#include "platform/print/Parallel.h"

namespace pm::backend {

PageMemory::~PageMemory() { Release(); }

void PageMemory::Release()
{
    if (mPixels) DisposePtr(mPixels);
    mPixels = nullptr;
    mWidth = mHeight = mRowBytes = 0;
    mDirtyTop = mDirtyBottom = 0;
}

Ptr PageMemory::Take(SInt32 width, SInt32 height)
{
    if (width <= 0 || height <= 0) return nullptr;
    if (mPixels && (width != mWidth || height != mHeight)) Release();
    if (mPixels == nullptr) {
        const SInt64 rowBytes = SInt64{width} * 4;
        const SInt64 total = rowBytes * height;
        if (total > 0x7FFFFFFF) return nullptr;
        mPixels = NewPtr(static_cast<Size>(total));
        if (mPixels == nullptr) return nullptr;
        mWidth = width;
        mHeight = height;
        mRowBytes = static_cast<SInt32>(rowBytes);
        mDirtyTop = 0;
        // New memory has unknown contents, so every row starts as dirty.
        mDirtyBottom = height;
    }
    // In bands on several threads: one thread alone does not fill the memory's bandwidth.
    constexpr SInt32 kBand = 512;
    const SInt32 top = mDirtyTop, rows = std::max(0, mDirtyBottom - mDirtyTop);
    // 1100 dirty rows make 3 bands of 512, 512 and 76 rows; no dirty rows make no band.
    ParallelFor(static_cast<std::size_t>((rows + kBand - 1) / kBand), [&](unsigned, std::size_t band) {
        const SInt32 y0 = top + static_cast<SInt32>(band) * kBand;
        const SInt32 n = std::min(kBand, top + rows - y0);
        std::memset(mPixels + static_cast<std::ptrdiff_t>(y0) * mRowBytes, 0xFF,
                    static_cast<std::size_t>(n) * static_cast<std::size_t>(mRowBytes));
    });
    // Until the page is given back anything may be drawn anywhere.
    mDirtyTop = 0;
    mDirtyBottom = mHeight;
    return mPixels;
}

void PageMemory::Give(SInt32 touchedTop, SInt32 touchedBottom)
{
    if (touchedTop < 0) touchedTop = 0;
    if (touchedBottom > mHeight) touchedBottom = mHeight;
    // An empty range means nothing was drawn, and the next Take of this size has nothing to
    // whiten.
    if (touchedBottom <= touchedTop) touchedTop = touchedBottom = 0;
    mDirtyTop = touchedTop;
    mDirtyBottom = touchedBottom;
}

}  // namespace pm::backend
