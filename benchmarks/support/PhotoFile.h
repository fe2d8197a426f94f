/*
 * Paints a made-up picture straight into the pixels of an offscreen world, compresses it to JPEG
 * and writes it into the caller's temporary folder. The noise starts from a fixed seed, so a given
 * size yields the same pixels on each run. The file name is fixed too: a second call with the same
 * folder replaces the first picture.
 */
#pragma once
// A photograph-like JPEG for benchmarks of pictures: smooth colours with fine detail, as a camera
// gives.

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "platform/qd/GWorld.h"
#include "platform/qd/JpegCodec.h"
#include "platform/qd/QuickDraw.h"
#include "tests/support/TestSupport.h"

namespace bench_support {

// photo.jpg of w x h pixels in dir; its path.
inline std::string PhotoFile(const testing_support::TempDir& dir, SInt16 w, SInt16 h)
{
    std::string path = dir / "photo.jpg";
    Rect r{0, 0, h, w};
    GWorldPtr world = nullptr;
    NewGWorld(&world, 32, &r, nullptr, nullptr, 0);
    PixMapHandle pm = GetGWorldPixMap(world);
    auto* base = reinterpret_cast<UInt8*>(GetPixBaseAddr(pm));
    const SInt32 rowBytes = GetPixRowBytes(pm);
    UInt32 noise = 12345;
    for (SInt32 y = 0; y < h; ++y)
        for (SInt32 x = 0; x < w; ++x) {
            noise = noise * 1103515245u + 12345u;
            UInt8* p = base + static_cast<size_t>(y) * rowBytes + x * 4;
            // Five bits of the noise give 0 to 31, shifted to -16 to 15. The ramps below reach
            // both ends of a byte, so the sum has to be clamped before the cast.
            const int n = static_cast<int>((noise >> 16) & 31) - 16;
            p[0] = 0xFF;
            p[1] = static_cast<UInt8>(std::clamp(x * 255 / w + n, 0, 255));
            p[2] = static_cast<UInt8>(std::clamp(y * 255 / h + n, 0, 255));
            p[3] = static_cast<UInt8>(std::clamp(((x + y) % 512) / 2 + n, 0, 255));
        }
    std::vector<UInt8> bytes;
    qd::EncodeJpeg(GetPortBitMapForCopyBits(world), r, 85, 72, bytes);
    DisposeGWorld(world);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

}  // namespace bench_support
