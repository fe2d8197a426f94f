// Graphics importers and exporters, matrices and JPEG compression.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "platform/core/MacMemory.h"
#include "platform/files/FileSystem.h"
#include "platform/media/Components.h"
#include "platform/media/ImageCodecs.h"
#include "platform/qd/Fonts.h"
#include "platform/qd/GWorld.h"
#include "platform/qd/JpegCodec.h"
#include "tests/platform/qd/QDTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace qdtest;

using testing_support::ImageMagick;
using testing_support::ReadPPM;

namespace {

// In the order top left, top right, bottom left, bottom right; the index in Expected depends on
// it.
const UInt32 kQuadrants[4] = {0xFF0000, 0x00C800, 0x0000FF, 0x000000};
// The fixtures are 8 by 6, so the quarters meet at 4 across and 3 down. Pixel 5,1 gives 0 + 1,
// green; pixel 6,5 gives 2 + 1, black.
UInt32 Expected(SInt32 x, SInt32 y) { return kQuadrants[(y >= 3 ? 2 : 0) + (x >= 4 ? 1 : 0)]; }

std::string Fixture(const char* name) { return testing_support::FixturePath(std::string("qd/") + name); }

// Keeps the importer open for as long as the object lives. Copying is off because two owners would
// close one instance twice.
struct Importer {
    GraphicsImportComponent gi = nullptr;
    // ASSERT cannot be used in a constructor, so a failure is only noted here and the tests check
    // gi themselves.
    explicit Importer(const std::string& path) { EXPECT_EQ(GetGraphicsImporterForPath(path, &gi), noErr); }
    ~Importer() { CloseComponent(gi); }
    Importer(const Importer&) = delete;
    Importer& operator=(const Importer&) = delete;
};

// The tolerance holds for each channel alone, not for their sum: 0x3366AA and 0x3860AA differ by
// 5, 6 and 0 and are near at 6.
bool Near(UInt32 a, UInt32 b, int tolerance)
{
    for (int sh : {0, 8, 16})
        if (std::abs(int((a >> sh) & 0xFF) - int((b >> sh) & 0xFF)) > tolerance) return false;
    return true;
}

}  // namespace

TEST(GraphicsImport, EveryFormatGivesBoundsDescriptionAndPixels)
{
    struct Case {
        const char* file;
        OSType subType, codec;
        int tolerance;
        SInt16 depth;  // 32 with alpha or a 32-bit picture, 24 colour, 8 indexed
    };
    // Only JPEG loses detail, and with so small an image the colours run into each other, hence
    // its 40; the other formats must match exactly.
    const Case cases[] = {
        {"quadrants.png", 'PNGf', 'png ', 0, 32},
        {"quadrants.gif", 'GIFf', 'gif ', 0, 8},
        {"quadrants.tif", 'TIFF', 'tiff', 0, 32},
        {"quadrants.jpg", 'JPEG', 'jpeg', 40, 24},
        {"quadrants-imagemagick.pict", 'PICT', 'PICT', 0, 32},
    };
    for (const Case& c : cases) {
        Importer imp(Fixture(c.file));
        ASSERT_NE(imp.gi, nullptr) << c.file;
        ComponentDescription cd;
        ASSERT_EQ(GetComponentInfo(imp.gi, &cd, nullptr, nullptr, nullptr), noErr);
        EXPECT_EQ(cd.componentSubType, c.subType) << c.file;
        Rect nb;
        ASSERT_EQ(GraphicsImportGetNaturalBounds(imp.gi, &nb), noErr);
        EXPECT_EQ(nb, R(0, 0, 8, 6)) << c.file;
        ImageDescriptionHandle desc = nullptr;
        ASSERT_EQ(GraphicsImportGetImageDescription(imp.gi, &desc), noErr);
        EXPECT_EQ((**desc).cType, c.codec) << c.file;
        EXPECT_EQ((**desc).depth, c.depth) << c.file;
        // The description is the caller's to dispose of.
        DisposeHandle(reinterpret_cast<Handle>(desc));

        // The new World becomes the current port, and that is where the importer draws. It
        // therefore has to be made after any other World and before the draw.
        World w(32, 8, 6);
        ASSERT_EQ(GraphicsImportDraw(imp.gi), noErr) << c.file;
        for (SInt16 y = 0; y < 6; ++y)
            for (SInt16 x = 0; x < 8; ++x) {
                if (x == 7 && y == 0) continue;  // transparent in the alpha files
                EXPECT_TRUE(Near(w.rgb(x, y), Expected(x, y), c.tolerance)) << c.file << " " << x << "," << y << " " << std::hex << w.rgb(x, y);
            }

        // As a picture: the same pixels (JPEG keeps its compressed bytes).
        PicHandle pic = nullptr;
        ASSERT_EQ(GraphicsImportGetAsPicture(imp.gi, &pic), noErr) << c.file;
        World p(32, 8, 6);
        Rect all = R(0, 0, 8, 6);
        DrawPicture(pic, &all);
        // DrawPicture returns nothing, so its failure can only be seen through QDError.
        EXPECT_EQ(QDError(), noErr) << c.file;
        EXPECT_TRUE(Near(p.rgb(1, 1), Expected(1, 1), c.tolerance)) << c.file;
        EXPECT_TRUE(Near(p.rgb(6, 5), Expected(6, 5), c.tolerance)) << c.file;
        KillPicture(pic);
    }
}

