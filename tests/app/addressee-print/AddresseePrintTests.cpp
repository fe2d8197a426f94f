// Printing the addressee side from the address book, end to end: records chosen in the list,
// the print button of あて名面, the count question, the print dialog, the PDF read back.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "address/CAddressDoc.h"
#include "address/CAddressFile.h"
#include "address/CPreference.h"
#include "address/CSenderDoc.h"
#include "tests/app/startup/ProgramScriptTest.h"
#include "tests/platform/print/PrintTestSupport.h"
#include "tests/support/TestSupport.h"

using testing_support::PStr;
using testing_support::SJP;

namespace {

SAddressData Record(int k)
{
    static const char* const kNames[] = {"青木　一郎", "石田　二郎", "上野　三郎", "江藤　四郎", "大野　五郎"};
    SAddressData r;
    r.SetField(kAddrName, SJP(kNames[k % 5]));
    r.SetField(kAddrHonorific, SJP("様"));
    r.SetField(kAddrZip, PStr("1234567"));
    r.SetField(kAddrAddress1, SJP("東京都千代田区丸の内" + std::to_string(k + 1) + "-2-3"));
    return r;
}

// Where things are on the 1024 x 768 screen: the main window's content starts at (192, 108).
constexpr int kContentX = 192, kContentY = 108;

std::string Click(int x, int y) { return "click " + std::to_string(x) + " " + std::to_string(y) + "\nwait 10\n"; }

// The program on a book of records; the print dialog offers the PDF file printer first and a
// file in HOME, and no print server is asked.
class AddresseePrintTest : public ProgramScriptTest {
protected:
    AddresseePrintTest() : ProgramScriptTest(std::string(QM_BINARY_DIR) + "/tests/app/addressee-print") {}
    void SetUp() override
    {
        ProgramScriptTest::SetUp();
        if (const char* home = std::getenv("HOME")) mHome = home;
        setenv("HOME", dir.path().c_str(), 1);
        setenv("CUPS_SERVER", (dir / "no-cups.sock").c_str(), 1);
    }
    void TearDown() override
    {
        if (mHome.empty())
            unsetenv("HOME");
        else
            setenv("HOME", mHome.c_str(), 1);
        unsetenv("CUPS_SERVER");
        ProgramScriptTest::TearDown();
    }
    void SaveRecords(int inCount)
    {
        CAddressDoc doc;
        for (int k = 0; k < inCount; ++k) ASSERT_GE(doc.AddData(Record(k)), 0);
        ASSERT_EQ(CAddressFile::Save(doc, spec), noErr);
    }

private:
    std::string mHome;
};

// Where things are: the layout view's print button, the count question's OK, the print
// dialog's PDF printer, file path and print button.
constexpr int kPrintButtonX = kContentX + 300 + 105, kPrintButtonY = kContentY + 364 + 12;
constexpr int kQuestionOKX = 651, kQuestionOKY = 315;
constexpr int kPdfPrinterX = 330, kPdfPrinterY = 220;
constexpr int kPathFieldX = 700, kPathFieldY = 351;
constexpr int kDialogPrintX = 680, kDialogPrintY = 389;

// From the start menu to あて名面 with the first inCount records of the list selected.
std::string ToLayoutWithRecords(int inCount)
{
    using namespace program_script;
    std::string s = "wait 90\n" + Click(kAddressBookButtonX, kAddressBookButtonY) + "wait 20\n";
    s += "key 4 cmd\nwait 20\n";
    s += RowClick(0);
    if (inCount > 1) s += RowClick(inCount - 1, "shift");
    s += "key 6 cmd\nwait 30\n";
    return s;
}

// The print dialog: the PDF printer, the file's path typed over the one offered, then 印刷.
std::string PrintToFile(const std::string& inPath)
{
    std::string s = Click(kPdfPrinterX, kPdfPrinterY);
    s += Click(kPathFieldX, kPathFieldY) + "key end\nkey backspace repeat 100\nwait 5\n";
    s += "type \"" + inPath + "\"\nwait 5\n";
    s += "screenshot print-dialog-filled.png\n";
    s += Click(kDialogPrintX, kDialogPrintY);
    return s;
}

// A printed page read at 600 dpi: positions in millimetres on the card.
class PrintedCard {
public:
    explicit PrintedCard(print_test::GreyImage inImage) : mImage(std::move(inImage)) {}
    static int Px(double mm) { return static_cast<int>(mm * 600 / 25.4 + 0.5); }
    bool Valid() const { return mImage.width > 0; }
    bool Dark(int x, int y) const { return mImage.at(x, y) < 128; }
    // Dark pixels inside the rectangle given in millimetres (left, top, right, bottom).
    int Ink(double left, double top, double right, double bottom) const
    {
        int n = 0;
        for (int y = std::max(0, Px(top)); y < std::min(mImage.height, Px(bottom)); ++y)
            for (int x = std::max(0, Px(left)); x < std::min(mImage.width, Px(right)); ++x)
                if (Dark(x, y)) ++n;
        return n;
    }
    int width() const { return mImage.width; }
    int height() const { return mImage.height; }

private:
    print_test::GreyImage mImage;
};

// The seven digits of the postal code, each inside its printed box.
void ExpectDigitsInTheirBoxes(const PrintedCard& inCard, int inPage)
{
    const double lefts[7] = {44.3, 51.3, 58.3, 65.9, 72.7, 79.5, 86.3};
    const auto px = &PrintedCard::Px;
    std::vector<std::pair<int, int>> runs;
    int inkTop = inCard.height(), inkBottom = 0;
    bool inRun = false;
    for (int x = px(40.0); x < px(96.0); ++x) {
        bool dark = false;
        for (int y = px(10.0); y < px(23.0); ++y)
            if (inCard.Dark(x, y)) {
                dark = true;
                inkTop = std::min(inkTop, y);
                inkBottom = std::max(inkBottom, y);
            }
        if (dark && !inRun) runs.push_back({x, x});
        if (dark) runs.back().second = x;
        inRun = dark;
    }
    ASSERT_EQ(runs.size(), 7u) << "page " << inPage;
    EXPECT_GE(inkTop, px(12.0)) << "page " << inPage;
    EXPECT_LE(inkBottom, px(20.0)) << "page " << inPage;
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_GE(runs[i].first, px(lefts[i])) << "page " << inPage << " digit " << i + 1;
        EXPECT_LE(runs[i].second, px(lefts[i] + 5.7)) << "page " << inPage << " digit " << i + 1;
    }
}

}  // namespace

