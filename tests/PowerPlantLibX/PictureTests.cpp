// Pictures and offscreen images: recording, inspection, JPEG bytes and colour-key masks.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "PowerPlantLibX/Utilities/CJPEGImage.h"
#include "PowerPlantLibX/Utilities/CMaskPicture.h"
#include "PowerPlantLibX/Utilities/CPictBuilder.h"
#include "PowerPlantLibX/Utilities/CPictInfo.h"
#include "PowerPlantLibX/Utilities/UPictUtils.h"
#include "platform/core/Endian.h"
#include "platform/core/MacMemory.h"
#include "platform/framework/LException.h"
#include "platform/framework/LHandleStream.h"
#include "platform/qd/JpegCodec.h"
#include "tests/platform/qd/QDTestSupport.h"

using namespace qdtest;

namespace {

// A 32-bit image with a red square on white.
std::unique_ptr<LGWorld> RedSquare(SInt16 w, SInt16 h)
{
    auto image = std::make_unique<LGWorld>(Rect{0, 0, h, w}, 32);
    image->BeginDrawing();
    RGBColor red = C(0xFF0000);
    RGBForeColor(&red);
    // The right and bottom edges are exclusive: a 20 by 20 image is red from 2 to 9 both ways. The
    // tests choose their probes by this, such as (4, 4) for red and (15, 15) for white.
    Rect sq{2, 2, static_cast<SInt16>(h / 2), static_cast<SInt16>(w / 2)};
    PaintRect(&sq);
    image->EndDrawing();
    return image;
}

// Reads from the image's own bitmap, whatever the current port is, and gives 0xRRGGBB.
UInt32 PixelOf(LGWorld& image, SInt32 x, SInt32 y) { return qd::GetPixelRGB(GetPortBitMapForCopyBits(image.GetMacGWorld()), x, y); }

bool MaskBit(LGWorld& mask, SInt32 x, SInt32 y)
{
    PixMapHandle pm = mask.GetPixMap();
    const auto* row = reinterpret_cast<const UInt8*>(GetPixBaseAddr(pm)) + y * GetPixMapRowBytes(pm);
    // One bit per pixel, leftmost in the high bit: x = 10 is byte 1, mask 0x80 >> 2 = 0x20. Rows
    // may be padded, so the step down is the row bytes and not the width.
    return (row[x >> 3] & (0x80 >> (x & 7))) != 0;
}

// Owns the picture and kills it at the end of the scope. Copying is forbidden because two owners
// would kill the same handle twice.
struct KilledPict {
    PicHandle p;
    explicit KilledPict(PicHandle pict) : p(pict) {}
    ~KilledPict() { KillPicture(p); }
    KilledPict(const KilledPict&) = delete;
    KilledPict& operator=(const KilledPict&) = delete;
};

// The bytes of a small JPEG file: SOI, a JFIF segment, one frame header, EOI.
std::vector<UInt8> JpegBytes(UInt16 jfifVersion, UInt8 units, UInt16 xd, UInt16 yd, UInt8 components,
                             bool thumbnailFirst = false)
{
    // The segment length 0x0010 counts itself and everything up to the two zero bytes for the
    // thumbnail size: 2 + 5 + 2 + 1 + 4 + 2 = 16. Numbers are big-endian, as JPEG requires.
    std::vector<UInt8> b = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0};
    b.push_back(jfifVersion >> 8);
    b.push_back(jfifVersion & 0xFF);
    b.push_back(units);
    b.push_back(xd >> 8);
    b.push_back(xd & 0xFF);
    b.push_back(yd >> 8);
    b.push_back(yd & 0xFF);
    b.push_back(0);
    b.push_back(0);
    if (thumbnailFirst) {
        // A segment whose 11 bytes of content look like a frame header for an image 32 wide and 16
        // high. It comes before the real header, so a reader that stops at the first match reports
        // the wrong size.
        const UInt8 thumb[] = {0xFF, 0xE1, 0x00, 0x0D, 0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x00, 0x10, 0x00, 0x20, 0x03, 0x00};
        b.insert(b.end(), std::begin(thumb), std::end(thumb));
    }
    // Height comes before width in a frame header: 0x012C is 300 and 0x0190 is 400.
    const UInt8 frame[] = {0xFF, 0xC0, 0x00, 0x11, 0x08, 0x01, 0x2C, 0x01, 0x90, components};
    b.insert(b.end(), std::begin(frame), std::end(frame));
    b.insert(b.end(), {0x01, 0x11, 0x00, 0xFF, 0xD9});
    return b;
}