TEST(GraphicsImport, HandlesAreCheckedAgainstTheirTypeAndUnknownFilesHaveNoImporter)
{
    std::vector<UInt8> png;
    ASSERT_TRUE(media::ReadFileBytes(Fixture("quadrants.png"), png));
    Handle h = NewHandle(static_cast<Size>(png.size()));
    std::memcpy(*h, png.data(), png.size());
    ComponentInstance gi = nullptr;
    ASSERT_EQ(OpenADefaultComponent(GraphicsImporterComponentType, 'PNGf', &gi), noErr);
    EXPECT_EQ(GraphicsImportSetDataHandle(gi, h), noErr);
    ComponentDescription cd;
    GetComponentInfo(gi, &cd, nullptr, nullptr, nullptr);
    EXPECT_EQ(cd.componentSubType, 'PNGf');
    CloseComponent(gi);
    ASSERT_EQ(OpenADefaultComponent(GraphicsImporterComponentType, 'JPEG', &gi), noErr);
    // The same handle went into the PNG importer above, so it is the type that is refused and not
    // the data.
    EXPECT_NE(GraphicsImportSetDataHandle(gi, h), noErr);  // PNG bytes are no JPEG
    Rect nb;
    // Refused data leaves the importer without an image, so bounds and drawing must fail as well.
    EXPECT_NE(GraphicsImportGetNaturalBounds(gi, &nb), noErr);
    EXPECT_NE(GraphicsImportDraw(gi), noErr);
    CloseComponent(gi);
    DisposeHandle(h);
    EXPECT_NE(OpenADefaultComponent(GraphicsImporterComponentType, 'BMPf', &gi), noErr);

    testing_support::TempDir dir;
    std::ofstream(dir / "notes.txt") << "not an image";
    // Starts as a pointer that is not null, so that null afterwards proves the call has set it.
    GraphicsImportComponent none = reinterpret_cast<GraphicsImportComponent>(1);
    // A file in no known format is not an error: the result is noErr with a null importer. A file
    // that is not there is one.
    EXPECT_EQ(GetGraphicsImporterForPath(dir / "notes.txt", &none), noErr);
    EXPECT_EQ(none, nullptr);
    EXPECT_NE(GetGraphicsImporterForPath(dir / "missing.png", &none), noErr);
}

