// The image of a picture object: shared image data and its stream form, the importer that draws
// it turned and cut, and the rotator with its pixel access.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "PowerPlantLibX/Utilities/UFileUtils.h"
#include "PowerPlantLibX/Utilities/UPictUtils.h"
#include "card/CGraphicsImporterEx.h"
#include "card/CImageRotator.h"
#include "card/CPixMap.h"
#include "card/CSharedGraphicsData.h"
#include "platform/core/Endian.h"
#include "platform/core/MacMemory.h"
#include "platform/files/FileSystem.h"
#include "platform/framework/LException.h"
#include "platform/framework/LHandleStream.h"
#include "platform/qd/JpegCodec.h"
#include "tests/platform/qd/QDTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace qdtest;
using testing_support::FixturePath;
using testing_support::ReadAll;
using testing_support::TempDir;
using testing_support::WriteAll;

namespace {

// Expects noErr, so the file must already exist when this is called; callers write it first. A
// failure is recorded but does not stop the test, and the spec is returned as it stands.
FSSpec SpecOf(const std::string& path)
{
    FSSpec spec{};
    EXPECT_EQ(files::FSSpecFromPath(path, &spec), noErr) << path;
    return spec;
}

// Takes the bytes of the whole handle wherever the marker stands, so it can be called straight
// after writing. The result is a copy that does not depend on the stream's handle.
std::string StreamBytes(LHandleStream& s)
{
    Handle h = s.GetDataHandle();
    return std::string(*h, static_cast<size_t>(GetHandleSize(h)));
}

// Reading and writing share one marker, and writing leaves it behind the last byte. Without this
// step a following load would start at the end of the data.
void Rewind(LHandleStream& s) { s.SetMarker(0, streamFrom_Start); }

// A JPEG file of a photo-like image: left half red, right half blue.
std::string JpegFile(const TempDir& dir, const char* name, SInt16 w = 64, SInt16 h = 48)
{
    World img(32, w, h);
    RGBColor red = C(0xFF0000), blue = C(0x0000FF);
    // R takes left, top, right, bottom. With w = 64 the halves are columns 0 to 31 and 32 to 63,
    // so they meet without a gap.
    Rect left = R(0, 0, static_cast<SInt16>(w / 2), h), right = R(static_cast<SInt16>(w / 2), 0, w, h);
    RGBForeColor(&red);
    PaintRect(&left);
    RGBForeColor(&blue);
    PaintRect(&right);
    std::vector<UInt8> bytes;
    EXPECT_EQ(qd::EncodeJpeg(img.bits(), R(0, 0, w, h), 90, 72, bytes), noErr);
    WriteAll(dir / name, std::string(bytes.begin(), bytes.end()));
    return dir / name;
}

}  // namespace

TEST(SharedGraphicsData, AFileGoesIntoTheStreamAsItsBytesWithItsType)
{
    TempDir dir;
    const std::string path = JpegFile(dir, "photo.jpg");
    const std::string file = ReadAll(path);
    CSharedGraphicsData data;
    data.LoadFromFile(SpecOf(path));
    EXPECT_FALSE(data.IsEmpty());
    EXPECT_EQ(data.GetImageType(), static_cast<OSType>('JPEG'));
    Rect bounds;
    data.GetNaturalBounds(bounds);
    EXPECT_EQ(bounds, R(0, 0, 64, 48));

    LHandleStream out;
    data.SaveToStream(out);
    const std::string block = StreamBytes(out);
    // The 12 extra bytes are a 4-byte length in front and, behind the file, the 4-byte tag GIID
    // and the 4-byte type.
    ASSERT_EQ(block.size(), file.size() + 12);
    // The length counts everything after itself. A file of 1000 bytes would give a length of 1008
    // in a block of 1012: the file at offset 4, GIID at 1004 and the type at 1008.
    EXPECT_EQ(endian::ReadBE32(reinterpret_cast<const UInt8*>(block.data())), file.size() + 8);
    EXPECT_EQ(block.substr(4, file.size()), file);
    EXPECT_EQ(block.substr(4 + file.size(), 4), "GIID");
    EXPECT_EQ(block.substr(8 + file.size()), "JPEG");

    // The file may change or go after it was added: the card keeps what was shown.
    WriteAll(path, "gone");
    Rewind(out);
    CSharedGraphicsData back;
    back.LoadFromStream(out);
    EXPECT_EQ(back.GetImageType(), static_cast<OSType>('JPEG'));
    // The file on disk now holds other bytes, so equality here shows that the image comes from the
    // stream alone and is not read again by path.
    EXPECT_EQ(std::string(*back.GetImageBytes(), static_cast<size_t>(GetHandleSize(back.GetImageBytes()))), file);

    PicHandle first = back.GetPicture();
    ASSERT_NE(first, nullptr);
    // The second call returns the same handle, so the picture is kept by the shared data and not
    // made anew for each caller. The test does not kill it, unlike the one it gets from
    // GWorldToPict in the next test.
    EXPECT_EQ(back.GetPicture(), first);
}