// Three records selected, printed through the view's print button: three postcard pages, the
// postal code in the printed boxes, the address in its column, nothing anywhere else.
TEST_F(AddresseePrintTest, ThreeSelectedRecordsPrintThreePostcardPages)
{
    SaveRecords(5);
    const std::string pdf = dir / "cards.pdf";
    std::string s = ToLayoutWithRecords(3);
    s += Click(kPrintButtonX, kPrintButtonY) + "wait 10\nscreenshot print-question.png\n";
    s += Click(kQuestionOKX, kQuestionOKY) + "wait 20\n";
    s += PrintToFile(pdf) + "wait 60\n";
    s += "screenshot print-after.png\n";
    ASSERT_EQ(Play(s), 0) << testing_support::ReadAll(dir / "out.txt");
    const Rect question{190, 300, 343, 723};
    program_script::ExpectShotLooksLike(ShotDir() + "/print-question.png", "addressee-print-question.png", &question);

    const auto sizes = print_test::PdfPageSizes(pdf);
    ASSERT_EQ(sizes.size(), 3u) << testing_support::ReadAll(dir / "out.txt");
    for (const auto& size : sizes) {
        EXPECT_NEAR(size.width, 283.465, 0.01);
        EXPECT_NEAR(size.height, 419.528, 0.01);
    }
    // A PDF every reader takes: its structure and every stream check.
    const std::string check = print_test::RunCommand("qpdf --check '" + pdf + "' 2>&1; echo status=$?");
    EXPECT_NE(check.find("No syntax or stream encoding errors"), std::string::npos) << check;
    EXPECT_NE(check.find("status=0"), std::string::npos) << check;
    // Drawing, not pictures: no image, and the text is the text typed, as a reader finds it.
    const std::string images = print_test::RunCommand("pdfimages -list '" + pdf + "' 2>/dev/null");
    EXPECT_EQ(images.find(" image "), std::string::npos) << images;
    // The columns read top to bottom; the vertical layout writes the address's numbers in kanji.
    const char* const kFamily[] = {"青木", "石田", "上野"};
    const char* const kGiven[] = {"一郎", "二郎", "三郎"};
    const char* const kNumber[] = {"一", "二", "三"};
    for (int page = 1; page <= 3; ++page) {
        const std::string text = print_test::RunCommand("pdftotext -f " + std::to_string(page) + " -l " +
                                                        std::to_string(page) + " '" + pdf + "' - 2>/dev/null");
        const std::string address = std::string("東京都千代田区丸の内") + kNumber[page - 1] + "―二―三";
        for (const std::string& part : {std::string(kFamily[page - 1]), std::string(kGiven[page - 1]),
                                         std::string("様"), address, std::string("１２３４５６７")})
            EXPECT_NE(text.find(part), std::string::npos) << "page " << page << ": " << part << " in\n" << text;
    }
    std::vector<int> addressInk;
    for (int page = 1; page <= 3; ++page) {
        const PrintedCard card(print_test::RenderPage(pdf, page, 600, dir.path()));
        ASSERT_TRUE(card.Valid());
        EXPECT_NEAR(card.width(), 2362, 1);
        EXPECT_NEAR(card.height(), 3496, 1);
        ExpectDigitsInTheirBoxes(card, page);
        // The address: two columns at the right, 79 to 93 mm across, 28 to 118 mm down.
        const int address = card.Ink(79.0, 28.0, 93.0, 118.0);
        EXPECT_GT(address, 2000) << "page " << page;
        addressInk.push_back(address);
        // Right of the name and left of the address, below the postal code: nothing.
        EXPECT_EQ(card.Ink(58.5, 25.0, 78.5, 140.0), 0) << "page " << page;
        // The name in the middle (with the 10 mm it may take above its frame).
        EXPECT_GT(card.Ink(42.0, 34.0, 58.0, 129.0), 2000) << "page " << page;
        // Nothing on the card's left half outside the sender block (whose sender is empty).
        EXPECT_EQ(card.Ink(0.0, 0.0, 41.5, 148.0), 0) << "page " << page;
        EXPECT_EQ(card.Ink(93.5, 0.0, 100.0, 148.0), 0) << "page " << page;
    }
    // Each page its own record: the addresses' house numbers differ (一, 二, 三).
    ASSERT_EQ(addressInk.size(), 3u);
    EXPECT_NE(addressInk[0], addressInk[1]);
    EXPECT_NE(addressInk[1], addressInk[2]);
}


