// A phone photo stored on its side with an Exif orientation: on the card it is upright in the
// design, the JPEG export and the printed page, while the card keeps the file's own bytes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "PowerPlantLibX/Headers/UGWorldGuards.h"
#include "card/CDOPicture.h"
#include "card/CDispObjRegistrar.h"
#include "card/CSharedGraphicsData.h"
#include "card/PrintUtils.h"
#include "card/TDOCreator.h"
#include "design/PictureExport.h"
#include "platform/core/MacMemory.h"
#include "platform/files/FileSystem.h"
#include "platform/framework/LHandleStream.h"
#include "platform/framework/UFrameworkClasses.h"
#include "platform/print/Printing.h"
#include "platform/qd/JpegCodec.h"
#include "platform/qd/PNGWriter.h"
#include "platform/resources/Resources.h"
#include "tests/card/CardFixture.h"
#include "tests/platform/media/ExifPhoto.h"
#include "tests/platform/print/PrintTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace cardtest;
using namespace exiftest;

namespace {

// The result code is not checked. Callers also pass paths where no file exists yet, such as the
// export target.
FSSpec SpecOf(const std::string& path)
{
    FSSpec spec{};
    files::FSSpecFromPath(path, &spec);
    return spec;
}

// PrintToFile is installed as a plain function pointer and cannot capture anything, so the output
// path reaches it through this global. Set it before printing starts.
std::string gPrintPath;
// Takes the place of the print dialog: it fills in the choice so that the job goes to a file, and
// returns true without asking anyone.
bool PrintToFile(pm::PrintChoice& ioChoice, UInt32, UInt32)
{
    ioChoice.printerID = "file";
    ioChoice.toFile = true;
    ioChoice.filePath = gPrintPath;
    return true;
}

// Weighted brightness from 0 to 255. The weights add up to 1000, so a grey keeps its value, while
// pure red gives 255 * 299 / 1000 = 76. It lets colours be compared with the printed page, which
// is read back in grey only.
int Grey(UInt32 rgb) { return (((rgb >> 16) & 0xFF) * 299 + ((rgb >> 8) & 0xFF) * 587 + (rgb & 0xFF) * 114) / 1000; }

// Opens the main resource file once for the whole suite and makes it current before the framework
// classes are registered. The temporary directory belongs to each test.
class PhotoOnCard : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        FSSpec spec;
        ASSERT_EQ(files::FSSpecFromPath(QM_MAIN_RESOURCES, &spec), noErr);
        sMainFile = FSpOpenResFile(&spec, fsRdPerm);
        ASSERT_NE(sMainFile, kResFileNotOpened);
        UseResFile(sMainFile);
        RegisterFrameworkClasses();
    }
    static void TearDownTestSuite()
    {
        // Teardown may follow a setup that stopped at a failed open, so there may be nothing to
        // close.
        if (sMainFile != kResFileNotOpened) CloseResFile(sMainFile);
        sMainFile = kResFileNotOpened;
    }
    static inline ResFileRefNum sMainFile = kResFileNotOpened;

    testing_support::TempDir mDir;
};

}  // namespace

