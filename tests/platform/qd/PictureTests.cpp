// Pictures: recording and playback, the pixel-map opcodes, inspection and damaged pictures.

#include <cstdio>
#include <fstream>
#include <random>

#include "tests/platform/qd/QDTestSupport.h"
#include "platform/core/MacMemory.h"
#include "platform/qd/Fonts.h"
#include "platform/qd/JpegCodec.h"
#include "platform/qd/PNGWriter.h"
#include "platform/qd/Pictures.h"
#include "tests/support/TestSupport.h"

using namespace qdtest;

using testing_support::ImageMagick;
using testing_support::ReadPPM;

namespace {

// Draws a little of everything.
void Scene()
{
    // Scene draws into whichever port is current, so the same calls can be drawn directly or
    // recorded between OpenPicture and ClosePicture. Its shapes are laid out for a port of about
    // 40 x 32.
    RGBColor red = C(0xDD2211), blue = C(0x1133CC);
    Rect r = R(2, 2, 20, 14);
    RGBForeColor(&red);
    PaintRect(&r);
    RGBForeColor(&blue);
    PenSize(2, 1);
    Rect o = R(10, 6, 38, 26);
    FrameOval(&o);
    // Without this the line further down would be drawn with the 2 x 1 pen of the oval.
    PenNormal();
    Rect rr = R(24, 2, 38, 12);
    PaintRoundRect(&rr, 6, 6);
    Rect a = R(4, 16, 20, 30);
    FillArc(&a, 45, 180, GetGrayPat());
    // Black is also what the port is left with. CopyBits tints through the foreground colour, so a
    // coloured one left here would alter pixel copies made after Scene.
    RGBColor black{};
    RGBForeColor(&black);
    MoveTo(0, 31);
    LineTo(39, 20);
    Rgn rgn(R(30, 26, 38, 31));
    Rgn other(R(33, 24, 36, 29));
    // The union goes back into its first operand. Inverting the joined region flips the overlap, x
    // 33 to 35 and y 26 to 28, once; inverting the two rectangles in turn would flip it back.
    UnionRgn(rgn, other, rgn);
    InvertRgn(rgn);
}

// A small 32-bit image with distinct colours in every pixel.
struct Gradient {
    // This member is built before the constructor body runs and makes itself the current port, so
    // SetCPixel draws into it. It stays current until another world is made or this one ends.
    World w{32, 16, 12};
    Gradient()
    {
        for (SInt16 y = 0; y < 12; ++y)
            for (SInt16 x = 0; x < 16; ++x) {
                // The factors keep each channel within a byte: the last pixel, (15,11), has red
                // 240 and green 220. Red depends on x alone and green on y alone, so no two pixels
                // match.
                RGBColor c = C((UInt32(x * 16) << 16) | (UInt32(y * 20) << 8) | 0x40);
                SetCPixel(x, y, &c);
            }
    }
};

std::vector<UInt8> PicBytes(PicHandle pic)
{
    // The length comes from the handle, not from a size field inside the picture, so the copy
    // holds the whole block.
    auto* p = reinterpret_cast<const UInt8*>(*pic);
    return std::vector<UInt8>(p, p + GetHandleSize(reinterpret_cast<Handle>(pic)));
}

PicHandle PicFrom(const std::vector<UInt8>& bytes)
{
    // The caller owns the new handle and releases it with KillPicture. Empty input gives a
    // zero-length handle, and the copy is skipped because an empty vector's data pointer may be
    // null.
    Handle h = NewHandle(static_cast<Size>(bytes.size()));
    if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
    return reinterpret_cast<PicHandle>(h);
}

}  // namespace