TEST(SharedGraphicsData, AnOlderBarePictureIsReadWithAHeaderAndSavedInTheNewForm)
{
    World port(32, 8, 8);
    LGWorld image(R(0, 0, 10, 6), 32);
    PicHandle pict = GWorldToPict(&image);
    const SInt32 size = static_cast<SInt32>(GetHandleSize(reinterpret_cast<Handle>(pict)));
    LHandleStream old;
    // The older form is a length and the bare picture, with no GIID tag and no type behind it. The
    // loader has to recognise it by that.
    old << size;
    old.WriteBlock(*pict, size);
    Rewind(old);
    CSharedGraphicsData data;
    data.LoadFromStream(old);
    EXPECT_EQ(data.GetImageType(), static_cast<OSType>('PICT'));
    // A PICT file starts with a 512-byte header that a picture in memory lacks. Loading puts those
    // bytes in front, so the data has the layout of a file; the picture itself follows unchanged
    // at offset 512.
    ASSERT_EQ(GetHandleSize(data.GetImageBytes()), 512 + size);
    EXPECT_EQ(std::memcmp(*data.GetImageBytes() + 512, *pict, static_cast<size_t>(size)), 0);
    Rect bounds;
    data.GetNaturalBounds(bounds);
    EXPECT_EQ(bounds, R(0, 0, 10, 6));
    LHandleStream again;
    data.SaveToStream(again);
    const std::string block = StreamBytes(again);
    // The added header is saved too: 4 bytes of length, 512 of header, the picture, then 8 for the
    // tag and type. Saving therefore turns an old record into the new form.
    EXPECT_EQ(block.size(), static_cast<size_t>(4 + 512 + size + 8));
    EXPECT_EQ(block.substr(block.size() - 8), "GIIDPICT");
    KillPicture(pict);

    // operator<< writes a length-prefixed picture, -1 for none.
    Handle thousand = NewHandleClear(1000);
    // These are 1000 zero bytes, not a real picture. The expected 4 + 1000 bytes show that the
    // length written is the size of the handle and not a value read from the picture's own fields.
    CSharedPicture shared(reinterpret_cast<PicHandle>(thousand));
    LHandleStream s1;
    s1 << shared;
    EXPECT_EQ(GetHandleSize(s1.GetDataHandle()), 1004);
    CSharedPicture none(nullptr);
    LHandleStream s2;
    s2 << none;
    // -1 as a 32-bit number is four FF bytes, and nothing follows it.
    EXPECT_EQ(StreamBytes(s2), std::string(4, '\xFF'));
}

TEST(SharedGraphicsData, BlocksOfNoPictureOrOfAWrongLengthAreNotTakenForData)
{
    {
        LHandleStream s;
        // The second number stands for whatever comes next in the stream. A length of -1 means no
        // picture, so loading must consume 4 bytes only and leave the marker in front of it.
        s << SInt32(-1) << SInt32(0x12345678);
        Rewind(s);
        CSharedGraphicsData data;
        data.LoadFromStream(s);
        EXPECT_TRUE(data.IsEmpty());
        EXPECT_EQ(s.GetMarker(), 4);
        LHandleStream out;
        data.SaveToStream(out);
        // An empty object writes the same -1 that it was read from, so having no picture survives
        // a save and a load.
        EXPECT_EQ(StreamBytes(out), std::string(4, '\xFF'));
    }
    // Only 4 bytes follow the length here. -2 is negative but not the mark for no picture, 9 is
    // more than the stream holds, and 0x7FFFFFF0 is so close to the largest SInt32 that adding 512
    // to it would overflow.
    for (SInt32 n : {-2, 9, 0x7FFFFFF0}) {
        LHandleStream s;
        s << n << SInt32(0);
        Rewind(s);
        CSharedGraphicsData data;
        EXPECT_THROW(data.LoadFromStream(s), LException) << n;
        // A failed load must leave the object empty, not half filled.
        EXPECT_TRUE(data.IsEmpty());
    }
}

