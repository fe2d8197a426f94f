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
#include "platform/backend/headless/PNGFile.h"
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

// The page against its reference in tests/fixtures/app (QM_UPDATE_REFERENCES=1 renews it).
// Glyph edges may differ by a shade between font builds; rulings and texts may not.
void ExpectLooksLikeReference(const std::string& inShot, const std::string& inName)
{
    const std::string refPath = testing_support::FixturePath("app/" + inName);
    if (std::getenv("QM_UPDATE_REFERENCES"))
        std::filesystem::copy_file(inShot, refPath, std::filesystem::copy_options::overwrite_existing);
    std::vector<UInt8> shot, expected;
    SInt32 w = 0, h = 0, rw = 0, rh = 0;
    ASSERT_TRUE(headless::ReadPNG(inShot, &shot, &w, &h)) << inShot;
    ASSERT_TRUE(headless::ReadPNG(refPath, &expected, &rw, &rh)) << refPath;
    ASSERT_EQ(w, rw);
    ASSERT_EQ(h, rh);
    SInt32 differing = 0;
    for (size_t i = 0; i < shot.size(); i += 4)
        for (int c = 1; c < 4; ++c)
            if (std::abs(int(shot[i + c]) - int(expected[i + c])) > 64) {
                ++differing;
                break;
            }
    EXPECT_LE(differing, w * h / 500) << inShot << " differs from " << refPath;
}

class ListPrintScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(dir / "data/Quellmarin");
        std::filesystem::create_directories(dir / "config");
        std::filesystem::create_directories(ShotDir());
        setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        ASSERT_EQ(CAddressFile::MakeSpec(spec, SJP("Quellmarin 住所録")), noErr);
        CAddressDoc doc;
        for (int k = 0; k < kRecords; ++k) ASSERT_GE(doc.AddData(Record(k)), 0);
        ASSERT_EQ(CAddressFile::Save(doc, spec), noErr);
    }
    void TearDown() override
    {
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_CONFIG_HOME");
    }
    // Plays the script and ends the program from the start menu; the exit status. The print
    // dialog offers the PDF file printer first and a file in HOME; no print server is asked.
    int Play(const std::string& inScript)
    {
        const std::string script = dir / "script.txt";
        testing_support::WriteAll(script, inScript + "key q cmd\nwait 20\nkey return\nwait 10\n");
        const std::string command = "HOME='" + dir.path() + "' CUPS_SERVER='" + (dir / "no-cups.sock") +
                                    "' timeout 120 '" + std::string(QM_PROGRAM) + "' --script='" + script +
                                    "' --screenshot-dir='" + ShotDir() + "' >'" + (dir / "out.txt") + "' 2>&1";
        return std::system(command.c_str());
    }
    static std::string ShotDir() { return std::string(QM_BINARY_DIR) + "/tests/app/listprint"; }

    testing_support::TempDir dir;
    FSSpec spec{};
};

}  // namespace

TEST_F(ListPrintScriptTest, EveryRecordPrintsOnTwoA4PagesAsARuledList)
{
    std::string s = "wait 90\n";
    s += "click 287 306\nwait 30\n";  // the start menu's address book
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
    const std::string page1 = RenderPNG(pdf, 1, ShotDir() + "/list-print-page1");
    const std::string page2 = RenderPNG(pdf, 2, ShotDir() + "/list-print-page2");
    ExpectLooksLikeReference(page1, "list-print-page1.png");
}