void LoadBytes(CJPEGImage& image, const std::vector<UInt8>& bytes)
{
    LHandleStream stream;
    stream.WriteBlock(bytes.data(), static_cast<SInt32>(bytes.size()));
    // Writing leaves the marker at the end of the stream, so it must go back to the start or the
    // image would find nothing to read.
    stream.SetMarker(0, streamFrom_Start);
    image.LoadFromStream(stream);
}

}  // namespace

TEST(PictureRecording, ValidPicturesHaveAFrame)
{
    EXPECT_FALSE(CPictInfo::IsValidPicture(nullptr));
    World port(32, 50, 50);
    CPictBuilder builder;
    builder.StartRecording(Rect{0, 0, 0, 0});
    KilledPict empty(builder.StopRecording());
    EXPECT_FALSE(CPictInfo::IsValidPicture(empty.p));
    builder.StartRecording(Rect{0, 0, 30, 40});
    Rect r{5, 5, 20, 20};
    PaintRect(&r);
    KilledPict drawn(builder.StopRecording());
    EXPECT_TRUE(CPictInfo::IsValidPicture(drawn.p));
    // With no recording under way the builder returns null, not the last picture again, which
    // drawn already owns.
    EXPECT_EQ(builder.StopRecording(), nullptr);
}

TEST(PictureRecording, ImageToPictureAndBackKeepsThePixelsAndResolution)
{
    EXPECT_EQ(GWorldToPict(nullptr), nullptr);
    auto image = RedSquare(40, 30);
    // Resolutions are 16.16 fixed point, so 300 << 16 is 300 dots per inch.
    KilledPict pict(GWorldToPict(image.get(), 300 << 16, 300 << 16, true));
    ASSERT_NE(pict.p, nullptr);
    CPictInfo info(pict.p, 0);
    EXPECT_EQ(info.sourceRect, (Rect{0, 0, 30, 40}));
    EXPECT_EQ(info.hRes, 300 << 16);
    EXPECT_EQ(info.depth, 32);
    std::unique_ptr<LGWorld> back(PictToGWorld(pict.p));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetPixelDepth(), 32);
    // Steps of 3 are enough to sample both the red square (x 2 to 19, y 2 to 14) and the white
    // around it.
    for (SInt32 y = 0; y < 30; y += 3)
        for (SInt32 x = 0; x < 40; x += 3) EXPECT_EQ(PixelOf(*back, x, y), PixelOf(*image, x, y)) << x << "," << y;
}

TEST(PictureRecording, AMonochromePictureDrawnSmallerGetsGreyLevels)
{
    LGWorld mono(Rect{0, 0, 300, 400}, 1);
    mono.BeginDrawing();
    // Black lines on the even columns. At half size a pixel covers one black and one white column,
    // which averages to grey and needs more than 1 bit; at full size nothing is blended and the
    // depth stays 1.
    for (SInt16 x = 0; x < 400; x += 2) {
        MoveTo(x, 0);
        LineTo(x, 299);
    }
    mono.EndDrawing();
    KilledPict pict(GWorldToPict(&mono));
    const Rect half{0, 0, 150, 200}, full{0, 0, 300, 400};
    std::unique_ptr<LGWorld> small(PictToGWorld(pict.p, &half, &half));
    EXPECT_EQ(small->GetPixelDepth(), 32);
    const UInt32 grey = PixelOf(*small, 50, 50);
    EXPECT_NE(grey, 0xFFFFFFu);
    EXPECT_NE(grey, 0u);
    std::unique_ptr<LGWorld> same(PictToGWorld(pict.p, &full, &full));
    EXPECT_EQ(same->GetPixelDepth(), 1);
}

TEST(PictureRecording, APictureHoldingAJpegReportsItsCodec)
{
    auto image = RedSquare(16, 16);
    CJPEGImage jpeg;
    jpeg.ConvertFromPixMap(image->GetPixMap(), Rect{0, 0, 16, 16});
    KilledPict pict(jpeg.ConvertToPicture());
    CPictInfo info(pict.p, 0);
    EXPECT_EQ(info.codec, static_cast<OSType>('jpeg'));
    EXPECT_GE(info.depth, 32);
    std::unique_ptr<LGWorld> back(PictToGWorld(pict.p));
    const UInt32 p = PixelOf(*back, 4, 4);
    // JPEG is lossy, so the red pixel is tested against bounds and not for equality.
    EXPECT_GT(p >> 16, 0xE0u);
    EXPECT_LT((p >> 8) & 0xFF, 0x30u);
}