TEST(Pictures, PlaybackDrawsWhatWasRecorded)
{
    World direct(32, 40, 32);
    Scene();
    // This has to follow Scene, because building the gradient makes its own world current and
    // Scene would then draw over it.
    Gradient g;
    Rect src = R(0, 0, 16, 12), dst = R(20, 14, 36, 26);

    // Recording belongs to the current port, so rec must be made before OpenPicture.
    World rec(32, 40, 32);
    Rect frame = R(0, 0, 40, 32);
    PicHandle pic = OpenPicture(&frame);
    ASSERT_NE(pic, nullptr);
    Scene();
    CopyBits(g.w.bits(), rec.bits(), &src, &dst, srcCopy, nullptr);
    ClosePicture();
    {
        // The matching copy into direct waits until recording has ended, and runs with direct as
        // the current port so that its colours apply. The port is then set back to rec.
        SetGWorld(direct.get(), nullptr);
        CopyBits(g.w.bits(), direct.bits(), &src, &dst, srcCopy, nullptr);
        SetGWorld(rec.get(), nullptr);
    }
    // Recording draws only the pixel copy; the shapes go into the picture.
    EXPECT_EQ(rec.rgb(5, 5), 0xFFFFFFu);
    Rect bounds;
    EXPECT_EQ(*QDGetPictureBounds(pic, &bounds), frame);
    EXPECT_EQ(qd::CheckPicture(pic), noErr);

    World play(32, 40, 32);
    DrawPicture(pic, &frame);
    EXPECT_EQ(QDError(), noErr);
    // Comparing raw bytes covers each pixel of the map, not just a few samples.
    EXPECT_EQ(play.bytes(), direct.bytes());

    // Scaled playback doubles everything.
    World big(32, 80, 64);
    // A destination twice the size of the frame scales by two. Of the points checked, (5,5) lies
    // in the red rectangle and (25,18) in the pixel copy, landing at (10,10) and (50,36).
    Rect twice = R(0, 0, 80, 64);
    DrawPicture(pic, &twice);
    EXPECT_EQ(big.rgb(10, 10), direct.rgb(5, 5));
    EXPECT_EQ(big.rgb(2 * 25, 2 * 18), direct.rgb(25, 18));
    KillPicture(pic);
}

TEST(Pictures, PixelMapsOfEveryDepthSurviveTheRoundTrip)
{
    for (SInt16 depth : {1, 2, 4, 8, 16, 32}) {
        World src(depth, 300, 5);  // wide rows use two-byte counts
        Scene();
        for (SInt16 x = 0; x < 300; x += 7) {
            // From x = 259 the product no longer fits in 24 bits, and C drops what lies above. At
            // 259 it is 0x1060E0F, which becomes colour 0x060E0F.
            RGBColor c = C(static_cast<UInt32>(x) * 0x010305);
            SetCPixel(x, static_cast<SInt16>(x % 5), &c);
        }
        // The source world must be finished before this one becomes the current port, as Scene and
        // SetCPixel draw into the current one.
        World rec(32, 300, 5);
        Rect all = R(0, 0, 300, 5);
        PicHandle pic = OpenPicture(&all);
        CopyBits(src.bits(), rec.bits(), &all, &all, srcCopy, nullptr);
        ClosePicture();
        World out(32, 300, 5);
        DrawPicture(pic, &all);
        ASSERT_EQ(QDError(), noErr) << depth;
        for (SInt16 y = 0; y < 5; ++y)
            for (SInt16 x = 0; x < 300; ++x) ASSERT_EQ(out.rgb(x, y), src.rgb(x, y)) << depth << " at " << x << "," << y;
        PictInfo info;
        ASSERT_EQ(GetPictInfo(pic, &info, returnColorTable, 256, systemMethod, 0), noErr);
        EXPECT_EQ(info.pixMapCount, 1);
        // A 16-bit map is expected to be reported as 32, while the other depths are reported as
        // they are.
        EXPECT_EQ(info.depth, depth == 16 ? 32 : depth);
        EXPECT_EQ(info.sourceRect, all);
        // Resolutions are fixed-point numbers with 16 fraction bits, so 72 dots per inch is 72 <<
        // 16.
        EXPECT_EQ(info.hRes, 72 << 16);
        if (depth <= 8) {
            ASSERT_NE(info.theColorTable, nullptr);
            // ctSize holds the last index rather than the count, so an 8-bit table gives 255.
            EXPECT_EQ((**info.theColorTable).ctSize, (1 << depth) - 1);
        }
        DisposeCTable(info.theColorTable);
        KillPicture(pic);
    }
}