// Follows one picture through four outputs: the card on screen, the JPEG, the printed page and the
// object stream. The first three are sampled at the same four points; the last is checked for
// unchanged bytes and size.
TEST_F(PhotoOnCard, APhotoTakenUprightIsPlacedDrawnExportedAndPrintedUpright)
{
    // The phone held upright: stored 80 x 60 with orientation 6, shown 60 x 80.
    const std::vector<UInt8> bytes = WithExif(StoredPhoto(80, 60), ExifBlock(6, false));
    const std::string path = mDir / "IMG_0001.JPG";
    testing_support::WriteAll(path, std::string(bytes.begin(), bytes.end()));

    Card c;
    TDOCreator<CDOPicture> photo(*c.site, true);
    photo->setPictFile(SpecOf(path), false);
    Rect natural;
    photo->GetDefaultClipRect(natural);
    // Rect is ordered top, left, bottom, right, so this means 80 high and 60 wide: the shown size,
    // not the stored one.
    EXPECT_EQ(natural, (Rect{0, 0, 80, 60})) << "placed at its shown size";
    const Rect placed = Frame(*photo.get());
    EXPECT_EQ(placed.right - placed.left, 60);
    EXPECT_EQ(placed.bottom - placed.top, 80);
    // Bigger on the card: 120 x 160 pixels of the 325 x 482 site.
    const Rect frame{40, 100, 200, 220};
    // The frame runs from 100 to 220 across and from 40 to 200 down, twice the shown size in both
    // directions, so the proportions stay the same.
    photo->PlaceInSuperImageAt(frame.left, frame.top, false);
    photo->ResizeFrameTo(120, 160, false);
    photo->SetUserCon(1);
    c.site->addObject(*photo.get(), false);

    // Shown upright: blue top left, red top right, yellow bottom left, green bottom right.
    const UInt32 shown[4] = {kBlue, kRed, kYellow, kGreen};
    // Where the quarters' middles are, as fractions of the site.
    auto corners = [&](auto pixel, double sx, double sy) {
        // Each quarter of the 120 x 160 frame is 60 x 80, so the middles lie 30 and 90 across and
        // 40 and 120 down from its corner: x 130 or 190, y 80 or 160 on the card. Sampling there
        // keeps well away from the edges, where colours blend.
        const double xs[2] = {frame.left + 30.0, frame.left + 90.0}, ys[2] = {frame.top + 40.0, frame.top + 120.0};
        std::vector<UInt32> out;
        // Rows outside, columns inside: this gives top left, top right, bottom left, bottom right,
        // the order of shown[].
        for (double y : ys)
            for (double x : xs) out.push_back(pixel(static_cast<int>(x * sx), static_cast<int>(y * sy)));
        return out;
    };
    {
        std::unique_ptr<LGWorld> screen(MakeObjectImage(*c.site, 32));
        // The locker has to stay alive while pm is read. Being declared after the world, it is
        // also destroyed before it.
        CPixelLocker lock(*screen);
        PixMapHandle pm = lock;
        // Set QM_DUMP_PICTURES to an existing directory to look at the drawn card.
        if (const char* dump = std::getenv("QM_DUMP_PICTURES")) qd::WritePNG(pm, std::string(dump) + "/photo-on-card.png");
        const auto got = corners([&](int x, int y) { return qd::GetPixelRGB(reinterpret_cast<const BitMap*>(*pm), x, y); }, 1, 1);
        for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(Grey(got[k]), Grey(shown[k]), 20) << "on the card, quarter " << k;
    }

    // The JPEG export at 300 dpi.
    const std::string jpeg = mDir / "card.jpg";
    SaveSiteToJpeg(*c.site, SpecOf(jpeg));
    {
        const std::string file = testing_support::ReadAll(jpeg);
        qd::JpegInfo info;
        PixMapHandle pm = qd::DecodeJpeg(reinterpret_cast<const UInt8*>(file.data()), file.size(), &info);
        ASSERT_NE(pm, nullptr);
        // Pixels per card unit, taken from the real width of the export. At 300 dpi this is about
        // 300 / 72 = 4.17, so the point (130, 80) is read near (541, 333).
        const double s = info.width / 325.0;
        const auto got = corners([&](int x, int y) { return qd::GetPixelRGB(reinterpret_cast<const BitMap*>(*pm), x, y); }, s, s);
        for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(Grey(got[k]), Grey(shown[k]), 24) << "exported, quarter " << k;
        // DecodeJpeg hands over a pixmap that no object owns here, so it is released by hand after
        // the last sample.
        qd::DisposePixMapWithPixels(pm);
    }

    // Printed to a PDF file at the file printer's 600 dpi and read back at 150 dpi.
    QM_NEED_TOOL(!print_test::RunCommand("command -v pdfinfo pdftoppm").empty(), "poppler-utils is not installed");
    gPrintPath = mDir / "card.pdf";
    // These print settings are global. They must be in place before printView runs and are put
    // back afterwards, so that later tests do not print to this file.
    pm::SetUseCups(false);
    pm::SetPrintDialog(&PrintToFile);
    SetPrinterPaper(kPostcardPaper, 0);
    {
        // Printing works on a separate view made from the site, which is gone again before the
        // page is read.
        std::unique_ptr<CSiteView> copy(c.site->getPrintView());
        SPrintViewParam param;
        printView(*copy, param);
    }
    pm::SetPrintDialog(nullptr);
    pm::SetUseCups(true);
    const print_test::GreyImage page = print_test::RenderPage(gPrintPath, 1, 150, mDir.path());
    ASSERT_GT(page.width, 0);
    const double s = page.width / 325.0;
    // The rendered page already holds grey values, so they are compared with Grey(shown) directly,
    // without converting them again.
    const auto got = corners([&](int x, int y) { return static_cast<UInt32>(page.at(x, y)); }, s, s);
    for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(static_cast<int>(got[k]), Grey(shown[k]), 24) << "printed, quarter " << k;

    // The card keeps the file's bytes as they were, through its stream too.
    auto same = [&](CDOPicture& p) {
        // The length is compared before memcmp, which keeps the comparison inside the handle.
        Handle h = p.GetData()->GetImageBytes();
        return h && GetHandleSize(h) == static_cast<Size>(bytes.size()) && std::memcmp(*h, bytes.data(), bytes.size()) == 0;
    };
    EXPECT_TRUE(same(*photo.get()));
    LHandleStream out;
    CDispObjRegistrar::writeObjects(*c.site, out, false);
    Card other;
    // Empties the second card first, so a picture found on it later can only have come from the
    // stream.
    other.site->deleteAllObject();
    // Writing leaves the marker at the end of the data; reading has to start again from the
    // beginning.
    out.SetMarker(0, streamFrom_Start);
    CDispObjRegistrar::readObjects(*other.site, out, false);
    CDOPicture* back = nullptr;
    for (LPane* p : other.site->GetSubPanes())
        if (auto* pic = dynamic_cast<CDOPicture*>(p)) back = pic;
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(same(*back));
    back->GetDefaultClipRect(natural);
    // The size is still the upright one after the round trip, so the orientation is applied again
    // from the unchanged bytes.
    EXPECT_EQ(natural, (Rect{0, 0, 80, 60}));
}