TEST(JPEGImage, TheDescriptionComesFromTheMarkers)
{
    struct Case {
        UInt8 units;
        UInt16 xd, yd;
        double hRes, vRes;
    };
    // Unit 1 is dots per inch. Unit 2 is dots per centimetre: 118 * 2.54 = 299.72 and 59 * 2.54 =
    // 149.86. Unit 0 gives only an aspect ratio, so the resolution falls back to 72.
    const Case cases[] = {
        {1, 300, 300, 300.0, 300.0}, {2, 118, 118, 299.72, 299.72}, {2, 118, 59, 299.72, 149.86}, {0, 1, 1, 72.0, 72.0},
    };
    for (const Case& c : cases) {
        CJPEGImage image;
        LoadBytes(image, JpegBytes(0x0101, c.units, c.xd, c.yd, 3));
        const ImageDescription& d = **image.GetDescription();
        EXPECT_NEAR(d.hRes / 65536.0, c.hRes, 0.01) << int(c.units);
        EXPECT_NEAR(d.vRes / 65536.0, c.vRes, 0.01) << int(c.units);
        EXPECT_EQ(d.cType, static_cast<OSType>('jpeg'));
        EXPECT_EQ(d.width, 400);
        EXPECT_EQ(d.height, 300);
        EXPECT_EQ(d.depth, 32);
        EXPECT_EQ(d.spatialQuality, 512u);
        EXPECT_EQ(d.clutID, -1);
        // The name is a Pascal string: a length byte of 12 and 12 characters, hence 13 bytes to
        // compare.
        EXPECT_EQ(std::memcmp(d.name, "\x0cPhoto - JPEG", 13), 0);
    }
    CJPEGImage grey;
    LoadBytes(grey, JpegBytes(0x0102, 1, 72, 72, 1, true));
    // QuickTime writes greyscale depths as 32 plus the bits, so one component of 8 bits gives 40.
    EXPECT_EQ((**grey.GetDescription()).depth, 40);
    Rect bounds;
    grey.GetBounds(bounds);
    EXPECT_EQ(bounds, (Rect{0, 0, 300, 400}));  // the last frame header, not the thumbnail's

    CJPEGImage old;
    try {
        LoadBytes(old, JpegBytes(0x0099, 1, 72, 72, 3));
        FAIL() << "an old JFIF version was accepted";
    } catch (const LException& e) {
        EXPECT_EQ(e.GetErrorCode(), paramErr);
    }
    // A load that throws must leave the image empty, not half filled.
    EXPECT_TRUE(old.isEmpty());
}

TEST(JPEGImage, BytesGoBackUnchangedAndCompressedImagesDraw)
{
    auto image = RedSquare(64, 48);
    {
        // The resolution is set on the pixel map because the compressor takes it from there; it
        // comes out below as the JPEG's density in dots per inch.
        PixMapHandle pm = image->GetPixMap();
        (**pm).hRes = (**pm).vRes = 300 << 16;
    }
    CJPEGImage jpeg(true);
    jpeg.ConvertFromPixMap(image->GetPixMap(), Rect{0, 0, 48, 64});
    const Size n = GetHandleSize(jpeg.GetData());
    EXPECT_EQ((**jpeg.GetDescription()).dataSize, n);
    qd::JpegInfo info;
    ASSERT_TRUE(qd::ReadJpegInfo(reinterpret_cast<const UInt8*>(*jpeg.GetData()), static_cast<size_t>(n), info));
    EXPECT_EQ(info.densityUnit, 1);
    EXPECT_EQ(info.xDensity, 300);

    std::vector<UInt8> bytes(reinterpret_cast<UInt8*>(*jpeg.GetData()), reinterpret_cast<UInt8*>(*jpeg.GetData()) + n);
    CJPEGImage again;
    LoadBytes(again, bytes);
    EXPECT_EQ((**again.GetDescription()).hRes, 300 << 16);
    LHandleStream out;
    again.SaveToStream(out);
    // The sizes must match before memcmp runs, or it could read past the end of the shorter block.
    // Equal bytes show that saving does not compress again.
    ASSERT_EQ(GetHandleSize(out.GetDataHandle()), n);
    EXPECT_EQ(std::memcmp(*out.GetDataHandle(), bytes.data(), bytes.size()), 0);

    World port(32, 64, 48);
    EXPECT_EQ(again.Draw(port.pm(), Rect{0, 0, 48, 64}), noErr);
    EXPECT_GT(port.rgb(5, 5) >> 16, 0xE0u);
    // (60, 40) lies outside the red square. Blue is the telling component, since it is high in
    // white and near zero in red.
    EXPECT_GT(port.rgb(60, 40) & 0xFF, 0xE0u);
}