TEST(Pictures, HeaderResolutionTextAndCommentsAreKept)
{
    World w(32, 100, 40);
    OpenCPicParams params;
    params.srcRect = R(0, 0, 100, 40);
    params.hRes = params.vRes = 300 << 16;
    PicHandle pic = OpenCPicture(&params);
    SInt16 mincho = 0;
    GetFNum(testing_support::SJP("IPAex明朝"), &mincho);
    TextFont(mincho);
    TextSize(20);
    MoveTo(4, 24);
    std::string text = testing_support::SJ("謹賀新年");
    // DrawText counts bytes, not characters: these four characters take two bytes each in
    // Shift-JIS, so the count is 8.
    DrawText(text.data(), 0, static_cast<SInt16>(text.size()));
    PicComment(100, 0, nullptr);
    ClosePicture();
    PictInfo info;
    ASSERT_EQ(GetPictInfo(pic, &info, 0, 0, systemMethod, 0), noErr);
    EXPECT_EQ(info.hRes, 300 << 16);
    EXPECT_EQ(info.textCount, 1);
    EXPECT_EQ(info.commentCount, 1);
    EXPECT_EQ(info.uniqueFonts, 1);

    // Font, size and pen position belong to the port, so they are set again for this new one
    // before the same text is drawn.
    World direct(32, 100, 40);
    TextFont(mincho);
    TextSize(20);
    MoveTo(4, 24);
    DrawText(text.data(), 0, static_cast<SInt16>(text.size()));
    World play(32, 100, 40);
    // The destination equals the source rectangle, so the 300 dpi in the header must not scale the
    // text; it has to land on the same pixels as direct drawing.
    DrawPicture(pic, &params.srcRect);
    EXPECT_EQ(play.bytes(), direct.bytes());
    KillPicture(pic);
}

TEST(Pictures, CompressedJpegImagesDrawAndCount)
{
    Gradient g;
    std::vector<UInt8> jpeg;
    Rect all = R(0, 0, 16, 12);
    ASSERT_EQ(qd::EncodeJpeg(g.w.bits(), all, 95, 72, jpeg), noErr);
    World w(32, 32, 24);
    Rect frame = R(0, 0, 32, 24);
    PicHandle pic = OpenPicture(&frame);
    ImageDescription desc;
    desc.cType = 'jpeg';
    desc.width = 16;
    desc.height = 12;
    desc.depth = 32;
    // The source is the full 16 x 12 image and the destination the 32 x 24 frame, so the doubling
    // is recorded in the picture itself.
    qd::RecordCompressedImage(desc, jpeg.data(), static_cast<SInt32>(jpeg.size()), all, frame);
    ClosePicture();
    PictInfo info;
    ASSERT_EQ(GetPictInfo(pic, &info, 0, 0, systemMethod, 0), noErr);
    EXPECT_EQ(info.pixMapCount, 1);
    EXPECT_EQ(info.depth, 32);
    World out(32, 32, 24);
    DrawPicture(pic, &frame);
    EXPECT_EQ(QDError(), noErr);
    // Scaled twice over, within JPEG's error.
    for (SInt16 y = 0; y < 12; y += 3)
        for (SInt16 x = 0; x < 16; x += 3) {
            UInt32 a = out.rgb(2 * x, 2 * y), b = g.w.rgb(x, y);
            // The shifts pick out blue, green and red in turn, and each may differ by up to 12 of
            // 255. Comparing whole colour values would let a small error in red outweigh the rest.
            for (int sh : {0, 8, 16}) EXPECT_NEAR(int((a >> sh) & 0xFF), int((b >> sh) & 0xFF), 12) << x << "," << y;
        }
    // Drawn again it is the same; another image is not taken for it.
    World again(32, 32, 24);
    DrawPicture(pic, &frame);
    EXPECT_EQ(again.bytes(), out.bytes());
    World flat(32, 16, 12);
    RGBColor green = C(0x00FF00);
    RGBForeColor(&green);
    PaintRect(&all);
    std::vector<UInt8> other;
    ASSERT_EQ(qd::EncodeJpeg(flat.bits(), all, 95, 72, other), noErr);
    World w2(32, 32, 24);
    PicHandle pic2 = OpenPicture(&frame);
    // The description, size and rectangles are the same as for the first picture and just the
    // compressed bytes differ, so a decoded image reused on the description alone would show the
    // gradient here.
    qd::RecordCompressedImage(desc, other.data(), static_cast<SInt32>(other.size()), all, frame);
    ClosePicture();
    World out2(32, 32, 24);
    DrawPicture(pic2, &frame);
    EXPECT_TRUE(((out2.rgb(5, 5) >> 8) & 0xFF) > 0xF0 && (out2.rgb(5, 5) >> 16) < 0x10);
    KillPicture(pic2);
    KillPicture(pic);
}