TEST(GraphicsImport, DamagedFilesNeverCrash)
{
    for (const char* name : {"quadrants.png", "quadrants.gif", "quadrants.tif", "quadrants.jpg", "quadrants-imagemagick.pict"}) {
        std::vector<UInt8> bytes;
        ASSERT_TRUE(media::ReadFileBytes(Fixture(name), bytes));
        // Cuts the file at every third length, from nothing at all upwards.
        for (size_t n = 0; n < bytes.size(); n += 3) {
            for (int flip = 0; flip < 2; ++flip) {
                std::vector<UInt8> bad(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
                // The second pass also changes a byte in the middle of what is left: with n = 9
                // that is byte 4. An empty file has no byte to change.
                if (flip && !bad.empty()) bad[n / 2] ^= 0x5A;
                // The format is sniffed again from the damaged bytes and may come out as unknown;
                // the calls below get it all the same. Their results are not checked, because
                // getting through is the whole test.
                media::ImageFormat f = media::SniffFormat(bad.data(), bad.size());
                media::ImageHeader h;
                media::ReadHeader(f, bad.data(), bad.size(), h);
                PixMapHandle pm = media::DecodeImage(f, bad.data(), bad.size());
                qd::DisposePixMapWithPixels(pm);
            }
        }
    }
}

TEST(GraphicsImport, DrawsThroughMatrixSourceRectAndModes)
{
    Importer imp(Fixture("quadrants.png"));
    ASSERT_NE(imp.gi, nullptr);
    // Twice the size, then a quarter turn about the centre of the destination.
    World w(32, 16, 16);
    // From 8 by 6 to 16 by 12 doubles both sides, and the image starts two rows down.
    Rect src = R(0, 0, 8, 6), dst = R(0, 2, 16, 14);
    MatrixRecord m;
    SetIdentityMatrix(&m);
    MapMatrix(&m, &src, &dst);
    GraphicsImportSetMatrix(imp.gi, &m);
    GraphicsImportSetGraphicsMode(imp.gi, srcCopy, nullptr);
    ASSERT_EQ(GraphicsImportDraw(imp.gi), noErr);
    // Pixel 2,3 comes from 1,0 in the source, red, and 13,13 from 6,5, black. Row 0 lies above the
    // destination and stays white.
    EXPECT_EQ(w.rgb(2, 3), 0xFF0000u);
    EXPECT_EQ(w.rgb(13, 13), 0u);
    EXPECT_EQ(w.rgb(5, 0), 0xFFFFFFu);

    World turned(32, 16, 16);
    // The turn is about 0,0, so the centre 8,8 is moved there first and back afterwards. In
    // another order the image would swing out of the port.
    TranslateMatrix(&m, IntToFixed(-8), IntToFixed(-8));
    RotateMatrix(&m, IntToFixed(90), 0, 0);
    TranslateMatrix(&m, IntToFixed(8), IntToFixed(8));
    GraphicsImportSetMatrix(imp.gi, &m);
    ASSERT_EQ(GraphicsImportDraw(imp.gi), noErr);
    // Clockwise: the top-left red quadrant ends at the top right.
    EXPECT_EQ(turned.rgb(10, 3), 0xFF0000u);
    // Turned back, 5,12 lies near 12,10 in the upright drawing and so near 6,4 in the source: the
    // black quarter.
    EXPECT_EQ(turned.rgb(5, 12), 0u);

    // A source rectangle picks the part that is drawn; straight alpha keeps what is behind
    // transparent pixels, transparent mode keeps what is behind the key colour.
    World part(32, 8, 6);
    // Grey behind the image tells pixels that were left alone from those drawn white.
    RGBColor grey = C(0x808080);
    RGBForeColor(&grey);
    Rect all = R(0, 0, 8, 6);
    PaintRect(&all);
    SetIdentityMatrix(&m);
    GraphicsImportSetMatrix(imp.gi, &m);
    Rect right = R(4, 0, 8, 6);
    GraphicsImportSetSourceRect(imp.gi, &right);
    GraphicsImportSetGraphicsMode(imp.gi, graphicsModeStraightAlpha, nullptr);
    ASSERT_EQ(GraphicsImportDraw(imp.gi), noErr);
    // The source rectangle chooses pixels but does not move them: the left half stays grey, and
    // green appears at 5,1 where it is in the whole image. Pixel 7,0 is transparent and shows the
    // grey.
    EXPECT_EQ(part.rgb(1, 1), 0x808080u);
    EXPECT_EQ(part.rgb(5, 1), 0x00C800u);
    EXPECT_EQ(part.rgb(7, 0), 0x808080u);
    // Null brings back the whole image.
    GraphicsImportSetSourceRect(imp.gi, nullptr);
    RGBColor key = C(0x0000FF);
    GraphicsImportSetGraphicsMode(imp.gi, transparent, &key);
    ASSERT_EQ(GraphicsImportDraw(imp.gi), noErr);
    EXPECT_EQ(part.rgb(1, 1), 0xFF0000u);
    // The bottom left quarter is blue, the key colour, so the grey there remains.
    EXPECT_EQ(part.rgb(1, 4), 0x808080u);
}

TEST(GraphicsExport, WritesJpegPictAndPngThatReadBackWithTheirSettings)
{
    World w(32, 40, 30);
    for (SInt16 q = 0; q < 4; ++q) {
        RGBColor c = C(kQuadrants[q]);
        RGBForeColor(&c);
        // Quarters of 20 by 15 in the order of kQuadrants: q = 1 starts at 20,0 and q = 2 at 0,15.
        Rect r = R(static_cast<SInt16>((q % 2) * 20), static_cast<SInt16>((q / 2) * 15), static_cast<SInt16>((q % 2) * 20 + 20),
                   static_cast<SInt16>((q / 2) * 15 + 15));
        PaintRect(&r);
    }
    testing_support::TempDir dir;
    for (OSType type : {OSType('JPEG'), OSType('PICT'), OSType('PNGf')}) {
        GraphicsExportComponent ge = nullptr;
        ASSERT_EQ(OpenADefaultComponent(GraphicsExporterComponentType, type, &ge), noErr);
        std::string path = dir / (type == 'JPEG' ? "out.jpg" : type == 'PICT' ? "out.pict" : "out.png");
        // Input, settings and file are only set here; the export below reads them, so it comes
        // last.
        GraphicsExportSetInputGWorld(ge, w.get());
        GraphicsExportSetCompressionQuality(ge, codecMaxQuality);
        GraphicsExportSetResolution(ge, IntToFixed(300), IntToFixed(300));
        GraphicsExportSetOutputFile(ge, path);
        UInt32 written = 0;
        ASSERT_EQ(GraphicsExportDoExport(ge, &written), noErr);
        EXPECT_GT(written, 0u);
        CloseComponent(ge);

        Importer back(path);
        ASSERT_NE(back.gi, nullptr);
        ImageDescriptionHandle desc = nullptr;
        ASSERT_EQ(GraphicsImportGetImageDescription(back.gi, &desc), noErr);
        // PNG holds resolution in whole pixels per metre, where 300 to the inch would be 11811.02,
        // so it is not asked for an exact 300.
        if (type != 'PNGf') {
            EXPECT_EQ((**desc).hRes, IntToFixed(300)) << std::hex << type;
        }
        DisposeHandle(reinterpret_cast<Handle>(desc));
        World r(32, 40, 30);
        ASSERT_EQ(GraphicsImportDraw(back.gi), noErr);
        // The samples keep clear of the seams at 20 across and 15 down, where JPEG mixes the
        // colours: the nearest columns are 17 and 22, the nearest rows 12 and 17.
        for (SInt16 y = 2; y < 30; y += 5)
            for (SInt16 x = 2; x < 40; x += 5) EXPECT_TRUE(Near(r.rgb(x, y), w.rgb(x, y), type == 'JPEG' ? 8 : 0)) << x << "," << y;

        std::string magick = ImageMagick();
        if (type == 'PNGf') continue;
        // Without ImageMagick the outside check is left out, unless the run demands its tools.
        if (magick.empty()) {
            if (testing_support::ToolsRequired()) ADD_FAILURE() << "ImageMagick is not installed";
            continue;
        }
        // The PICT: prefix names the format outright, and the quotes keep a path with spaces in
        // one piece.
        std::string cmd = magick + " '" + (type == 'PICT' ? "PICT:" : "") + path + "' -depth 8 '" + (dir / "im.ppm") + "' 2>/dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        int iw = 0, ih = 0;
        std::vector<UInt8> rgb;
        ASSERT_TRUE(ReadPPM(dir / "im.ppm", iw, ih, rgb));
        ASSERT_EQ(iw, 40);
        ASSERT_EQ(ih, 30);
        for (SInt16 y = 0; y < 30; ++y)
            for (SInt16 x = 0; x < 40; ++x) {
                // The PPM pixels are packed, three bytes each: pixel 1,2 starts at (2 * 40 + 1) *
                // 3 = 243.
                size_t i = (static_cast<size_t>(y) * 40 + static_cast<size_t>(x)) * 3;
                UInt32 v = (UInt32(rgb[i]) << 16) | (UInt32(rgb[i + 1]) << 8) | rgb[i + 2];
                // ImageMagick decodes JPEG itself: its pixels match ours within a step or two.
                EXPECT_TRUE(Near(v, r.rgb(x, y), type == 'JPEG' ? 3 : 0)) << std::hex << type << " " << std::dec << x << "," << y;
            }
    }
    qd::JpegInfo info;
    std::vector<UInt8> jpg;
    ASSERT_TRUE(media::ReadFileBytes(dir / "out.jpg", jpg));
    ASSERT_TRUE(qd::ReadJpegInfo(jpg.data(), jpg.size(), info));
    // Unit 1 means dots per inch, so the density is the 300 that was set.
    EXPECT_EQ(info.densityUnit, 1);
    EXPECT_EQ(info.xDensity, 300);
}

TEST(ImageCompression, JpegRoundTripAndBufferLimits)
{
    World w(32, 24, 16);
    RGBColor c = C(0x3366AA);
    RGBForeColor(&c);
    Rect all = R(0, 0, 24, 16);
    PaintRect(&all);
    PixMapHandle pm = w.pm();
    (**pm).hRes = (**pm).vRes = IntToFixed(300);
    SInt32 max = 0;
    // An upper bound for the compressed size, asked for before compressing so that the buffer is
    // sure to be large enough.
    ASSERT_EQ(GetMaxCompressionSize(pm, &all, 32, codecNormalQuality, kJPEGCodecType, bestCompressionCodec, &max), noErr);
    std::vector<char> buffer(static_cast<size_t>(max));
    // Four bytes are too few for a description; FCompressImage sizes the handle itself. dh and
    // desc are one handle, disposed of once at the end.
    Handle dh = NewHandle(4);
    auto desc = reinterpret_cast<ImageDescriptionHandle>(dh);
    ASSERT_EQ(FCompressImage(pm, &all, 32, codecNormalQuality, kJPEGCodecType, bestCompressionCodec, nullptr, 16, max,
                             nullptr, nullptr, desc, buffer.data()),
              noErr);
    EXPECT_EQ((**desc).cType, kJPEGCodecType);
    EXPECT_EQ((**desc).width, 24);
    EXPECT_EQ((**desc).hRes, IntToFixed(300));
    EXPECT_GT((**desc).dataSize, 0);
    // Ten bytes cannot hold the image. The decompression below uses the same buffer and
    // description, so the refused call must leave the first result usable.
    EXPECT_EQ(FCompressImage(pm, &all, 32, codecNormalQuality, kJPEGCodecType, bestCompressionCodec, nullptr, 16, 10,
                             nullptr, nullptr, desc, buffer.data()),
              codecSpoolErr);
    World out(32, 48, 32);
    Rect big = R(0, 0, 48, 32);
    ASSERT_EQ(DecompressImage(buffer.data(), desc, out.pm(), &all, &big, srcCopy, nullptr), noErr);
    // Drawn at twice the size, 40,30 comes from 20,15 in the original.
    EXPECT_TRUE(Near(out.rgb(40, 30), 0x3366AA, 6));
    (**desc).cType = 'rle ';
    // The bytes are still the good JPEG; the changed type alone makes the call fail.
    EXPECT_EQ(DecompressImage(buffer.data(), desc, out.pm(), &all, &big, srcCopy, nullptr), noCodecErr);
    DisposeHandle(dh);
    EXPECT_EQ(JpegQualityFor(codecNormalQuality), 53);
    EXPECT_EQ(JpegQualityFor(codecMaxQuality), 100);
}

TEST(GraphicsImport, OpensFilesBySpecification)
{
    FSSpec spec;
    ASSERT_EQ(files::FSSpecFromPath(Fixture("quadrants.gif"), &spec), noErr);
    GraphicsImportComponent gi = nullptr;
    ASSERT_EQ(GetGraphicsImporterForFile(&spec, &gi), noErr);
    ASSERT_NE(gi, nullptr);
    Rect nb;
    EXPECT_EQ(GraphicsImportGetNaturalBounds(gi, &nb), noErr);
    EXPECT_EQ(nb, R(0, 0, 8, 6));
    CloseComponent(gi);
}

TEST(FontManager, FontContainersAreTheFontFiles)
{
    FSSpec spec;
    ASSERT_EQ(FMGetFontContainer(kFontIDJapaneseMincho, &spec), noErr);
    std::string path;
    ASSERT_EQ(files::PathFromFSSpec(spec, path), noErr);
    EXPECT_EQ(path, qd::FontFilePath(kFontIDJapaneseMincho));
    // An unknown font is an error and does not get another font's file.
    EXPECT_NE(FMGetFontContainer(12345, &spec), noErr);
}

TEST(GraphicsImport, LargeJpegsDecodeReducedAndDamageIsReported)
{
    // A 400 x 300 photo: left half red, right half blue.
    World src(32, 400, 300);
    RGBColor red = C(0xFF0000), blue = C(0x0000FF);
    Rect left = R(0, 0, 200, 300), right = R(200, 0, 400, 300);
    RGBForeColor(&red);
    PaintRect(&left);
    RGBForeColor(&blue);
    PaintRect(&right);
    std::vector<UInt8> jpeg;
    ASSERT_EQ(qd::EncodeJpeg(src.bits(), R(0, 0, 400, 300), 90, 72, jpeg), noErr);

    auto open = [](const std::vector<UInt8>& bytes, OSType type) {
        Handle h = NewHandle(static_cast<Size>(bytes.size()));
        std::memcpy(*h, bytes.data(), bytes.size());
        ComponentInstance gi = nullptr;
        EXPECT_EQ(OpenADefaultComponent(GraphicsImporterComponentType, type, &gi), noErr);
        GraphicsImportSetDataHandle(gi, h);
        // The importers are used after this, so the tests count on their not needing the handle
        // any more.
        DisposeHandle(h);
        return gi;
    };
    ComponentInstance gi = open(jpeg, 'JPEG');
    // The whole photo has 120000 pixels, its half size 200 x 150 = 30000. That equals the limit
    // and is allowed.
    ASSERT_EQ(GraphicsImportSetMaxDecodedPixels(gi, 30000), noErr);
    Boolean valid = false;
    ASSERT_EQ(GraphicsImportValidate(gi, &valid), noErr);
    EXPECT_TRUE(valid);
    PixMapHandle pm = GraphicsImportGetDecodedPixMap(gi);
    ASSERT_NE(pm, nullptr);
    EXPECT_EQ((**pm).bounds, R(0, 0, 200, 150));
    Rect nb;
    GraphicsImportGetNaturalBounds(gi, &nb);
    // Natural bounds stay those of the full photo however small it was decoded, so source
    // rectangles and matrices need not know about the reduction.
    EXPECT_EQ(nb, R(0, 0, 400, 300));
    {
        World dst(32, 40, 30);
        Rect half = R(200, 0, 400, 300);  // the natural coordinates of the right half
        GraphicsImportSetSourceRect(gi, &half);
        MatrixRecord m;
        SetIdentityMatrix(&m);
        Rect to = R(0, 0, 40, 30);
        MapMatrix(&m, &half, &to);
        GraphicsImportSetMatrix(gi, &m);
        ASSERT_EQ(GraphicsImportDraw(gi), noErr);
        // Column 5 is 200 + 5 * 10 = 250 in the photo and 125 in the reduced pixels, past the
        // colour edge at 100. It is blue only if the source rectangle is scaled down as well.
        EXPECT_TRUE(Near(dst.rgb(5, 15), 0x0000FF, 40)) << std::hex << dst.rgb(5, 15);
        EXPECT_TRUE(Near(dst.rgb(35, 15), 0x0000FF, 40));
    }
    // Beyond even an eighth: not decoded.
    GraphicsImportSetMaxDecodedPixels(gi, 100);
    // An eighth is still about 50 by 38, some 1900 pixels.
    GraphicsImportValidate(gi, &valid);
    EXPECT_FALSE(valid);
    EXPECT_NE(GraphicsImportDraw(gi), noErr);
    CloseComponent(gi);

    // A JPEG cut short still draws what it has, but is not valid.
    std::vector<UInt8> cut(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() * 2 / 3));
    gi = open(cut, 'JPEG');
    GraphicsImportValidate(gi, &valid);
    EXPECT_FALSE(valid);
    CloseComponent(gi);

    // Formats without scaled decoding are refused beyond the limit.
    std::vector<UInt8> png;
    ASSERT_TRUE(media::ReadFileBytes(Fixture("quadrants.png"), png));
    gi = open(png, 'PNGf');
    GraphicsImportValidate(gi, &valid);
    EXPECT_TRUE(valid);
    // The image has 8 x 6 = 48 pixels, one more than this. The limit is lowered after a good
    // validation, which must not be remembered as the answer.
    GraphicsImportSetMaxDecodedPixels(gi, 47);
    GraphicsImportValidate(gi, &valid);
    EXPECT_FALSE(valid);
    CloseComponent(gi);
}

