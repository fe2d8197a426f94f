// Addressee cards printed to a real CUPS queue: the print copy of the address site, one panel
// per selected record, through printView to a queue of a scheduler of the test's own; the job
// that arrives is read back page by page and the ink measured against the layout.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/card/CardFixture.h"
#include "address/CAddressDoc.h"
#include "address/CPreference.h"
#include "card/CDOPicture.h"
#include "card/CPostcardSite.h"
#include "card/TDOCreator.h"
#include "addressee/CAddressSite.h"
#include "card/PrintUtils.h"
#include "platform/core/PascalString.h"
#include "platform/files/FileSystem.h"
#include "platform/framework/UFrameworkClasses.h"
#include "platform/print/Printing.h"
#include "platform/resources/Resources.h"
#include "tests/platform/print/PrintTestSupport.h"
#include "tests/platform/print/PrivateCupsServer.h"
#include "tests/support/TestSupport.h"

using print_test::PrivateCupsServer;
using testing_support::PStr;
using testing_support::SJP;

namespace {

constexpr const char* kQueue = "qm-postcard";

bool PrintToQueue(pm::PrintChoice& ioChoice, UInt32 minPage, UInt32 maxPage)
{
    ioChoice.printerID = kQueue;
    ioChoice.toFile = false;
    ioChoice.firstPage = minPage;
    ioChoice.lastPage = maxPage;
    return true;
}

std::string gPdfPath;
bool PrintToPdfFile(pm::PrintChoice& ioChoice, UInt32 minPage, UInt32 maxPage)
{
    ioChoice.printerID = "file";
    ioChoice.toFile = true;
    ioChoice.filePath = gPdfPath;
    ioChoice.firstPage = minPage;
    ioChoice.lastPage = maxPage;
    return true;
}

SAddressData Record(const char* zip, const char* name, const char* address)
{
    SAddressData r;
    r.SetField(kAddrZip, PStr(zip));
    r.SetField(kAddrName, SJP(name));
    r.SetField(kAddrHonorific, SJP("様"));
    r.SetField(kAddrAddress1, SJP(address));
    return r;
}

// A picture of the fixture's four colours on the design, at the frame (points).
void AddPicture(cardtest::Card& ioCard, const Rect& inFrame)
{
    TDOCreator<CDOPicture> p(*ioCard.site, true);
    FSSpec spec{};
    ASSERT_EQ(files::FSSpecFromPath(testing_support::FixturePath("qd/quadrants.png"), &spec), noErr);
    p->setPictFile(spec, false);
    p->PlaceInSuperImageAt(inFrame.left, inFrame.top, false);
    p->ResizeFrameTo(static_cast<SInt16>(inFrame.right - inFrame.left), static_cast<SInt16>(inFrame.bottom - inFrame.top),
                     false);
    p->SetUserCon(1);
    ioCard.site->addObject(*p.get(), false);
}

// The bounds of what is not white in the rectangle of a page (pixels): left, top, right, bottom,
// all -1 when it is white.
struct Ink {
    int left = -1, top = -1, right = -1, bottom = -1;
};
Ink InkBounds(const print_test::GreyImage& inPage, int inLeft, int inTop, int inRight, int inBottom)
{
    Ink ink;
    for (int y = std::max(0, inTop); y < std::min(inPage.height, inBottom); ++y)
        for (int x = std::max(0, inLeft); x < std::min(inPage.width, inRight); ++x)
            if (inPage.at(x, y) < 200) {
                if (ink.left < 0 || x < ink.left) ink.left = x;
                if (ink.top < 0) ink.top = y;
                ink.right = std::max(ink.right, x);
                ink.bottom = y;
            }
    return ink;
}

// A field's frame in tenths of a millimetre on the portrait card: top, left, bottom, right.
struct Area {
    int top, left, bottom, right;
};

// The dark pixels of a 600 dpi page inside the area, widened by the margin (tenths of a mm).
int InkIn(const print_test::GreyImage& page, const Area& a, int margin = 0)
{
    const auto px = [](int dm) { return dm * 600 / 254; };
    int n = 0;
    for (int y = std::max(0, px(a.top - margin)); y < std::min(page.height, px(a.bottom + margin)); ++y)
        for (int x = std::max(0, px(a.left - margin)); x < std::min(page.width, px(a.right + margin)); ++x)
            if (page.at(x, y) < 128) ++n;
    return n;
}

class CupsAddressee : public ::testing::Test {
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
        if (sMainFile != kResFileNotOpened) CloseResFile(sMainFile);
        sMainFile = kResFileNotOpened;
    }
    static inline ResFileRefNum sMainFile = kResFileNotOpened;

