// Photos whose Exif orientation tag says how the camera was held: imported, measured and drawn
// upright, at full size and decoded reduced; damaged Exif blocks never crash and read upright.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/core/MacMemory.h"
#include "platform/media/Components.h"
#include "platform/qd/Pictures.h"
#include "platform/qd/QuickDraw.h"
#include "platform/qd/JpegCodec.h"
#include "tests/platform/media/ExifPhoto.h"
#include "tests/platform/qd/QDTestSupport.h"

using namespace qdtest;
using namespace exiftest;

namespace {

ComponentInstance Open(const std::vector<UInt8>& bytes)
{
    Handle h = NewHandle(static_cast<Size>(bytes.size()));
    std::memcpy(*h, bytes.data(), bytes.size());
    ComponentInstance gi = nullptr;
    EXPECT_EQ(OpenADefaultComponent(GraphicsImporterComponentType, 'JPEG', &gi), noErr);
    GraphicsImportSetDataHandle(gi, h);
    DisposeHandle(h);
    return gi;
}

bool Near(UInt32 a, UInt32 b)
{
    for (int sh : {0, 8, 16})
        if (std::abs(int((a >> sh) & 0xFF) - int((b >> sh) & 0xFF)) > 40) return false;
    return true;
}

// The colours shown at the four corners (top left, top right, bottom left, bottom right) when
// the importer draws the image at its natural size.
std::vector<UInt32> ShownCorners(ComponentInstance gi, Rect& outBounds)
{
    GraphicsImportGetNaturalBounds(gi, &outBounds);
    const SInt16 w = outBounds.right, h = outBounds.bottom;
    World dst(32, w, h);
    EXPECT_EQ(GraphicsImportDraw(gi), noErr);
    const SInt16 x0 = w / 8, x1 = w - 1 - w / 8, y0 = h / 8, y1 = h - 1 - h / 8;
    return {dst.rgb(x0, y0), dst.rgb(x1, y0), dst.rgb(x0, y1), dst.rgb(x1, y1)};
}

}  // namespace

// The tag says where the stored image's first row and first column are shown (Exif 2.3, tag
// 274): 1 top and left, 2 top and right, 3 bottom and right, 4 bottom and left, 5 left and
// top, 6 right and top, 7 right and bottom, 8 left and bottom. So the stored red corner (first
// row, first column) is shown at: 1 and 5 top left, 2 and 6 top right, 3 and 7 bottom right,
// 4 and 8 bottom left; the stored green corner (first row, last column) goes to the far end of
// the first row's side.
TEST(PhotoOrientation, EveryOrientationIsShownUprightAtItsShownSize)
{
    const SInt16 w = 80, h = 60;  // stored landscape
    const std::vector<UInt8> stored = StoredPhoto(w, h);
    const std::vector<UInt32> shown[9] = {
        {},
        {kRed, kGreen, kBlue, kYellow},  // 1
        {kGreen, kRed, kYellow, kBlue},  // 2
        {kYellow, kBlue, kGreen, kRed},  // 3
        {kBlue, kYellow, kRed, kGreen},  // 4
        {kRed, kBlue, kGreen, kYellow},  // 5
        {kBlue, kRed, kYellow, kGreen},  // 6: the phone held upright, turned right
        {kYellow, kGreen, kBlue, kRed},  // 7
        {kGreen, kYellow, kRed, kBlue},  // 8
    };
    for (UInt16 o = 1; o <= 8; ++o)
        for (bool bigEndian : {false, true})
            for (SInt64 limit : {SInt64(0), SInt64(1500)}) {  // full size, and decoded at half
                const std::vector<UInt8> file = WithExif(stored, ExifBlock(o, bigEndian));
                EXPECT_EQ(qd::ReadJpegOrientation(file.data(), file.size()), o);
                ComponentInstance gi = Open(file);
                if (limit > 0) GraphicsImportSetMaxDecodedPixels(gi, limit);
                Rect bounds;
                const std::vector<UInt32> corners = ShownCorners(gi, bounds);
                const bool turned = o >= 5;
                EXPECT_EQ(bounds, R(0, 0, turned ? h : w, turned ? w : h)) << "orientation " << o;
                for (size_t k = 0; k < 4; ++k)
                    EXPECT_TRUE(Near(corners[k], shown[o][k]))
                        << "orientation " << o << (bigEndian ? " MM" : " II") << (limit ? " halved" : "") << ", corner " << k
                        << ": " << std::hex << corners[k];
                if (limit == 0) {
                    // As a picture (the crop editor's view of it): upright too.
                    PicHandle pic = nullptr;
                    ASSERT_EQ(GraphicsImportGetAsPicture(gi, &pic), noErr);
                    World p(32, bounds.right, bounds.bottom);
                    DrawPicture(pic, &bounds);
                    KillPicture(pic);
                    const SInt16 x0 = bounds.right / 8, x1 = bounds.right - 1 - x0, y0 = bounds.bottom / 8, y1 = bounds.bottom - 1 - y0;
                    const UInt32 drawn[4] = {p.rgb(x0, y0), p.rgb(x1, y0), p.rgb(x0, y1), p.rgb(x1, y1)};
                    for (size_t k = 0; k < 4; ++k)
                        EXPECT_TRUE(Near(drawn[k], shown[o][k])) << "picture of orientation " << o << ", corner " << k;
                }
                CloseComponent(gi);
            }
}

