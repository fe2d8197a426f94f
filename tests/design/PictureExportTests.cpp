// The greeting side exported as JPEG at 300 dpi and as PICT at 72 dpi, read back by ImageMagick
// and compared with a reference picture.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/card/CardFixture.h"
#include "card/CDOPicture.h"
#include "design/PictureExport.h"
#include "card/TDOCreator.h"
#include "platform/files/FileSystem.h"
#include "platform/framework/LException.h"
#include "platform/qd/JpegCodec.h"
#include "platform/qd/PNGWriter.h"
#include "tests/platform/qd/QDTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace cardtest;
using testing_support::FixturePath;
using testing_support::ImageMagick;
using testing_support::ReadPPM;
using testing_support::TempDir;

namespace {

FSSpec SpecOf(const std::string& path)
{
    FSSpec spec{};
    files::FSSpecFromPath(path, &spec);
    return spec;
}

// Returns what the command prints, joined from pieces of up to 255 characters. A command that
// cannot run yields an empty string, which then fails the comparison in the test.
std::string Output(const std::string& cmd)
{
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[256];
        while (fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    return out;
}

// A photo (left half red, right half blue, a green bar) as a JPEG file.
std::string PhotoFile(const TempDir& dir)
{
    // The world is 120 wide and 80 high, while the Rects below are ordered top, left, bottom,
    // right. The bar is painted last, so it lies over both halves, from column 10 to 110.
    qdtest::World img(32, 120, 80);
    RGBColor red{0xFFFF, 0x2000, 0x2000}, blue{0x2000, 0x2000, 0xFFFF}, green{0, 0xC000, 0};
    Rect left{0, 0, 80, 60}, right{0, 60, 80, 120}, bar{30, 10, 50, 110};
    RGBForeColor(&red);
    PaintRect(&left);
    RGBForeColor(&blue);
    PaintRect(&right);
    RGBForeColor(&green);
    PaintRect(&bar);
    std::vector<UInt8> bytes;
    qd::EncodeJpeg(img.bits(), Rect{0, 0, 80, 120}, 92, 72, bytes);
    testing_support::WriteAll(dir / "photo.jpg", std::string(bytes.begin(), bytes.end()));
    return dir / "photo.jpg";
}

void Place(Card& c, CDOPicture& p, const Rect& frame)
{
    // Positions and sizes the picture before adding it to the site. The frame is in card
    // coordinates, and its width and height must fit in 16 bits.
    p.PlaceInSuperImageAt(frame.left, frame.top, false);
    p.ResizeFrameTo(static_cast<SInt16>(frame.right - frame.left), static_cast<SInt16>(frame.bottom - frame.top), false);
    p.SetUserCon(1);
    c.site->addObject(p, false);
}

// A portrait card with a photo turned by 17 degrees and a transparent PNG, both selected.
void Design(Card& c, const TempDir& dir)
{
    // The photo is stretched from 120 x 80 to 120 x 180 before it is turned, so the export has to
    // combine scaling with rotation. The PNG gets a frame 160 wide and 120 high.
    TDOCreator<CDOPicture> photo(*c.site, true);
    photo->setPictFile(SpecOf(PhotoFile(dir)), false);
    Place(c, *photo.get(), Rect{40, 30, 220, 150});
    photo->SetAngle(17);
    // Both pictures are left selected so that the export can be checked for selection handles,
    // which must not appear in it.
    photo->setSelected(true);
    TDOCreator<CDOPicture> png(*c.site, true);
    png->setPictFile(SpecOf(FixturePath("qd/quadrants.png")), false);
    png->setTransparent(true);
    Place(c, *png.get(), Rect{260, 120, 380, 280});
    png->setSelected(true);
}

// Three bytes per pixel, rows packed without padding. With w = 283, pixel (1, 1) starts at (283 +
// 1) * 3 = 852.
struct Image {
    int w = 0, h = 0;
    std::vector<UInt8> rgb;
    UInt32 At(int x, int y) const
    {
        // There is no range check: x must be below w and y below h. The result has the form
        // 0xRRGGBB.
        const size_t i = (static_cast<size_t>(y) * w + x) * 3;
        return (UInt32(rgb[i]) << 16) | (UInt32(rgb[i + 1]) << 8) | rgb[i + 2];
    }
};

// The prefix, such as "PICT:", tells ImageMagick which format to read instead of leaving it to
// guess. Each call overwrites the same read.ppm, which works because the pixels are loaded into
// out before returning.
bool ReadWithImageMagick(const std::string& path, const std::string& prefix, const TempDir& dir, Image& out)
{
    const std::string ppm = dir / "read.ppm";
    const std::string cmd = ImageMagick() + " '" + prefix + path + "' -depth 8 '" + ppm + "' 2>/dev/null";
    if (std::system(cmd.c_str()) != 0) return false;
    return ReadPPM(ppm, out.w, out.h, out.rgb);
}

// Blocks of 10 x 10 pixels whose average colour differs by more than the tolerance.
int DifferingBlocks(const Image& a, const Image& b, int tolerance)
{
    // The loops run over the size of a, so b must be at least as large. A strip of fewer than 10
    // pixels at the right or bottom is not compared: for a width of 1179 the last block ends at
    // 1170.
    int bad = 0;
    for (int by = 0; by + 10 <= a.h; by += 10)
        for (int bx = 0; bx + 10 <= a.w; bx += 10) {
            long sa[3] = {}, sb[3] = {};
            for (int y = by; y < by + 10; ++y)
                for (int x = bx; x < bx + 10; ++x)
                    for (int k = 0; k < 3; ++k) {
                        sa[k] += a.rgb[(static_cast<size_t>(y) * a.w + x) * 3 + k];
                        sb[k] += b.rgb[(static_cast<size_t>(y) * b.w + x) * 3 + k];
                    }
            // A block has 100 pixels, so dividing the difference of the sums by 100 gives the
            // difference of the averages, rounded down. With tolerance 6, a sum difference of 650
            // gives 6 and passes, while 700 gives 7 and counts. The break counts a block once even
            // if several channels differ.
            for (int k = 0; k < 3; ++k)
                if (std::labs(sa[k] - sb[k]) / 100 > tolerance) {
                    ++bad;
                    break;
                }
        }
    return bad;
}

}  // namespace

TEST(PictureExport, JpegAt300DpiAndPictAt72DpiMatchTheReference)
{
    if (ImageMagick().empty()) {
        // A missing tool is a failure only where the tools are required; elsewhere the test is
        // skipped.
        if (testing_support::ToolsRequired()) FAIL() << "ImageMagick is not installed";
        GTEST_SKIP() << "ImageMagick is not installed";
    }
    TempDir dir;
    Card c;
    Design(c, dir);
    const std::string jpeg = dir / "card.jpg", pict = dir / "card.pict";
    // Puts a file at the target first, so the export has to replace it and not merely create it.
    testing_support::WriteAll(jpeg, "an older file in the way");
    SaveSiteToJpeg(*c.site, SpecOf(jpeg));
    SaveSiteToPict(*c.site, SpecOf(pict));

    const std::string info = Output("identify -format '%w %h %x %y %U' '" + jpeg + "' 2>/dev/null");
    // The card is 283 x 420 at 72 dpi. At 300 dpi that is 283 * 300 / 72 = 1179.17, cut to 1179,
    // and 420 * 300 / 72 = 1750.
    EXPECT_EQ(info, "1179 1750 300 300 PixelsPerInch");
    const std::string pinfo = Output("identify -format '%w %h' 'PICT:" + pict + "' 2>/dev/null");
    EXPECT_EQ(pinfo, "283 420");

    Image exported, printed;
    ASSERT_TRUE(ReadWithImageMagick(jpeg, "", dir, exported));
    ASSERT_TRUE(ReadWithImageMagick(pict, "PICT:", dir, printed));
    ASSERT_EQ(exported.w, 1179);
    ASSERT_EQ(printed.w, 283);

    // The reference: the export as it was looked at when it was made.
    const std::string reference = FixturePath("card/export-portrait.png");
    // Update mode overwrites the reference with the current export before it is read, so the
    // comparison below then only confirms the file just written. Look at the picture before
    // keeping it.
    if (std::getenv("QM_UPDATE_REFERENCES")) {
        std::system(("cp '" + jpeg + "' /tmp/export-portrait.jpg").c_str());
        std::system((ImageMagick() + " '" + jpeg + "' '" + reference + "'").c_str());
    }
    Image ref;
    ASSERT_TRUE(ReadWithImageMagick(reference, "", dir, ref)) << reference << " (QM_UPDATE_REFERENCES=1 writes it)";
    // The sizes must agree first, because DifferingBlocks indexes both images with the bounds of
    // the first one.
    ASSERT_EQ(ref.w, exported.w);
    ASSERT_EQ(ref.h, exported.h);
    EXPECT_EQ(DifferingBlocks(exported, ref, 6), 0);

    // The PICT is the same design at a quarter of the size (nearest neighbours of the JPEG).
    Image scaled;
    scaled.w = printed.w;
    scaled.h = printed.h;
    for (int y = 0; y < printed.h; ++y)
        for (int x = 0; x < printed.w; ++x) {
            // Takes the JPEG pixel under the middle of each PICT pixel: x = 0 reads column 2 and x
            // = 282 reads column 1177. The min keeps the index inside the image should rounding
            // ever go past the edge.
            const UInt32 p = exported.At(std::min(exported.w - 1, static_cast<int>((x + 0.5) * 300 / 72)),
                                         std::min(exported.h - 1, static_cast<int>((y + 0.5) * 300 / 72)));
            scaled.rgb.push_back(static_cast<UInt8>(p >> 16));
            scaled.rgb.push_back(static_cast<UInt8>(p >> 8));
            scaled.rgb.push_back(static_cast<UInt8>(p));
        }
    // Much looser than the reference check, because picking single pixels differs from real
    // scaling along edges. The picture has 28 x 42 = 1176 whole blocks, of which 12 may be off.
    EXPECT_LE(DifferingBlocks(printed, scaled, 40), 12);

    // No handles and no grey frames: the corners of the turned photo's frame are white.
    EXPECT_EQ(exported.At(5, 5), 0xFFFFFFu);
}

TEST(PictureExport, TheBigZoomExportsTheSameImageAsTheSmall)
{
    TempDir dir;
    Card c;
    Design(c, dir);
    SaveSiteToJpeg(*c.site, SpecOf(dir / "small.jpg"));
    // Point is ordered vertical, horizontal, so the view becomes 650 wide and 964 high.
    c.site->adjustSizeTo(Point{964, 650}, false);
    SaveSiteToJpeg(*c.site, SpecOf(dir / "big.jpg"));
    // Compares the files byte for byte, so neither the pixels nor the header may depend on the
    // zoom of the view.
    EXPECT_EQ(testing_support::ReadAll(dir / "small.jpg"), testing_support::ReadAll(dir / "big.jpg"));
}

TEST(PictureExport, AFailedExportLeavesTheOldFile)
{
    TempDir dir;
    Card c;
    Design(c, dir);
    const std::string path = dir / "card.jpg";
    testing_support::WriteAll(path, "the old export");
    // Makes file writing fail during the export; passing 0 below switches this off again. It has
    // to be reset before the last export, which must succeed.
    filetest::FailWriteAfter(1);
    EXPECT_THROW(SaveSiteToJpeg(*c.site, SpecOf(path)), LException);
    filetest::FailWriteAfter(0);
    // Comparing inside EXPECT_TRUE keeps the contents of a whole JPEG out of the failure message.
    EXPECT_TRUE(testing_support::ReadAll(path) == "the old export");
    // The same card exports normally after the failure, so the failed attempt left nothing behind
    // that blocks the next one.
    SaveSiteToJpeg(*c.site, SpecOf(path));
    EXPECT_TRUE(testing_support::ReadAll(path) != "the old export");
}