    void SetUp() override
    {
        setenv("XDG_CONFIG_HOME", mDir.path().c_str(), 1);
        setenv("TMPDIR", mDir.path().c_str(), 1);
        Str255 name;
        pstr::Assign(name, "Quellmarin Prefs");
        CPreference::SetFileName(name);
    }
    void TearDown() override
    {
        pm::SetPrintDialog(nullptr);
        CPreference::SetFileName(nullptr);
        ClearPaperRect();
        ClearPageRect();
        unsetenv("TMPDIR");
    }

    // Prints the view through printView to a queue of the given resolutions and postcard margin
    // (points) on a scheduler of the test's own, which is stopped again before this returns; the
    // job's document is kept as inName in the test's folder, and its options are answered.
    std::string PrintOnQueue(LView& inView, const std::vector<int>& inQueueResolutions, double inMargin,
                             const std::string& inName)
    {
        std::string folder, options;
        {
            PrivateCupsServer server({{kQueue, "はがきプリンタ",
                                       print_test::PdfPrinterPpd("Postcard PDF", inQueueResolutions, inMargin), true}});
            folder = server.Folder();
            EXPECT_TRUE(server.Failure().empty()) << server.Failure();
            if (!server.Failure().empty()) return {};
            SetPrinterPaper(kPostcardPaper, 0);
            pm::SetPrintDialog(&PrintToQueue);
            SPrintViewParam param;
            printView(inView, param);
            const std::string waited = server.WaitForJobs(kQueue, 1);
            EXPECT_TRUE(waited.empty()) << waited;
            const std::vector<std::string> outputs = server.Outputs();
            EXPECT_EQ(outputs.size(), 1u);
            if (outputs.size() != 1) return {};
            std::filesystem::copy_file(outputs[0], mDir / inName);
            if (const char* dump = std::getenv("QM_DUMP_PICTURES"))
                std::filesystem::copy_file(outputs[0], std::string(dump) + "/cups-" + inName,
                                           std::filesystem::copy_options::overwrite_existing);
            options = testing_support::ReadAll(server.OutputDir() + "/job-1.options");
            EXPECT_NE(options.find("media=jpn_hagaki_100x148mm"), std::string::npos) << options;
            EXPECT_NE(options.find("print-scaling=none"), std::string::npos) << options;

            // The scheduler goes with the guard; nothing of it is left.
            EXPECT_TRUE(server.Stop());
        }
        EXPECT_FALSE(print_test::ProcessesLeftIn(folder)) << "a process still runs in " << folder;
        return options;
    }

