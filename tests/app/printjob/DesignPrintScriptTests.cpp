// The program driven by an event script from the start menu: a card design printed to a PDF
// file, cancelled in the printing status window, then printed again to the end.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/app/startup/ProgramScriptTest.h"
#include "tests/platform/print/PrintTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// The print dialog offers the PDF file printer only (no print server) and a file in HOME.
class DesignPrintScriptTest : public ProgramScriptTest {
protected:
    DesignPrintScriptTest() : ProgramScriptTest(std::string(QM_BINARY_DIR) + "/tests/app/printjob") {}
    void SetUp() override
    {
        ProgramScriptTest::SetUp();
        if (const char* home = std::getenv("HOME")) mHome = home;
        setenv("HOME", (dir / "home").c_str(), 1);
        std::filesystem::create_directories(dir / "home");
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
    std::vector<std::string> HomeFiles() const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir / "home")) names.push_back(e.path().filename().string());
        return names;
    }

private:
    std::string mHome;
};

}  // namespace

TEST_F(DesignPrintScriptTest, EscapeInTheStatusWindowCancelsAndTheNextPrintWritesTheCard)
{
    const std::string pdf = dir / "home/print.pdf";
    testing_support::WriteAll(pdf, "old");
    std::string s = "wait 90\n";
    s += "key 3 cmd\nwait 30\n";      // the design's start
    s += "click 311 352\nwait 30\n";  // 白紙から作る
    s += "screenshot design.png\n";
    s += "key p cmd\nwait 30\n";  // the print dialog: the PDF file printer, HOME/print.pdf
    s += "key return\n";
    // The job takes one script step a turn, before each page and once after the last: Escape
    // right after the window is up reaches one of them whatever the timing.
    s += "waitfor window \"印刷中\" timeout 600\n";
    s += "key escape\nwait 30\n";
    s += "screenshot cancelled.png\n";
    ASSERT_EQ(Play(s), 0) << testing_support::ReadAll(dir / "out.txt");
    const std::string said = testing_support::ReadAll(dir / "out.txt");
    EXPECT_EQ(said.find("gave up"), std::string::npos) << said;
    EXPECT_EQ(testing_support::ReadAll(pdf), "old") << "a cancelled print writes nothing";
    EXPECT_EQ(HomeFiles(), std::vector<std::string>{"print.pdf"});

    // Not cancelled, the same print replaces the file with the card.
    s = "wait 90\nkey 3 cmd\nwait 30\nclick 311 352\nwait 30\nkey p cmd\nwait 30\nkey return\n"
        "waitfor printed 1 timeout 600\nwait 30\n";
    ASSERT_EQ(Play(s), 0) << testing_support::ReadAll(dir / "out.txt");
    const auto sizes = print_test::PdfPageSizes(pdf);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_NEAR(std::min(sizes[0].width, sizes[0].height), 283.465, 0.5);
    EXPECT_NEAR(std::max(sizes[0].width, sizes[0].height), 419.528, 0.5);
}