TEST(SharedGraphicsData, FilesThatAreNoPictureOrDamagedAreRefused)
{
    TempDir dir;
    const std::string jpeg = ReadAll(JpegFile(dir, "photo.jpg"));
    // The extension promises a JPEG but the content is text, so the name alone must not be enough
    // to accept a file.
    WriteAll(dir / "notes.jpg", "just some words, not a picture");
    // The first half still begins like a proper JPEG; only decoding or checking it further shows
    // that data is missing.
    WriteAll(dir / "cut.jpg", jpeg.substr(0, jpeg.size() / 2));
    WriteAll(dir / "empty.png", "");
    for (const char* name : {"notes.jpg", "cut.jpg", "empty.png"}) {
        CSharedGraphicsData data;
        EXPECT_THROW(data.LoadFromFile(SpecOf(dir / name)), LException) << name;
        EXPECT_TRUE(data.IsEmpty()) << name;
    }
}

TEST(GraphicsImporterEx, DrawsTheChosenPartTurnedAboutTheDestinationsCentre)
{
    const std::string png = ReadAll(FixturePath("qd/quadrants.png"));  // 8 x 6, red top left
    Handle h = NewHandle(static_cast<Size>(png.size()));
    std::memcpy(*h, png.data(), png.size());
    CSharedGraphicsData data;
    data.LoadFromHandle(h, 'PNGf');
    EXPECT_EQ(data.GetImageType(), static_cast<OSType>('PNGf'));
    EXPECT_TRUE(data.IsTransparentPNG());

    World whole(32, 16, 12);
    // An empty clip rectangle stands for the whole image. The 8 x 6 image is doubled, so pixel (2,
    // 2) shows image pixel (1, 1) and (13, 9) shows (6, 4).
    data.Draw(R(0, 0, 16, 12), 0, Rect{}, false);
    EXPECT_EQ(whole.rgb(2, 2), 0xFF0000u);
    EXPECT_EQ(whole.rgb(13, 9), 0u);

    // A positive angle turns clockwise on the screen: the red top left comes to the top right.
    World turned(32, 16, 16);
    // The destination is 12 x 8 with its centre at (8, 8). Turned by 90 degrees it covers 8 x 12,
    // columns 4 to 11 and rows 2 to 13, which is why the probes at (11, 3) and (5, 13) lie outside
    // the rectangle passed in.
    data.Draw(R(2, 4, 14, 12), 90, Rect{}, false);
    EXPECT_EQ(turned.rgb(11, 3), 0xFF0000u);
    EXPECT_EQ(turned.rgb(5, 13), 0u);

    // The clip rectangle (the right half) fills the destination.
    World part(32, 8, 12);
    // The clip is in image coordinates. Its 4 x 6 pixels are doubled to 8 x 12, so (2, 2) shows
    // image pixel (5, 1), in the green top right quarter.
    data.Draw(R(0, 0, 8, 12), 0, R(4, 0, 8, 6), false);
    EXPECT_EQ(part.rgb(2, 2), 0x00C800u);
    EXPECT_EQ(part.rgb(2, 9), 0u);

    // Transparent: what lies behind the image's transparent pixels stays.
    World behind(32, 8, 6);
    RGBColor grey = C(0x808080);
    RGBForeColor(&grey);
    Rect all = R(0, 0, 8, 6);
    PaintRect(&all);
    data.Draw(R(0, 0, 8, 6), 0, Rect{}, true);
    // Image pixel (7, 0) is transparent, so the grey painted beforehand has to show through, while
    // the opaque red at (1, 1) covers it.
    EXPECT_EQ(behind.rgb(7, 0), 0x808080u);
    EXPECT_EQ(behind.rgb(1, 1), 0xFF0000u);
}

