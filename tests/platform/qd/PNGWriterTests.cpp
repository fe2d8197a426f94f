// PNG output of pixel maps, read back with libpng, and the PNG reader and writer themselves.

#include <png.h>

#include "platform/qd/PNGCodec.h"
#include "platform/qd/PNGWriter.h"
#include "tests/platform/qd/QDTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace qdtest;

namespace {
// Decodes PNG bytes to 8-bit RGB.
bool DecodeRGB(const std::vector<UInt8>& png, UInt32& w, UInt32& h, std::vector<UInt8>& rgb)
{
    // The simplified libpng calls work in two steps: begin reads the header and fills in the size,
    // then finish converts to whatever format was set in between. The buffer can be sized only
    // after the format is set, because PNG_IMAGE_SIZE counts its channels; 5 x 3 pixels of RGB
    // need 45 bytes.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return false;
    image.format = PNG_FORMAT_RGB;
    rgb.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means packed rows with the top one first. The width and height are set
    // even when this read fails, so a caller must check the result before using them.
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
        // With the edges given as left, top, right, bottom, this covers two pixels, (1,1) and
        // (2,1). The width of 5 means that a 1-bit row ends partway through a byte.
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
                // The expected colour is read back from the map rather than taken from red, since
                // a 1-bit map cannot hold red and shows the nearest colour it has.
                UInt32 want = w.rgb(x, y);
                // Decoded rows have no padding, so pixel (2,1) starts at (1 * 5 + 2) * 3 = 21.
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
    // The directory is never created here, so opening the target must fail. Just the failure is
    // checked, not which error it is.
    EXPECT_NE(qd::WritePortPNG(w.get(), dir / "missing/port.png"), noErr);
    std::vector<UInt8> bytes;
    // The cast picks the overload that takes a pixel map handle, which a bare nullptr would not do
    // clearly.
    EXPECT_NE(qd::EncodePNG(static_cast<PixMapHandle>(nullptr), bytes), noErr);
}

// The one reader and writer over bytes in memory.
namespace {
std::vector<UInt8> WriteWithLibpng(UInt32 w, UInt32 h, png_uint_32 format, const std::vector<UInt8>& pixels)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = w;
    image.height = h;
    image.format = format;
    png_alloc_size_t size = 0;
    // With a null buffer libpng writes nothing and stores the number of bytes needed in size. The
    // second call writes the image and sets size to the bytes used, to which the vector is then
    // trimmed.
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::vector<UInt8> out(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr));
    out.resize(size);
    return out;
}
}  // namespace

TEST(PNGCodec, EachLayoutWritesTheSameColoursAndReadsThemBack)
{
    const UInt8 rgb[] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160, 170, 180};  // 3 x 2
    struct Case {
        qd::PNGLayout layout;
        // red is the byte offset of the red sample within a pixel, with green and blue following
        // it.
        std::size_t channels, red;
    };
    for (const Case c : {Case{qd::PNGLayout::RGB, 3, 0}, Case{qd::PNGLayout::RGBA, 4, 0}, Case{qd::PNGLayout::ARGB, 4, 1}}) {
        // Rows padded to 16 bytes, the padding left alone by the reader.
        const std::size_t rowBytes = 16;
        // The 0xEE filler marks the padding: an RGB row uses 9 of its 16 bytes and a four-channel
        // row uses 12.
        std::vector<UInt8> pixels(rowBytes * 2, 0xEE);
        for (std::size_t p = 0; p < 6; ++p) {
            // Pixel 4 is row 1, column 1. In ARGB it starts at 16 + 4 = 20, with alpha at 20 and
            // red at 21.
            UInt8* px = pixels.data() + (p / 3) * rowBytes + (p % 3) * c.channels;
            // Alpha sits before red in ARGB and after blue in RGBA. It is opaque, so decoding to
            // plain RGB gives the colours back unchanged.
            if (c.channels == 4) px[c.red == 1 ? 0 : 3] = 0xFF;
            std::copy(rgb + p * 3, rgb + p * 3 + 3, px + c.red);
        }
        std::vector<UInt8> bytes;
        ASSERT_EQ(qd::EncodePNG(pixels.data(), 3, 2, rowBytes, c.layout, bytes), noErr);
        UInt32 w = 0, h = 0;
        std::vector<UInt8> back;
        ASSERT_TRUE(DecodeRGB(bytes, w, h, back));
        EXPECT_EQ(w, 3u);
        EXPECT_EQ(h, 2u);
        EXPECT_EQ(back, std::vector<UInt8>(rgb, rgb + 18));

        // The buffer starts with the same filler as the source, so comparing whole buffers also
        // shows that the reader left the padding untouched.
        std::vector<UInt8> read(rowBytes * 2, 0xEE);
        ASSERT_TRUE(qd::DecodePNG(bytes.data(), bytes.size(), c.layout, read.data(), rowBytes));
        EXPECT_EQ(read, pixels);
    }
}

