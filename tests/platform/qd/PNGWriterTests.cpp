// PNG output of pixel maps, read back with libpng.

#include <png.h>

#include "tests/platform/qd/QDTestSupport.h"
#include "platform/qd/PNGWriter.h"
#include "tests/support/TestSupport.h"

using namespace qdtest;

namespace {
// Decodes PNG bytes to 8-bit RGB.
bool DecodeRGB(const std::vector<UInt8>& png, UInt32& w, UInt32& h, std::vector<UInt8>& rgb)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return false;
    image.format = PNG_FORMAT_RGB;
    rgb.resize(PNG_IMAGE_SIZE(image));
    bool ok = png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
    w = image.width;
    h = image.height;
    return ok;
}
}  // namespace

TEST(QuickDrawPNG, WritesEveryDepthAsTheColoursItShows)
{
    for (SInt16 depth : {1, 8, 16, 32}) {
        World w(depth, 5, 3);
        RGBColor red = C(0xFF0000);
        RGBForeColor(&red);
        Rect r = R(1, 1, 3, 2);
        PaintRect(&r);
        std::vector<UInt8> bytes;
        ASSERT_EQ(qd::EncodePNG(w.pm(), bytes), noErr);
        UInt32 width = 0, height = 0;
        std::vector<UInt8> rgb;
        ASSERT_TRUE(DecodeRGB(bytes, width, height, rgb));
        EXPECT_EQ(width, 5u);
        EXPECT_EQ(height, 3u);
        for (SInt16 y = 0; y < 3; ++y)
            for (SInt16 x = 0; x < 5; ++x) {
                UInt32 want = w.rgb(x, y);
                size_t i = (static_cast<size_t>(y) * 5 + static_cast<size_t>(x)) * 3;
                EXPECT_EQ((UInt32(rgb[i]) << 16) | (UInt32(rgb[i + 1]) << 8) | rgb[i + 2], want) << depth;
            }
    }
}

TEST(QuickDrawPNG, WritesFilesAndReportsBadTargets)
{
    testing_support::TempDir dir;
    World w(32, 4, 4);
    EXPECT_EQ(qd::WritePortPNG(w.get(), dir / "port.png"), noErr);
    EXPECT_NE(qd::WritePortPNG(w.get(), dir / "missing/port.png"), noErr);
    std::vector<UInt8> bytes;
    EXPECT_NE(qd::EncodePNG(static_cast<PixMapHandle>(nullptr), bytes), noErr);
}