    // The selected records of the document through the print copy of an address site, kept as
    // cards.pdf.
    void PrintCards(CAddressDoc& inDoc, const std::vector<int>& inQueueResolutions, double inMargin = 0)
    {
        // The site as the layout view shows it, and its print copy as addressee printing takes it.
        cardtest::TCard<CAddressSite> card(236, 350);
        std::unique_ptr<CSiteView> copy(card.site->getPrintView());
        auto* printed = dynamic_cast<CAddressSite*>(copy.get());
        ASSERT_NE(printed, nullptr);
        printed->setDocument(&inDoc);
        UInt32 h = 0, v = 0;
        printed->CountPanels(h, v);
        ASSERT_EQ(h * v, static_cast<UInt32>(inDoc.GetSelectCount()));
        std::filesystem::remove(mDir / "cards.pdf");
        PrintOnQueue(*copy, inQueueResolutions, inMargin, "cards.pdf");
    }
    // Each page of cards.pdf, rendered at 600 dpi: its postal code's seven digits inside their
    // boxes, its name and address where the vertical layout puts them, no ink anywhere else, and
    // each page its own record.
    void ExpectCardsInTheirPlaces(size_t inPages)
    {
        // Drawing, not a picture of it: the job holds no image.
        EXPECT_EQ(ImageList().find(" image "), std::string::npos) << ImageList();
        const std::string pdf = mDir / "cards.pdf";
        const auto sizes = print_test::PdfPageSizes(pdf);
        ASSERT_EQ(sizes.size(), inPages);
        for (const auto& s : sizes) {
            EXPECT_NEAR(s.width, 283.465, 0.01);
            EXPECT_NEAR(s.height, 419.528, 0.01);
        }

        const auto px = [](double mm) { return static_cast<int>(mm * 600 / 25.4 + 0.5); };
        const double boxLefts[7] = {44.3, 51.3, 58.3, 65.9, 72.7, 79.5, 86.3};
        // The vertical layout's fields, and the postal code's boxes.
        const Area zip{120, 443, 200, 920}, address{280, 790, 1180, 930}, name{440, 420, 1290, 580},
            company{320, 700, 1000, 770}, section{320, 640, 1000, 700}, position{300, 430, 420, 570};
        std::vector<std::vector<unsigned char>> pages;
        for (int page = 1; page <= static_cast<int>(inPages); ++page) {
            SCOPED_TRACE("page " + std::to_string(page));
            const print_test::GreyImage img = print_test::RenderPage(pdf, page, 600, mDir.path());
            ASSERT_NEAR(img.width, px(100), 1);
            ASSERT_NEAR(img.height, px(148), 1);
            // One run of dark columns per digit, each inside its box.
            std::vector<std::pair<int, int>> runs;
            int inkTop = img.height, inkBottom = 0;
            bool inRun = false;
            for (int x = px(40); x < px(96); ++x) {
                bool dark = false;
                for (int y = px(10); y < px(23); ++y)
                    if (img.at(x, y) < 128) {
                        dark = true;
                        inkTop = std::min(inkTop, y);
                        inkBottom = std::max(inkBottom, y);
                    }
                if (dark && !inRun) runs.push_back({x, x});
                if (dark) runs.back().second = x;
                inRun = dark;
            }
            ASSERT_EQ(runs.size(), 7u);
            EXPECT_GE(inkTop, px(12.0));
            EXPECT_LE(inkBottom, px(20.0));
            for (int i = 0; i < 7; ++i) {
                EXPECT_GE(runs[static_cast<size_t>(i)].first, px(boxLefts[i])) << "digit " << i + 1;
                EXPECT_LE(runs[static_cast<size_t>(i)].second, px(boxLefts[i] + 5.7)) << "digit " << i + 1;
            }
            // The name and the address are there; all the ink lies in the fields. The slack is for
            // the name's first glyph, whose top reaches about 1.5 mm above the name's frame.
            constexpr int kSlack = 20;
            EXPECT_GT(InkIn(img, address), 1000);
            EXPECT_GT(InkIn(img, name), 5000);
            const auto inField = [&](int x, int y) {
                for (const Area& a : {zip, address, name, company, section, position})
                    if (x >= (a.left - kSlack) * 600 / 254 && x < (a.right + kSlack) * 600 / 254 &&
                        y >= (a.top - kSlack) * 600 / 254 && y < (a.bottom + kSlack) * 600 / 254)
                        return true;
                return false;
            };
            int outside = 0;
            for (int y = 0; y < img.height; ++y)
                for (int x = 0; x < img.width; ++x)
                    if (img.at(x, y) < 128 && !inField(x, y)) ++outside;
            EXPECT_EQ(outside, 0);
            pages.push_back(img.pixels);
        }
        // Each page is its own record.
        for (size_t i = 0; i < pages.size(); ++i)
            for (size_t j = i + 1; j < pages.size(); ++j) EXPECT_NE(pages[i], pages[j]) << i + 1 << " and " << j + 1;
    }
    // The resolutions of the images of the document, as pdfimages lists them.
    std::string ImageList() { return print_test::RunCommand("pdfimages -list '" + (mDir / "cards.pdf") + "' 2>/dev/null"); }

    testing_support::TempDir mDir;
};

#define QM_NEED_CUPS_AND_POPPLER()                                                                                 \
    QM_NEED_TOOL(!PrivateCupsServer::Program().empty(), "cupsd is not installed (scripts/deps.sh: cups-daemon)"); \
    QM_NEED_TOOL(!print_test::RunCommand("command -v pdfinfo pdftoppm pdfimages").empty(), "poppler-utils is not installed")

// Three selected records of four, printed at the queue's best resolution on a borderless queue
// and on one whose driver keeps 6 points of every edge of the postcard, as inkjets do outside
// borderless mode: three postcard pages, each with its record's postal code in the printed boxes,
// its name and address where the vertical layout puts them and no ink anywhere else. The card
// lies on the sheet, not on the printable area: the margins move nothing.
TEST_F(CupsAddressee, ThreeCardsPrintToTheQueueWithTheAddressesInTheirPlaces)
{
    QM_NEED_CUPS_AND_POPPLER();
    CAddressDoc doc;
    doc.AddData(Record("1000001", "青木　一郎", "東京都千代田区千代田1-1"));
    doc.AddData(Record("9999999", "石田　二郎", "北海道札幌市中央区北一条西2-3"));
    doc.AddData(Record("2310023", "上野　三郎", "神奈川県横浜市中区山下町4-5"));
    doc.AddData(Record("5300001", "江藤　四郎", "大阪府大阪市北区梅田6-7"));
    for (SInt32 i : {0, 2, 3}) doc.SetSelect(i, true);
    ASSERT_EQ(doc.GetSelectCount(), 3);
    for (const double margin : {0.0, 6.0}) {
        SCOPED_TRACE("postcard margin " + std::to_string(margin) + " pt");
        PrintCards(doc, {300, 600}, margin);
        if (HasFailure()) return;
        ExpectCardsInTheirPlaces(3);
    }
}

