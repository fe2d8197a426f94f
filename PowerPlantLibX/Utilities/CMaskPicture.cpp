#include "PowerPlantLibX/Utilities/CMaskPicture.h"

#include <memory>

#include "PowerPlantLibX/Headers/UGWorldGuards.h"
#include "PowerPlantLibX/Headers/UGuards.h"
#include "platform/framework/StSavers.h"
#include "platform/qd/GWorld.h"

namespace {

struct SRows {
    const UInt8* base;
    SInt32 rowBytes;
    SInt32 width;
    SInt32 height;
};

SRows RowsOf(PixMapHandle inPixMap)
{
    Rect b = (**inPixMap).bounds;
    return SRows{reinterpret_cast<const UInt8*>(GetPixBaseAddr(inPixMap)), GetPixMapRowBytes(inPixMap),
                 b.right - b.left, b.bottom - b.top};
}

// Sets the mask bit of every pixel for which differs(x, y) is true.
template <class F>
void FillMask(LGWorld& ioMask, SInt32 inWidth, SInt32 inHeight, F inDiffers)
{
    CPixelLocker lock(ioMask);
    PixMapHandle pm = lock;
    auto* base = reinterpret_cast<UInt8*>(GetPixBaseAddr(pm));
    const SInt32 rowBytes = GetPixMapRowBytes(pm);
    for (SInt32 y = 0; y < inHeight; ++y) {
        UInt8* row = base + static_cast<SInt64>(y) * rowBytes;
        for (SInt32 x = 0; x < inWidth; ++x)
            if (inDiffers(x, y)) row[x >> 3] |= static_cast<UInt8>(0x80 >> (x & 7));
    }
}

}  // namespace

bool CanColorApply(LGWorld& inImage, const RGBColor& inKey)
{
    CCurGWorld saved;
    CGWorldBuilder drawing(inImage);
    Rect b;
    inImage.GetBounds(b);
    RGBColor old, seen;
    GetCPixel(b.left, b.top, &old);
    SetCPixel(b.left, b.top, &inKey);
    GetCPixel(b.left, b.top, &seen);
    SetCPixel(b.left, b.top, &old);
    return seen.red == inKey.red && seen.green == inKey.green && seen.blue == inKey.blue;
}

SInt32 ColorToIndex(CTabHandle inTable, const RGBColor& inKey)
{
    if (!inTable || !*inTable) return -1;
    const ColorTable& t = **inTable;
    for (SInt32 i = 0; i <= t.ctSize; ++i) {
        const RGBColor& c = t.ctTable[i].rgb;
        if (c.red == inKey.red && c.green == inKey.green && c.blue == inKey.blue) return Color2Index(&inKey);
    }
    return -1;
}

LGWorld* CMaskPicture::MakeMaskFromColor(LGWorld& inImage, const RGBColor& inKey, bool inCheckApplicable,
                                         bool inUseTempMem)
{
    Rect b;
    inImage.GetBounds(b);
    const Rect maskBounds{0, 0, static_cast<SInt16>(b.bottom - b.top), static_cast<SInt16>(b.right - b.left)};
    auto mask = std::make_unique<LGWorld>(maskBounds, 1, inUseTempMem ? static_cast<GWorldFlags>(useTempMem) : GWorldFlags{0});

    if (inCheckApplicable && !CanColorApply(inImage, inKey)) {
        CGWorldBuilder drawing(*mask);
        StColorState colors;
        StColorState::Normalize();
        PaintRect(&maskBounds);
        return mask.release();
    }

    CCurGWorld saved;
    CGWorldBuilder drawing(inImage);
    CPixelLocker lock(inImage);
    PixMapHandle pm = lock;
    const SRows src = RowsOf(pm);
    const SInt16 depth = (**pm).pixelSize;
    switch (depth) {
    case 1: {
        // The mask is the image: black opaque, white transparent.
        mask->BeginDrawing();
        StColorState colors;
        StColorState::Normalize();
        CopyBits(GetPortBitMapForCopyBits(inImage.GetMacGWorld()), GetPortBitMapForCopyBits(mask->GetMacGWorld()), &b,
                 &maskBounds, srcCopy, nullptr);
        mask->EndDrawing();
        break;
    }
    case 2:
    case 4:
    case 8: {
        const SInt32 k = ColorToIndex((**pm).pmTable, inKey);
        if (k < 0) break;
        const SInt32 perByte = 8 / depth;
        const UInt32 maskBits = (1u << depth) - 1;
        FillMask(*mask, src.width, src.height, [&](SInt32 x, SInt32 y) {
            const UInt8 byte = src.base[static_cast<SInt64>(y) * src.rowBytes + x / perByte];
            const SInt32 shift = 8 - depth * (x % perByte + 1);
            return static_cast<SInt32>((byte >> shift) & maskBits) != k;
        });
        break;
    }
    case 16: {
        const UInt16 key = static_cast<UInt16>(((inKey.red >> 11) << 10) | ((inKey.green >> 11) << 5) | (inKey.blue >> 11));
        FillMask(*mask, src.width, src.height, [&](SInt32 x, SInt32 y) {
            const UInt8* p = src.base + static_cast<SInt64>(y) * src.rowBytes + x * 2;
            return static_cast<UInt16>((p[0] << 8) | p[1]) != key;
        });
        break;
    }
    case 32: {
        const UInt8 r = inKey.red >> 8, g = inKey.green >> 8, bl = inKey.blue >> 8;
        FillMask(*mask, src.width, src.height, [&](SInt32 x, SInt32 y) {
            const UInt8* p = src.base + static_cast<SInt64>(y) * src.rowBytes + x * 4;
            return p[1] != r || p[2] != g || p[3] != bl;
        });
        break;
    }
    default:
        break;
    }
    return mask.release();
}

void TransparentImage(Rect& inDest, LGWorld& inImage, const RGBColor& inKey)
{
    StColorPenState penState;
    penState.Normalize();
    CGrafPtr port = nullptr;
    GDHandle device = nullptr;
    GetGWorld(&port, &device);
    PixMapHandle portPixMap = GetPortPixMap(port);
    Rect b;
    inImage.GetBounds(b);
    if (portPixMap && (**portPixMap).pixelSize != 32) {
        std::unique_ptr<LGWorld> mask(CMaskPicture::MakeMaskFromColor(inImage, inKey, true, true));
        Rect maskBounds;
        mask->GetBounds(maskBounds);
        RGBBackColor(&inKey);
        CopyBits(GetPortBitMapForCopyBits(mask->GetMacGWorld()), GetPortBitMapForCopyBits(port), &maskBounds, &inDest,
                 srcBic, nullptr);
    }
    RGBBackColor(&inKey);
    CopyBits(GetPortBitMapForCopyBits(inImage.GetMacGWorld()), GetPortBitMapForCopyBits(port), &b, &inDest, transparent,
             nullptr);
}