TEST(Pictures, ReplacedProceduresSeeTheOpcodes)
{
    // The replacement procedures are plain function pointers, so their lambdas cannot capture and
    // must reach the counters as statics. Statics outlive a run of the test, hence the reset
    // below.
    static int rects = 0, bits = 0;
    static SInt16 depthSeen = 0;
    rects = bits = 0;
    Gradient g;
    World w(32, 20, 20);
    Rect frame = R(0, 0, 20, 20);
    PicHandle pic = OpenPicture(&frame);
    Rect r = R(1, 1, 5, 5);
    PaintRect(&r);
    // Painting and erasing differ only in the verb passed to rectProc, so the two calls count as
    // two rectangles.
    EraseRect(&r);
    Rect src = R(0, 0, 16, 12);
    CopyBits(g.w.bits(), w.bits(), &src, &src, srcCopy, nullptr);
    ClosePicture();
    CQDProcs procs;
    // The record is first filled with the standard procedures, so opcodes other than rectangles
    // and pixel copies still have a routine to go to.
    SetStdCProcs(&procs);
    procs.rectProc = [](GrafVerbParam, const Rect*) { ++rects; };
    procs.bitsProc = [](const BitMap* b, const Rect*, const Rect*, SInt16, RgnHandle) {
        ++bits;
        // The source arrives typed as a BitMap but is a pixel map here, so the cast is needed to
        // read its depth.
        depthSeen = reinterpret_cast<const PixMap*>(b)->pixelSize;
    };
    World out(32, 20, 20);
    SetPortGrafProcs(out.get(), &procs);
    DrawPicture(pic, &frame);
    SetPortGrafProcs(out.get(), nullptr);
    EXPECT_EQ(rects, 2);
    EXPECT_EQ(bits, 1);
    EXPECT_EQ(depthSeen, 32);
    // The replacements count without drawing, so the painted rectangle leaves no mark and the port
    // stays white.
    EXPECT_EQ(out.rgb(2, 2), 0xFFFFFFu);
    KillPicture(pic);
}

TEST(Pictures, DamagedPicturesFailWithoutReadingPastTheirBytes)
{
    Gradient g;
    World w(32, 40, 32);
    Rect frame = R(0, 0, 40, 32);
    PicHandle pic = OpenPicture(&frame);
    Scene();
    Rect src = R(0, 0, 16, 12);
    CopyBits(g.w.bits(), w.bits(), &src, &src, srcCopy, nullptr);
    ClosePicture();
    std::vector<UInt8> good = PicBytes(pic);
    KillPicture(pic);

    // Every truncation is reported.
    for (size_t n = 0; n < good.size(); n += (n < 64 ? 1 : 7)) {
        PicHandle cut = PicFrom(std::vector<UInt8>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)));
        EXPECT_EQ(qd::CheckPicture(cut), pictureDataErr) << n;
        World out(32, 40, 32);
        DrawPicture(cut, &frame);
        // DrawPicture returns nothing, so its failure is seen through QDError, which must be asked
        // before other drawing calls replace it.
        EXPECT_NE(QDError(), noErr) << n;
        KillPicture(cut);
    }
    // Random damage never crashes; whatever is decided is decided the same way twice.
    std::mt19937 rng(7);
    for (int round = 0; round < 300; ++round) {
        std::vector<UInt8> bad = good;
        // Two picks may hit the same byte or write the value already there, so a round can leave
        // the picture valid. That is why no particular result is expected, just the same one
        // twice.
        for (int k = 0; k < 4; ++k) bad[rng() % bad.size()] = static_cast<UInt8>(rng());
        PicHandle p = PicFrom(bad);
        OSErr first = qd::CheckPicture(p);
        EXPECT_EQ(qd::CheckPicture(p), first);
        // An 8-bit target makes playback also convert the damaged picture's colours to indexed
        // ones.
        World out(8, 40, 32);
        DrawPicture(p, &frame);
        PictInfo info;
        // Failure is an accepted outcome here; the colour table is the caller's to dispose of once
        // the call has succeeded.
        if (GetPictInfo(p, &info, returnColorTable, 16, systemMethod, 0) == noErr) DisposeCTable(info.theColorTable);
        KillPicture(p);
    }
    EXPECT_EQ(qd::PictureFromFileBytes(good.data(), 5), nullptr);
    PicHandle none = nullptr;
    EXPECT_EQ(qd::CheckPicture(none), pictureDataErr);
}