// A design prints on a queue with postcard margins where the PDF printer, which has none, puts it:
// a picture inside the printable area lands on the same pixels at 600 dpi, and of one over the
// card's corner only what lies in the margins is missing.
TEST_F(CupsAddressee, ADesignsPicturesLandWhereThePdfPrinterPutsThem)
{
    QM_NEED_CUPS_AND_POPPLER();
    cardtest::Card card(283, 420);
    AddPicture(card, Rect{100, 60, 180, 200});
    AddPicture(card, Rect{-20, -20, 40, 40});
    if (HasFatalFailure()) return;

    std::unique_ptr<CSiteView> copy(card.site->getPrintView());
    ASSERT_NE(copy, nullptr);
    gPdfPath = mDir / "design-file.pdf";
    pm::SetUseCups(false);
    SetPrinterPaper(kPostcardPaper, 0);
    pm::SetPrintDialog(&PrintToPdfFile);
    SPrintViewParam param;
    printView(*copy, param);
    pm::SetUseCups(true);
    ASSERT_TRUE(std::filesystem::exists(gPdfPath));
    copy.reset(card.site->getPrintView());
    PrintOnQueue(*copy, {300, 600}, 6.0, "design-cups.pdf");
    if (HasFailure()) return;

    const auto px = [](double pt) { return static_cast<int>(pt * 600 / 72 + 0.5); };
    const print_test::GreyImage file = print_test::RenderPage(gPdfPath, 1, 600, mDir.path());
    const print_test::GreyImage cups = print_test::RenderPage(mDir / "design-cups.pdf", 1, 600, mDir.path());
    ASSERT_EQ(file.width, cups.width);
    ASSERT_EQ(file.height, cups.height);
    ASSERT_NEAR(file.width, px(283.465), 1);
    // The picture inside: the same bounds on both.
    const Ink inFile = InkBounds(file, px(50), px(90), px(210), px(190));
    const Ink onQueue = InkBounds(cups, px(50), px(90), px(210), px(190));
    EXPECT_NEAR(inFile.left, px(60), 2);
    EXPECT_NEAR(inFile.top, px(100), 2);
    EXPECT_NEAR(inFile.right, px(200), 2);
    EXPECT_NEAR(inFile.bottom, px(180), 2);
    EXPECT_NEAR(onQueue.left, inFile.left, 1);
    EXPECT_NEAR(onQueue.top, inFile.top, 1);
    EXPECT_NEAR(onQueue.right, inFile.right, 1);
    EXPECT_NEAR(onQueue.bottom, inFile.bottom, 1);
    // The corner one reaches the sheet's corner on the PDF printer; on the queue it starts at the
    // margins and ends where it ends there.
    const Ink cornerFile = InkBounds(file, 0, 0, px(60), px(60));
    const Ink cornerQueue = InkBounds(cups, 0, 0, px(60), px(60));
    EXPECT_EQ(cornerFile.left, 0);
    EXPECT_EQ(cornerFile.top, 0);
    EXPECT_NEAR(cornerFile.right, px(40), 2);
    EXPECT_NEAR(cornerQueue.left, px(6), 1);
    EXPECT_NEAR(cornerQueue.top, px(6), 1);
    EXPECT_NEAR(cornerQueue.right, cornerFile.right, 1);
    EXPECT_NEAR(cornerQueue.bottom, cornerFile.bottom, 1);
}

// A queue that prints 1200 dpi gets the card at the postcard's size, as drawing whatever the
// resolution: its job holds no image.
TEST_F(CupsAddressee, AQueueOfTwelveHundredDpiGetsTheCardAtTwelveHundred)
{
    QM_NEED_CUPS_AND_POPPLER();
    CAddressDoc doc;
    doc.AddData(Record("1000001", "青木　一郎", "東京都千代田区千代田1-1"));
    doc.SetSelect(0, true);
    PrintCards(doc, {300, 600, 1200});
    if (HasFatalFailure()) return;
    const auto sizes = print_test::PdfPageSizes(mDir / "cards.pdf");
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_NEAR(sizes[0].width, 283.465, 0.01);
    EXPECT_NEAR(sizes[0].height, 419.528, 0.01);
    EXPECT_EQ(ImageList().find(" image "), std::string::npos) << ImageList();
}

}  // namespace