TEST(PhotoOrientation, DamagedOrOddExifBlocksReadUprightAndNeverCrash)
{
    const std::vector<UInt8> stored = StoredPhoto(40, 30);
    EXPECT_EQ(qd::ReadJpegOrientation(stored.data(), stored.size()), 1) << "no Exif block";
    for (UInt16 odd : {0, 9, 0xFFFF}) {
        const std::vector<UInt8> file = WithExif(stored, ExifBlock(odd, true));
        EXPECT_EQ(qd::ReadJpegOrientation(file.data(), file.size()), 1) << odd;
    }
    // A block that is not Exif before the Exif one is passed over.
    const UInt8 xmp[] = {0xFF, 0xE1, 0, 8, 'h', 't', 't', 'p', ':', '/'};
    const std::vector<UInt8> exif = ExifBlock(6, false);
    std::vector<UInt8> both(sizeof xmp + exif.size());
    std::memcpy(both.data(), xmp, sizeof xmp);
    std::memcpy(both.data() + sizeof xmp, exif.data(), exif.size());
    const std::vector<UInt8> twoBlocks = WithExif(stored, both);
    EXPECT_EQ(qd::ReadJpegOrientation(twoBlocks.data(), twoBlocks.size()), 6);

    // Every byte of the block changed, in turn, to values that break lengths and offsets: the
    // importer shows the photo either way round or refuses it, reading nothing outside it.
    const std::vector<UInt8> good = WithExif(stored, ExifBlock(6, false));
    std::mt19937 random(36);
    for (size_t at = 2; at < 2 + exif.size(); ++at)
        for (UInt8 value : {UInt8(0x00), UInt8(0xFF), UInt8(0x7F), static_cast<UInt8>(random())}) {
            std::vector<UInt8> bad = good;
            bad[at] = value;
            const SInt32 o = qd::ReadJpegOrientation(bad.data(), bad.size());
            EXPECT_TRUE(o >= 1 && o <= 8);
            ComponentInstance gi = Open(bad);
            Rect bounds;
            if (GraphicsImportGetNaturalBounds(gi, &bounds) == noErr && bounds.right > 0) {
                EXPECT_TRUE(bounds == R(0, 0, 40, 30) || bounds == R(0, 0, 30, 40)) << "byte " << at;
                World dst(32, bounds.right, bounds.bottom);
                GraphicsImportDraw(gi);
            }
            CloseComponent(gi);
        }
    // Cut anywhere inside the block.
    for (size_t n = 3; n < 2 + exif.size(); ++n) {
        const std::vector<UInt8> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_EQ(qd::ReadJpegOrientation(cut.data(), cut.size()), 1) << n;
    }
}