TEST(PixMapAccess, EveryDepthReadsAndWritesItsOwnBitsOnly)
{
    for (SInt16 depth : {1, 2, 4, 8, 16, 32}) {
        // Nine pixels are one more than a byte holds at depth 1, so a row does not end on a byte
        // boundary there.
        LGWorld image(R(0, 0, 9, 3), depth);
        CPixMap pixels(image.GetPixMap());
        // The largest value a pixel can hold: 1 at depth 1, 15 at depth 4, 65535 at depth 16.
        // Depth 32 is a case of its own because shifting a 32-bit 1 by 32 is undefined; it uses
        // the largest SInt32.
        const SInt32 top = depth == 32 ? 0x7FFFFFFF : (1 << depth) - 1;
        pixels.setPixel(3, 1, top);
        // A zero between two full pixels shows any bit that spills over from either side.
        pixels.setPixel(4, 1, 0);
        pixels.setPixel(5, 1, 0x7FFFFFFF);  // too wide for the depth: only its own bits change
        EXPECT_EQ(pixels.getPixel(3, 1), top) << depth;
        EXPECT_EQ(pixels.getPixel(4, 1), 0) << depth;
        EXPECT_EQ(pixels.getPixel(5, 1), top) << depth;
        if (depth < 8) {
            // Pixel 6 was never written. At depths 1 and 2 it shares a byte with pixel 5, so a
            // write that was not masked would show here.
            EXPECT_EQ(pixels.getPixel(6, 1), 0) << depth;
        }
        // -1 is the answer for a position outside the image; valid columns are 0 to 8. It cannot
        // be confused with the values written above, none of which is negative.
        EXPECT_EQ(pixels.getPixel(-1, 0), -1);
        EXPECT_EQ(pixels.getPixel(9, 0), -1);
        pixels.setPixel(0, 3, 1);  // outside: nothing happens
        pixels.setPixel(-1, -1, 1);
    }
}

TEST(ImageRotator, TurnedRectanglesAndPixels)
{
    Rect r;
    // The centre (50, 25) stays and the sides swap: 50 wide around 50 gives 25 to 75, 100 high
    // around 25 gives -25 to 75. Negative coordinates are a normal result.
    CImageRotator::GetRotatedRect(R(0, 0, 100, 50), 90, r);
    EXPECT_EQ(r, R(25, -25, 75, 75));

    // A 4 x 2 image with a red top-left pixel, turned a quarter: 2 x 4, red at the top right.
    LGWorld image(R(0, 0, 4, 2), 32);
    image.BeginDrawing();
    RGBColor red = C(0xFF0000);
    SetCPixel(0, 0, &red);
    image.EndDrawing();
    StRegion mask;
    // The caller owns the returned image. The mask is an output that receives the area the turned
    // image covers.
    std::unique_ptr<LGWorld> turned(CImageRotator::RotateGWorld(image, 90, nullptr, nullptr, mask));
    Rect tb;
    turned->GetBounds(tb);
    // The new image starts at (0, 0), unlike GetRotatedRect, which would keep the centre.
    EXPECT_EQ(tb, R(0, 0, 2, 4));
    // Turning clockwise takes (x, y) to (height - 1 - y, x), so (0, 0) lands at (1, 0). Pixel (0,
    // 3) comes from (3, 1), which was never painted.
    EXPECT_EQ(qd::GetPixelRGB(GetPortBitMapForCopyBits(turned->GetMacGWorld()), 1, 0), 0xFF0000u);
    EXPECT_EQ(qd::GetPixelRGB(GetPortBitMapForCopyBits(turned->GetMacGWorld()), 0, 3), 0xFFFFFFu);
    Rect mb;
    GetRegionBounds(mask, &mb);
    EXPECT_EQ(mb, R(0, 0, 2, 4));
}

