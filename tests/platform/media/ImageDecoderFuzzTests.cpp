// Fuzzing the image decoders (JPEG, PNG, GIF, TIFF) through the graphics importers, as the
// picture object opens pictures: bounds and description read, the image validated within the
// program's pixel limit, drawn scaled and turned into a small port and drawn again as a
// picture.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/MacMemory.h"
#include "platform/media/Components.h"
#include "platform/media/ImageCodecs.h"
#include "platform/qd/GWorld.h"
#include "platform/qd/JpegCodec.h"
#include "platform/qd/Pictures.h"
#include "tests/platform/qd/QDTestSupport.h"
#include "tests/support/FuzzMutator.h"
#include "tests/support/TestSupport.h"

using namespace qdtest;

namespace {

// Opens the bytes with the importer of the format they look like; false when none takes them.
bool ImportAndDraw(const std::string& bytes)
{
    const auto* data = reinterpret_cast<const UInt8*>(bytes.data());
    const media::ImageFormat format = media::SniffFormat(data, bytes.size());
    if (format == media::ImageFormat::Unknown) return false;
    Handle h = NewHandle(static_cast<Size>(bytes.size()));
    if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
    ComponentInstance gi = nullptr;
    EXPECT_EQ(OpenADefaultComponent(GraphicsImporterComponentType, media::FormatSubType(format), &gi), noErr);
    bool drawn = false;
    if (gi && GraphicsImportSetDataHandle(gi, h) == noErr) {
        GraphicsImportSetMaxDecodedPixels(gi, 4000000);
        Rect natural{};
        ImageDescriptionHandle desc = nullptr;
        if (GraphicsImportGetImageDescription(gi, &desc) == noErr) DisposeHandle(reinterpret_cast<Handle>(desc));
        Boolean valid = false;
        GraphicsImportValidate(gi, &valid);
        if (GraphicsImportGetNaturalBounds(gi, &natural) == noErr && natural.right > natural.left &&
            natural.bottom > natural.top) {
            World port(32, 40, 30);
            Rect to{2, 3, 28, 37};
            MatrixRecord m;
            SetIdentityMatrix(&m);
            MapMatrix(&m, &natural, &to);
            GraphicsImportSetMatrix(gi, &m);
            drawn = GraphicsImportDraw(gi) == noErr;
            // A quarter turn about the port's centre, through half the image.
            Rect half = natural;
            half.right = static_cast<SInt16>(natural.left + (natural.right - natural.left + 1) / 2);
            GraphicsImportSetSourceRect(gi, &half);
            TranslateMatrix(&m, IntToFixed(-20), IntToFixed(-15));
            RotateMatrix(&m, IntToFixed(90), 0, 0);
            TranslateMatrix(&m, IntToFixed(20), IntToFixed(15));
            GraphicsImportSetMatrix(gi, &m);
            GraphicsImportDraw(gi);
            GraphicsImportSetSourceRect(gi, nullptr);
            PicHandle pic = nullptr;
            if (GraphicsImportGetAsPicture(gi, &pic) == noErr && pic) {
                DrawPicture(pic, &to);
                KillPicture(pic);
            }
        }
    }
    if (gi) CloseComponent(gi);
    DisposeHandle(h);
    // The decoder itself, whole and at an eighth.
    bool damaged = false;
    qd::DisposePixMapWithPixels(media::DecodeImage(format, data, bytes.size(), 8, &damaged));
    return drawn;
}

TEST(ImageDecoderFuzz, MutatedImagesOfEveryFormatDrawOrAreRefused)
{
    std::vector<std::string> seeds;
    for (const char* name : {"quadrants.png", "quadrants.gif", "quadrants.tif", "quadrants.jpg"})
        seeds.push_back(testing_support::ReadAll(testing_support::FixturePath(std::string("qd/") + name)));
    // A larger photo, for the JPEG decoder's scaling and its tables.
    World photo(32, 64, 48);
    RGBColor red = C(0xFF0000), blue = C(0x0040C0);
    Rect left = R(0, 0, 32, 48), right = R(32, 0, 64, 48);
    RGBForeColor(&red);
    PaintRect(&left);
    RGBForeColor(&blue);
    PaintOval(&right);
    std::vector<UInt8> jpeg;
    ASSERT_EQ(qd::EncodeJpeg(photo.bits(), R(0, 0, 64, 48), 80, 72, jpeg), noErr);
    seeds.emplace_back(jpeg.begin(), jpeg.end());
    for (const std::string& s : seeds) ASSERT_TRUE(ImportAndDraw(s));

    int drawn = 0;
    const int n = testing_support::RunFuzz(seeds, "media/fuzz", 3000, 20270109u, [&](const std::string& bytes) {
        if (ImportAndDraw(bytes)) ++drawn;
    });
    testing_support::ExpectFuzzReach(drawn, n);
}

}  // namespace