TEST(Pictures, FilesCarryTheHeaderAndImageMagickReadsThem)
{
    Gradient g;
    World w(32, 16, 12);
    Rect all = R(0, 0, 16, 12);
    PicHandle pic = OpenPicture(&all);
    CopyBits(g.w.bits(), w.bits(), &all, &all, srcCopy, nullptr);
    ClosePicture();
    std::vector<UInt8> file = qd::PictFileBytes(pic);
    // The file is the fixed header followed by the picture's bytes, with nothing added at the end.
    ASSERT_EQ(file.size(), qd::kPictFileHeaderSize + static_cast<size_t>(GetHandleSize(reinterpret_cast<Handle>(pic))));
    PicHandle again = qd::PictureFromFileBytes(file.data(), file.size());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(PicBytes(again), PicBytes(pic));
    KillPicture(again);

    std::string magick = ImageMagick();
    // The checks above this point need no outside program; those below do.
    QM_NEED_TOOL(!magick.empty(), "ImageMagick is not installed");
    testing_support::TempDir dir;
    testing_support::WriteAll(dir / "g.pict", std::string(file.begin(), file.end()));
    // The PICT: prefix names the input format outright, and -depth 8 makes the PPM hold one byte
    // per sample, as the comparison below expects.
    std::string cmd = magick + " 'PICT:" + (dir / "g.pict") + "' -depth 8 '" + (dir / "g.ppm") + "' 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    int iw = 0, ih = 0;
    std::vector<UInt8> rgb;
    ASSERT_TRUE(ReadPPM(dir / "g.ppm", iw, ih, rgb));
    ASSERT_EQ(iw, 16);
    ASSERT_EQ(ih, 12);
    for (SInt16 y = 0; y < 12; ++y)
        for (SInt16 x = 0; x < 16; ++x) {
            size_t i = (static_cast<size_t>(y) * 16 + static_cast<size_t>(x)) * 3;
            EXPECT_EQ((UInt32(rgb[i]) << 16) | (UInt32(rgb[i + 1]) << 8) | rgb[i + 2], g.w.rgb(x, y)) << x << "," << y;
        }
    KillPicture(pic);

    // The other way: a PICT file made by ImageMagick from a PNG draws the same pixels.
    ASSERT_EQ(qd::WritePNG(g.w.pm(), dir / "g.png"), noErr);
    cmd = magick + " '" + (dir / "g.png") + "' 'PICT:" + (dir / "im.pict") + "' 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(dir / "im.pict", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<UInt8> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PicHandle theirs = qd::PictureFromFileBytes(bytes.data(), bytes.size());
    ASSERT_NE(theirs, nullptr);
    World out(32, 16, 12);
    Rect frame;
    QDGetPictureBounds(theirs, &frame);
    // Only the width is compared, so the frame need not start at 0; drawing into the 16 x 12
    // rectangle below puts the image at the origin in either case.
    EXPECT_EQ(frame.right - frame.left, 16);
    DrawPicture(theirs, &all);
    EXPECT_EQ(QDError(), noErr);
    for (SInt16 y = 0; y < 12; ++y)
        for (SInt16 x = 0; x < 16; ++x) EXPECT_EQ(out.rgb(x, y), g.w.rgb(x, y)) << x << "," << y;
    KillPicture(theirs);
}