// Fifty cards to a file that is already there, cancelled from the printing status window once
// three pages are done, by its button, Escape or Command-period: the program goes on, the old
// file keeps every byte and nothing else is left in its folder.
TEST_F(AddresseePrintTest, ACancelledPrintOfFiftyCardsLeavesTheOldFileAsItWas)
{
    SaveRecords(50);
    std::filesystem::create_directories(dir / "out");
    const std::string pdf = dir / "out/cards.pdf";
    const std::string old = "%PDF-1.4\n% the cards printed last year\n" + std::string(4000, 'x') + "\n%%EOF\n";
    testing_support::WriteAll(pdf, old);

    // The status window's キャンセル at (637, 309).
    for (const std::string cancel : {"click 637 309", "key escape", "key . cmd"}) {
        SCOPED_TRACE(cancel);
        std::string s = "wait 90\n" + Click(program_script::kAddressBookButtonX, program_script::kAddressBookButtonY);
        s += "wait 20\nkey 4 cmd\nwait 20\n";
        s += Click(kContentX + 382, kContentY + 87);  // すべて選択
        s += "key 6 cmd\nwait 30\n";
        s += Click(kPrintButtonX, kPrintButtonY) + "wait 10\n";
        s += Click(kQuestionOKX, kQuestionOKY) + "wait 20\n";
        // No wait after the dialog's button: a vector page takes a millisecond, and the job
        // would be over before the script looked at it again.
        std::string dialog = PrintToFile(pdf);
        dialog.erase(dialog.rfind("wait 10\n"));
        s += dialog;
        s += "waitfor printed 3\n" + cancel + "\nwait 30\nscreenshot print-cancelled.png\n";
        ASSERT_EQ(Play(s), 0) << testing_support::ReadAll(dir / "out.txt");
        const std::string said = testing_support::ReadAll(dir / "out.txt");
        EXPECT_EQ(said.find("waitfor"), std::string::npos) << said;

        EXPECT_EQ(testing_support::ReadAll(pdf), old);
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(dir / "out")) left.push_back(entry.path().filename());
        EXPECT_EQ(left, std::vector<std::string>{"cards.pdf"});
    }
}

