#pragma once
// Pictures for view tests: a picture of one colour, recorded as a 'PICT' resource would hold it.

#include <vector>

#include "platform/core/MacMemory.h"
#include "platform/qd/GWorld.h"
#include "platform/qd/Pictures.h"
#include "platform/qd/QuickDraw.h"

namespace testing_support {

// The bytes of a picture w x h pixels filled with one colour (0xRRGGBB).
inline std::vector<UInt8> SolidPicture(SInt16 inWidth, SInt16 inHeight, UInt32 inRGB)
{
    CGrafPtr savedPort = nullptr;
    GDHandle savedDevice = nullptr;
    GetGWorld(&savedPort, &savedDevice);
    GWorldPtr world = nullptr;
    Rect frame{0, 0, inHeight, inWidth};
    NewGWorld(&world, 32, &frame, nullptr, nullptr, 0);
    SetGWorld(world, nullptr);
    PicHandle picture = OpenPicture(&frame);
    const RGBColor color{static_cast<UInt16>(((inRGB >> 16) & 0xFF) * 0x101),
                         static_cast<UInt16>(((inRGB >> 8) & 0xFF) * 0x101), static_cast<UInt16>((inRGB & 0xFF) * 0x101)};
    RGBForeColor(&color);
    PaintRect(&frame);
    ClosePicture();
    SetGWorld(savedPort, savedDevice);
    DisposeGWorld(world);
    const Handle h = reinterpret_cast<Handle>(picture);
    std::vector<UInt8> bytes(reinterpret_cast<const UInt8*>(*h), reinterpret_cast<const UInt8*>(*h) + GetHandleSize(h));
    KillPicture(picture);
    return bytes;
}

}  // namespace testing_support
