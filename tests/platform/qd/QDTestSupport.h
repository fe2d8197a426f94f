/*
 * Gives a drawing test a small offscreen port and ways to read the result back as colours, raw
 * bytes or text. Building a World saves the current port and device and makes the new port
 * current; destroying it puts the saved ones back. Worlds must therefore end in the reverse order
 * of their creation, as local variables do. The remaining helpers build rectangles and colours
 * from short arguments and tie a region's lifetime to a scope.
 */
#pragma once
// An offscreen world as the current port, and pixel helpers, for the drawing tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/qd/GWorld.h"
#include "platform/qd/QuickDraw.h"

namespace qdtest {

class World {
public:
    World(SInt16 depth, SInt16 width, SInt16 height, CTabHandle ctab = nullptr)
    {
        // Rect stores top, left, bottom, right, so the height comes before the width.
        Rect r{0, 0, height, width};
        EXPECT_EQ(NewGWorld(&mWorld, depth, &r, ctab, nullptr, 0), noErr);
        GetGWorld(&mSavePort, &mSaveDevice);
        SetGWorld(mWorld, nullptr);
    }
    ~World()
    {
        // The saved port is restored first, so that the world being disposed of is no longer the
        // current one.
        SetGWorld(mSavePort, mSaveDevice);
        DisposeGWorld(mWorld);
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    GWorldPtr get() const { return mWorld; }
    PixMapHandle pm() const { return GetGWorldPixMap(mWorld); }
    const BitMap* bits() const { return GetPortBitMapForCopyBits(mWorld); }
    UInt32 rgb(SInt32 h, SInt32 v) const { return qd::GetPixelRGB(bits(), h, v); }
    std::vector<UInt8> bytes() const
    {
        const PixMap& p = **pm();
        const auto* b = reinterpret_cast<const UInt8*>(p.baseAddr);
        // The length is row bytes times height, so any padding at the row ends is included.
        return std::vector<UInt8>(b, b + static_cast<size_t>(GetPixRowBytes(pm())) * static_cast<size_t>(p.bounds.bottom - p.bounds.top));
    }
    // v counts rows from the base address, not from the top of the bounds.
    UInt8* row(SInt32 v) const { return reinterpret_cast<UInt8*>(GetPixBaseAddr(pm())) + static_cast<size_t>(GetPixRowBytes(pm())) * static_cast<size_t>(v); }
    // '#' for non-white pixels, '.' for white, one string per row.
    std::vector<std::string> picture() const
    {
        std::vector<std::string> rows;
        const Rect& b = (**pm()).bounds;
        for (SInt32 v = b.top; v < b.bottom; ++v) {
            std::string s;
            for (SInt32 h = b.left; h < b.right; ++h) s += rgb(h, v) == 0xFFFFFF ? '.' : '#';
            rows.push_back(s);
        }
        return rows;
    }

private:
    GWorldPtr mWorld = nullptr;
    CGrafPtr mSavePort = nullptr;
    GDHandle mSaveDevice = nullptr;
};

inline Rect R(SInt16 left, SInt16 top, SInt16 right, SInt16 bottom) { return Rect{top, left, bottom, right}; }
inline RGBColor C(UInt32 rgb)
{
    // Multiplying by 0x101 repeats the byte, so 0xDD becomes 0xDDDD and 0xFF reaches the full
    // 0xFFFF.
    auto w = [](UInt32 b) { return static_cast<UInt16>((b & 0xFF) * 0x101); };
    return RGBColor{w(rgb >> 16), w(rgb >> 8), w(rgb)};
}

// An owned region.
struct Rgn {
    RgnHandle h = NewRgn();
    Rgn() = default;
    explicit Rgn(const Rect& r) { RectRgn(h, &r); }
    ~Rgn() { DisposeRgn(h); }
    Rgn(const Rgn&) = delete;
    Rgn& operator=(const Rgn&) = delete;
    operator RgnHandle() const { return h; }
};

}  // namespace qdtest