TEST(ImageRotator, TheTurnedImageIsKeptUntilAngleSizeOrModeChange)
{
    World port(32, 120, 120);
    CImageRotator rotator;
    rotator.SetWatchCursor(false);
    rotator.SetDrawMode(CImageRotator::drawMode_White);
    rotator.SetDestRect(R(10, 10, 60, 40));
    rotator.SetAngle(30);
    // No pointer to the new image is kept here, so the rotator takes it over. The angle and the
    // destination are set first because changing them later drops the image.
    rotator.SetGWorld(*new LGWorld(R(0, 0, 50, 30), 32));
    rotator.Draw();
    LGWorld* made = rotator.GetImage();
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(rotator.IsDirty());
    // Still 50 x 30, so the turned image fits the new place and stays valid.
    rotator.SetDestRect(R(20, 30, 70, 60));  // moved only
    EXPECT_EQ(rotator.GetImage(), made);
    // The width goes from 50 to 60. The rotator drops its image and is empty, so a new one has to
    // be set before each of the changes that follow.
    rotator.SetDestRect(R(20, 30, 80, 60));
    EXPECT_TRUE(rotator.IsEmpty());
    rotator.SetGWorld(*new LGWorld(R(0, 0, 50, 30), 32));
    rotator.SetAngle(31);
    EXPECT_TRUE(rotator.IsEmpty());
    rotator.SetGWorld(*new LGWorld(R(0, 0, 50, 30), 32));
    rotator.SetDrawMode(CImageRotator::drawMode_Masked);
    EXPECT_TRUE(rotator.IsEmpty());
}

TEST(ImageRotator, DrawingAtAngleZeroStretchesAndTurnedImagesKeepTheirCorners)
{
    World port(32, 100, 100);
    RGBColor green = C(0x00FF00);
    RGBForeColor(&green);
    Rect all = R(0, 0, 100, 100);
    PaintRect(&all);

    // The picture of a red image, drawn at 0 degrees into 40 x 20: stretched, unturned.
    LGWorld source(R(0, 0, 10, 5), 32);
    source.BeginDrawing();
    RGBColor red = C(0xFF0000);
    RGBForeColor(&red);
    Rect s = R(0, 0, 10, 5);
    PaintRect(&s);
    source.EndDrawing();
    PicHandle pict = GWorldToPict(&source);
    CImageRotator flat;
    flat.SetWatchCursor(false);
    flat.SetDestRect(R(10, 10, 50, 30));
    flat.SetPicture(pict);
    flat.Draw();
    // The 10 x 5 image is enlarged four times and fills columns 10 to 49 and rows 10 to 29. The
    // probes are near two opposite corners, and (52, 20) lies just to the right.
    EXPECT_EQ(port.rgb(11, 11), 0xFF0000u);
    EXPECT_EQ(port.rgb(48, 28), 0xFF0000u);
    EXPECT_EQ(port.rgb(52, 20), 0x00FF00u);

    // Masked at 45 degrees: the corners around the turned image keep the green behind.
    CImageRotator masked;
    masked.SetWatchCursor(false);
    // No draw mode is set on this rotator, so keeping the corners is what it does by default.
    masked.SetDestRect(R(40, 40, 80, 80));
    masked.SetAngle(45);
    masked.SetPicture(pict);
    masked.Draw();
    Rect turned;
    CImageRotator::GetRotatedRect(R(40, 40, 80, 80), 45, turned);
    EXPECT_EQ(port.rgb(60, 60), 0xFF0000u);
    // A 40 x 40 square at 45 degrees needs a box of about 57 x 57. The square only touches the
    // middle of each side of that box, so this pixel beside the corner is outside it.
    EXPECT_EQ(port.rgb(turned.left + 1, turned.top + 1), 0x00FF00u);

    // An 8-bit image cannot show the grey fill colour exactly: drawn as masked.
    CImageRotator filled;
    filled.SetWatchCursor(false);
    filled.SetDrawMode(CImageRotator::drawMode_FillColor);
    filled.SetFillColor(RGBColor{0x1234, 0x5678, 0x9ABC});
    filled.SetDestRect(R(20, 60, 50, 90));
    filled.SetAngle(45);
    filled.SetGWorld(*new LGWorld(R(0, 0, 10, 10), 8));
    filled.Draw();
    Rect corner;
    CImageRotator::GetRotatedRect(R(20, 60, 50, 90), 45, corner);
    EXPECT_EQ(port.rgb(corner.left + 1, corner.top + 1), 0x00FF00u);
    // The centre shows the unpainted white of the image itself, which proves that it was drawn and
    // that the green corner is not the result of drawing nothing.
    EXPECT_EQ(port.rgb(35, 75), 0xFFFFFFu);
    // Two rotators were given this picture and the test still disposes of it once, so SetPicture
    // does not take ownership.
    KillPicture(pict);
}