TEST(GraphicsImport, DrawingAgainWithAnotherClipGivesWhatAFreshDrawingGives)
{
    Importer imp(Fixture("quadrants.png"));
    ASSERT_NE(imp.gi, nullptr);
    MatrixRecord m;
    SetIdentityMatrix(&m);
    Rect src = R(0, 0, 8, 6), dst = R(3, 2, 27, 20);
    MapMatrix(&m, &src, &dst);
    // The image is drawn at three times its size, 24 by 18, and turned about its centre, 15,11. At
    // 17 degrees pixels have to be sampled and cannot simply be copied.
    RotateMatrix(&m, IntToFixed(17), IntToFixed(15), IntToFixed(11));
    GraphicsImportSetMatrix(imp.gi, &m);
    GraphicsImportSetGraphicsMode(imp.gi, graphicsModeStraightAlpha, nullptr);
    RGBColor grey = C(0x808080);
    World fresh(32, 30, 24);
    RGBForeColor(&grey);
    Rect all = R(0, 0, 30, 24);
    PaintRect(&all);
    ASSERT_EQ(GraphicsImportDraw(imp.gi), noErr);
    const std::vector<UInt8> expected = fresh.bytes();

    World again(32, 30, 24);
    RGBForeColor(&grey);
    PaintRect(&all);
    Rect left = R(0, 0, 12, 24);
    // The first drawing reaches only columns 0 to 11. The second has the same matrix and a wider
    // clip, so it needs pixels the first did not show.
    ClipRect(&left);
    ASSERT_EQ(GraphicsImportDraw(imp.gi), noErr);
    ClipRect(&all);
    ASSERT_EQ(GraphicsImportDraw(imp.gi), noErr);  // over the left part again: straight alpha blends twice there
    World twice(32, 30, 24);
    RGBForeColor(&grey);
    PaintRect(&all);
    ASSERT_EQ(GraphicsImportDraw(imp.gi), noErr);
    // A repeat with matrix and clip unchanged must match byte for byte.
    EXPECT_EQ(twice.bytes(), expected);
    // The right part of "again" was drawn once, from the kept pixels: as fresh.
    for (SInt16 y = 0; y < 24; ++y)
        for (SInt16 x = 12; x < 30; ++x) EXPECT_EQ(again.rgb(x, y), fresh.rgb(x, y)) << x << "," << y;

    // Another matrix samples again.
    SetIdentityMatrix(&m);
    GraphicsImportSetMatrix(imp.gi, &m);
    World plain(32, 8, 6);
    ASSERT_EQ(GraphicsImportDraw(imp.gi), noErr);
    // Under the old matrix this pixel lies outside the image and would stay white.
    EXPECT_EQ(plain.rgb(1, 1), 0xFF0000u);
}