TEST(PNGCodec, GreyAndTransparentImagesReadAsColourAndAlpha)
{
    const std::vector<UInt8> grey = WriteWithLibpng(2, 1, PNG_FORMAT_GRAY, {0, 200});
    qd::PNGInfo info;
    ASSERT_TRUE(qd::ReadPNGInfo(grey.data(), grey.size(), info));
    EXPECT_FALSE(info.hasColor);
    EXPECT_FALSE(info.hasAlpha);
    qd::PNGImage image;
    ASSERT_TRUE(qd::DecodePNG(grey.data(), grey.size(), qd::PNGLayout::ARGB, image));
    // The grey sample is repeated in red, green and blue, and an image without alpha reads as
    // opaque, 255.
    EXPECT_EQ(image.pixels, (std::vector<UInt8>{255, 0, 0, 0, 255, 200, 200, 200}));

    const std::vector<UInt8> rgba = WriteWithLibpng(1, 1, PNG_FORMAT_RGBA, {1, 2, 3, 128});
    ASSERT_TRUE(qd::ReadPNGInfo(rgba.data(), rgba.size(), info));
    EXPECT_TRUE(info.hasAlpha);
    ASSERT_TRUE(qd::DecodePNG(rgba.data(), rgba.size(), qd::PNGLayout::RGBA, image));
    // The colours come back as stored, not multiplied by the half-transparent alpha.
    EXPECT_EQ(image.pixels, (std::vector<UInt8>{1, 2, 3, 128}));
}

TEST(PNGCodec, DamagedOrHugeImagesAreRefusedWithAReason)
{
    std::vector<UInt8> good = WriteWithLibpng(2, 2, PNG_FORMAT_RGB, std::vector<UInt8>(12, 7));
    qd::PNGImage image;
    std::string why;
    // The cuts leave nothing, the 8-byte signature alone, part of the header chunk, which ends at
    // byte 33, and a file without its 12-byte end chunk and the last byte of the chunk before it.
    for (std::size_t keep : {std::size_t{0}, std::size_t{8}, std::size_t{30}, good.size() - 13}) {
        std::vector<UInt8> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(keep));
        why.clear();
        EXPECT_FALSE(qd::DecodePNG(cut.data(), cut.size(), qd::PNGLayout::RGB, image, &why)) << keep;
        EXPECT_FALSE(why.empty()) << keep;
    }
    // A header claiming 20000 x 20000 pixels: read as a size, refused as an image.
    std::vector<UInt8> huge;
    ASSERT_EQ(qd::EncodePNG(20000, 1, [](UInt32, UInt8* row) { std::fill(row, row + 60000, 0); }, huge), noErr);
    qd::PNGInfo info;
    ASSERT_TRUE(qd::ReadPNGInfo(huge.data(), huge.size(), info));
    EXPECT_EQ(info.width, 20000u);
    EXPECT_FALSE(qd::DecodePNG(huge.data(), huge.size(), qd::PNGLayout::RGB, image, &why));
    EXPECT_EQ(why, "image too large");
    testing_support::TempDir dir;
    EXPECT_FALSE(qd::ReadPNGFile(dir / "none.png", qd::PNGLayout::RGB, image, &why));
}