TEST(ColourKeyMask, EachDepthComparesPixelsWithTheKey)
{
    const RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
    // 32 bits, white key: set exactly where a component is below 0xFF.
    auto image = RedSquare(20, 10);
    {
        image->BeginDrawing();
        RGBColor nearWhite = C(0xFFFFFE);
        // One step of blue away from the key, in the white area. The mask must still set this
        // pixel, so the comparison has to be exact, without tolerance.
        SetCPixel(15, 8, &nearWhite);
        image->EndDrawing();
    }
    std::unique_ptr<LGWorld> mask(CMaskPicture::MakeMaskFromColor(*image, white, true, true));
    Rect mb;
    mask->GetBounds(mb);
    EXPECT_EQ(mb, (Rect{0, 0, 10, 20}));
    for (SInt32 y = 0; y < 10; ++y)
        for (SInt32 x = 0; x < 20; ++x) EXPECT_EQ(MaskBit(*mask, x, y), PixelOf(*image, x, y) != 0xFFFFFF) << x << "," << y;

    // 16 bits: (0xFFFF, 0, 0x8000) is the pixel value 0x7C10.
    LGWorld deep16(Rect{0, 0, 2, 2}, 16);
    {
        auto* p = reinterpret_cast<UInt8*>(GetPixBaseAddr(deep16.GetPixMap()));
        // Five bits per component: 0xFFFF >> 11 is 31, placed at bit 10 as 0x7C00, and 0x8000 >>
        // 11 is 16, or 0x10. Just the first pixel gets the key, so its neighbour must come out
        // set.
        endian::WriteBE16(p, 0x7C10);
    }
    std::unique_ptr<LGWorld> m16(CMaskPicture::MakeMaskFromColor(deep16, RGBColor{0xFFFF, 0, 0x8000}, false, false));
    EXPECT_FALSE(MaskBit(*m16, 0, 0));
    EXPECT_TRUE(MaskBit(*m16, 1, 0));

    // 8 bits with a table that lacks the key: all white without the check, all black with it.
    LGWorld indexed(Rect{0, 0, 4, 4}, 8);
    const RGBColor odd{0x1234, 0x5678, 0x9ABC};
    std::unique_ptr<LGWorld> unchecked(CMaskPicture::MakeMaskFromColor(indexed, odd, false, false));
    std::unique_ptr<LGWorld> checked(CMaskPicture::MakeMaskFromColor(indexed, odd, true, false));
    for (SInt32 y = 0; y < 4; ++y)
        for (SInt32 x = 0; x < 4; ++x) {
            EXPECT_FALSE(MaskBit(*unchecked, x, y));
            EXPECT_TRUE(MaskBit(*checked, x, y));
        }

    // 1 bit: the mask is the image, whatever the key.
    LGWorld mono(Rect{0, 0, 8, 8}, 1);
    mono.BeginDrawing();
    // Black covers columns 0 to 3, so x = 1 is set in the mask and x = 6 is clear.
    Rect half{0, 0, 8, 4};
    PaintRect(&half);
    mono.EndDrawing();
    std::unique_ptr<LGWorld> m1(CMaskPicture::MakeMaskFromColor(mono, odd, false, false));
    EXPECT_TRUE(MaskBit(*m1, 1, 3));
    EXPECT_FALSE(MaskBit(*m1, 6, 3));
}

TEST(ColourKeyMask, KeyColoursAreTriedWithoutChangingTheImage)
{
    auto image = RedSquare(8, 8);
    const UInt32 before = PixelOf(*image, 0, 0);
    // A 32-bit image keeps 8 bits per component, so a key survives only if its two bytes are
    // equal. 0x1212 comes back the same; 0x1234 cannot, and is refused.
    EXPECT_TRUE(CanColorApply(*image, RGBColor{0x1212, 0x3434, 0x5656}));
    EXPECT_FALSE(CanColorApply(*image, RGBColor{0x1234, 0x3434, 0x5656}));
    EXPECT_EQ(PixelOf(*image, 0, 0), before);
}

TEST(ColourKeyMask, TransparentDrawingLeavesTheKeyColourOut)
{
    auto image = RedSquare(20, 20);  // red square on white
    const RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
    for (SInt16 depth : {32, 8}) {
        World port(depth, 20, 20);
        RGBColor blue = C(0x0000FF);
        RGBForeColor(&blue);
        Rect all{0, 0, 20, 20};
        PaintRect(&all);
        // The port's foreground is still blue here. CopyBits tints what it copies with the port's
        // colours, so pure red at (4, 4) also shows that the image is drawn untinted, while blue
        // at (15, 15) shows that the white was left out.
        TransparentImage(all, *image, white);
        EXPECT_EQ(port.rgb(4, 4), 0xFF0000u) << depth;
        EXPECT_EQ(port.rgb(15, 15), 0x0000FFu) << depth;
    }
}