// ファイル ▸ ページ設定… in あて名面, landscape or A4, then あて名面を印刷: the cards still print on
// upright postcard pages, whole, as they print without a page setup: the honorific and the
// sender block in the card's lower part are there.
TEST_F(AddresseePrintTest, APageSetupMadeInTheLayoutLeavesTheCardsUprightPostcards)
{
    SaveRecords(2);
    {
        CPreference::SetFileName(SJP("Quellmarin 環境設定"));
        CSenderDoc sender(1);
        sender.SetField(CSenderDoc::kName, SJP("山田　太郎"));
        sender.SetField(CSenderDoc::kZip, PStr("1500001"));
        sender.SetField(CSenderDoc::kAddress1, SJP("東京都渋谷区神宮前1-2-3"));
        sender.Write();
        CPreference::SetFileName(nullptr);
    }
    // In one run: the cards printed without a page setup, after landscape in the page-setup
    // dialog, and after A4 as well.
    struct Setup {
        const char* name;
        std::string clicks;  // the dialog's landscape or A4 button
    };
    const Setup setups[] = {{"none", ""}, {"landscape", Click(528, 348)}, {"A4", Click(390, 252)}};
    std::string s = ToLayoutWithRecords(2);
    for (const Setup& setup : setups) {
        if (!setup.clicks.empty()) {
            s += Click(110, 10) + Click(140, 99) + "wait 10\n" + setup.clicks;
            s += "screenshot page-setup-" + std::string(setup.name) + ".png\n" + Click(620, 413);
        }
        s += Click(kPrintButtonX, kPrintButtonY) + "wait 10\n";
        s += Click(kQuestionOKX, kQuestionOKY) + "wait 20\n";
        s += PrintToFile(dir / (std::string(setup.name) + ".pdf")) + "wait 60\n";
    }
    ASSERT_EQ(Play(s), 0) << testing_support::ReadAll(dir / "out.txt");

    std::vector<print_test::GreyImage> pages;
    for (const Setup& setup : setups) {
        SCOPED_TRACE(setup.name);
        const std::string pdf = dir / (std::string(setup.name) + ".pdf");
        const auto sizes = print_test::PdfPageSizes(pdf);
        ASSERT_EQ(sizes.size(), 2u) << testing_support::ReadAll(dir / "out.txt");
        for (const auto& size : sizes) {
            EXPECT_NEAR(size.width, 283.465, 0.01);
            EXPECT_NEAR(size.height, 419.528, 0.01);
        }
        const PrintedCard card(print_test::RenderPage(pdf, 1, 600, dir.path()));
        ASSERT_TRUE(card.Valid());
        ASSERT_NEAR(card.width(), 2362, 1);
        ASSERT_NEAR(card.height(), 3496, 1);
        ExpectDigitsInTheirBoxes(card, 1);
        // The honorific at the name's foot, and the sender's name and address at the lower left,
        // all below the 100 mm a landscape page would keep.
        EXPECT_GT(card.Ink(42.0, 110.0, 58.0, 129.0), 1000);
        EXPECT_GT(card.Ink(0.0, 100.0, 41.5, 148.0), 1000);
        pages.push_back(print_test::RenderPage(pdf, 2, 150, dir.path()));
    }
    // Each card exactly as without a page setup.
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[1].pixels, pages[0].pixels);
    EXPECT_EQ(pages[2].pixels, pages[0].pixels);
}
