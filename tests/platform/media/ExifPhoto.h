#pragma once
// Photos as cameras write them: four coloured quarters, and the Exif block whose orientation
// tag says how the camera was held.

#include <cstring>
#include <vector>

#include "platform/qd/JpegCodec.h"
#include "tests/platform/qd/QDTestSupport.h"

namespace exiftest {

using qdtest::C;
using qdtest::R;

inline constexpr UInt32 kRed = 0xFF0000, kGreen = 0x00C800, kBlue = 0x0000FF, kYellow = 0xFFFF00;

// A w x h photo as stored: red top left, green top right, blue bottom left, yellow bottom right.
inline std::vector<UInt8> StoredPhoto(SInt16 w, SInt16 h)
{
    qdtest::World img(32, w, h);
    const struct {
        Rect r;
        UInt32 c;
    } parts[] = {{R(0, 0, w / 2, h / 2), kRed},
                 {R(w / 2, 0, w, h / 2), kGreen},
                 {R(0, h / 2, w / 2, h), kBlue},
                 {R(w / 2, h / 2, w, h), kYellow}};
    for (const auto& p : parts) {
        RGBColor c = C(p.c);
        RGBForeColor(&c);
        PaintRect(&p.r);
    }
    std::vector<UInt8> jpeg;
    EXPECT_EQ(qd::EncodeJpeg(img.bits(), R(0, 0, w, h), 95, 0, jpeg), noErr);
    return jpeg;
}

// The Exif block a camera writes right after the start of the image: a TIFF structure whose
// first directory holds the orientation (tag 0x0112, one SHORT), in either byte order.
inline std::vector<UInt8> ExifBlock(UInt16 orientation, bool bigEndian)
{
    std::vector<UInt8> tiff;
    auto u16 = [&](UInt32 v) {
        if (bigEndian) {
            tiff.push_back(static_cast<UInt8>(v >> 8));
            tiff.push_back(static_cast<UInt8>(v));
        } else {
            tiff.push_back(static_cast<UInt8>(v));
            tiff.push_back(static_cast<UInt8>(v >> 8));
        }
    };
    auto u32 = [&](UInt32 v) {
        if (bigEndian) {
            u16(v >> 16);
            u16(v & 0xFFFF);
        } else {
            u16(v & 0xFFFF);
            u16(v >> 16);
        }
    };
    tiff.push_back(bigEndian ? 'M' : 'I');
    tiff.push_back(bigEndian ? 'M' : 'I');
    u16(42);
    u32(8);
    u16(2);  // two entries: the picture's make first, then the orientation
    u16(0x010F), u16(2), u32(4), tiff.insert(tiff.end(), {'Q', 'M', 'X', 0});
    u16(0x0112), u16(3), u32(1), u16(orientation), u16(0);
    u32(0);
    const UInt8 head[] = {0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0};
    std::vector<UInt8> block(sizeof head + tiff.size());
    std::memcpy(block.data(), head, sizeof head);
    std::memcpy(block.data() + sizeof head, tiff.data(), tiff.size());
    const size_t length = block.size() - 2;
    block[2] = static_cast<UInt8>(length >> 8);
    block[3] = static_cast<UInt8>(length);
    return block;
}

inline std::vector<UInt8> WithExif(const std::vector<UInt8>& jpeg, const std::vector<UInt8>& block)
{
    std::vector<UInt8> out(jpeg.begin(), jpeg.begin() + 2);
    out.insert(out.end(), block.begin(), block.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

}  // namespace exiftest
