// The address list printed as a user prints it: from the start menu into the address book, every
// record selected, the list-print mode, two columns changed, Print and the print dialog's Print
// to a PDF file. The file is read back with pdfinfo and pdftoppm.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "address/CAddressDoc.h"
#include "address/CAddressFile.h"
#include "tests/app/startup/ProgramScriptTest.h"
#include "tests/platform/print/PrintTestSupport.h"
#include "tests/support/TestSupport.h"

using testing_support::PStr;
using testing_support::SJP;

namespace {

constexpr int kRecords = 40;

SAddressData Record(int k)
{
    static const char* const kFamily[] = {"相川", "青木", "石川", "伊藤", "上田", "遠藤", "太田", "岡田"};
    static const char* const kGiven[] = {"一郎", "花子", "誠", "恵", "浩"};
    SAddressData r;
    r.SetField(kAddrReading, SJP("よみ" + std::to_string(k)));
    r.SetField(kAddrName, SJP(std::string(kFamily[k % 8]) + "　" + kGiven[k % 5]));
    r.SetField(kAddrHonorific, SJP("様"));
    r.SetField(kAddrZip, PStr("100-00" + std::to_string(10 + k)));
    r.SetField(kAddrAddress1, SJP("東京都千代田区丸の内" + std::to_string(k + 1) + "丁目"));
    r.SetField(kAddrTel, PStr("03-1234-" + std::to_string(5600 + k)));
    return r;
}

// Where things are on the 1024 x 768 screen: the main window's content starts at (192, 108).
constexpr int kContentX = 192, kContentY = 108;
std::string Click(int inViewX, int inViewY, int inWait = 10)
{
    return "click " + std::to_string(kContentX + inViewX) + " " + std::to_string(kContentY + inViewY) + "\nwait " +
           std::to_string(inWait) + "\n";
}

// A printed page rendered at 50 dpi into the screenshot folder, to be looked at and compared.
std::string RenderPNG(const std::string& inPdf, int inPage, const std::string& inBase)
{
    print_test::RunCommand("pdftoppm -png -gray -singlefile -r 50 -f " + std::to_string(inPage) + " -l " +
                           std::to_string(inPage) + " '" + inPdf + "' '" + inBase + "' 2>/dev/null");
    return inBase + ".png";
}

// The program on a book of forty records; the print dialog offers the PDF file printer first
// and a file in HOME, and no print server is asked.
class ListPrintScriptTest : public ProgramScriptTest {
protected:
    ListPrintScriptTest() : ProgramScriptTest(std::string(QM_BINARY_DIR) + "/tests/app/listprint") {}
    void SetUp() override
    {
        ProgramScriptTest::SetUp();
        if (const char* home = std::getenv("HOME")) mHome = home;
        setenv("HOME", dir.path().c_str(), 1);
        setenv("CUPS_SERVER", (dir / "no-cups.sock").c_str(), 1);
        CAddressDoc doc;
        for (int k = 0; k < kRecords; ++k) ASSERT_GE(doc.AddData(Record(k)), 0);
        ASSERT_EQ(CAddressFile::Save(doc, spec), noErr);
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

private:
    std::string mHome;
};

}  // namespace

TEST_F(ListPrintScriptTest, EveryRecordPrintsOnTwoA4PagesAsARuledList)
{
    std::string s = "wait 90\n";
    s += "click " + std::to_string(program_script::kAddressBookButtonX) + " " +
         std::to_string(program_script::kAddressBookButtonY) + "\nwait 30\n";
    s += "key 4 cmd\nwait 20\n";      // the list
    s += Click(382, 87);              // すべて選択
    s += Click(438, 406, 30);         // 住所一覧の印刷
    s += "screenshot list-print-view.png\n";
    s += Click(42, 184);   // フリガナ on
    s += Click(250, 240);  // Tel off
    s += "screenshot list-print-ticked.png\n";
    s += Click(210, 324, 30);  // 印刷…
    s += "screenshot list-print-dialog.png\n";
    s += "key return\nwait 60\n";
    s += "screenshot list-print-done.png\n";
    ASSERT_EQ(Play(s), 0) << testing_support::ReadAll(dir / "out.txt");

    const std::string pdf = dir / "print.pdf";
    ASSERT_TRUE(std::filesystem::exists(pdf)) << testing_support::ReadAll(dir / "out.txt");
    const auto sizes = print_test::PdfPageSizes(pdf);
    ASSERT_EQ(sizes.size(), 2u);
    for (const auto& size : sizes) {
        EXPECT_NEAR(size.width, 595.276, 0.5);
        EXPECT_NEAR(size.height, 841.89, 0.5);
    }
    // The first page full of rulings and texts, as its reference shows them; on the second the
    // nine records left, in its upper third.
    program_script::ExpectShotLooksLike(RenderPNG(pdf, 1, ShotDir() + "/list-print-page1"), "list-print-page1.png");
    RenderPNG(pdf, 2, ShotDir() + "/list-print-page2");
    const print_test::GreyImage second = print_test::RenderPage(pdf, 2, 50, dir.path());
    ASSERT_GT(second.height, 0);
    int lowest = -1;
    for (int y = 0; y < second.height; ++y)
        for (int x = 0; x < second.width; ++x)
            if (second.at(x, y) < 128) lowest = y;
    EXPECT_GT(lowest, second.height / 6);
    EXPECT_LT(lowest, second.height / 3);
    program_script::ExpectShotLooksLike(ShotDir() + "/list-print-ticked.png", "list-print-ticked.png");
}
