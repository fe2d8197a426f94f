// The card design view's scans and net-print order from the start menu, and the printer
// driver's binding: scans from SANE's test device land on the card as pictures, a failing scan
// leaves the card as it was with the scanner's message, and an order placed through the address
// book laid over the card reaches a stand-in upload program with its whole package.

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "PowerPlantLibX/TSMSupport/CTSMDialogHandler.h"
#include "PowerPlantLibX/TWAIN/CTwainManager.h"
#include "PowerPlantLibX/TWAIN/XTwain.h"
#include "PowerPlantLibX/Utilities/UPictUtils.h"
#include "card/CSharedPicture.h"
#include "address/CAddressDoc.h"
#include "address/CAddressFile.h"
#include "address/CPreference.h"
#include "address/CSenderDoc.h"
#include "app/CApplication.h"
#include "card/CDOPicture.h"
#include "card/CNewYearsCardView.h"
#include "card/CORIJPrDrvLib.h"
#include "card/NetPrint.h"
#include "card/PrintUtils.h"
#include "platform/core/PascalString.h"
#include "platform/files/Folders.h"
#include "platform/qd/GWorld.h"
#include "tests/app/startup/StartupHarness.h"
#include "tests/support/TestSupport.h"

using testing_support::SJ;

// SANE's test device does not free the read buffers of its scans; that is not ours to report.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions()
{
    return "leak:libsane-test.so\n";
}

namespace fs = std::filesystem;

namespace {

struct TestApplication : CApplication {
    void MakeMenus() { MakeMenuBar(); }
};

[[maybe_unused]] std::string Shell(const std::string& command)
{
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[512];
        size_t n = 0;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        if (pclose(p) != 0) out = "FAILED: " + out;
    }
    return out;
}

class CardTest : public StartupHarness {
protected:
    void SetUp() override
    {
        setenv("XDG_DATA_HOME", mData.path().c_str(), 1);
        setenv("XDG_CONFIG_HOME", mConfig.path().c_str(), 1);
        StartupHarness::SetUp();
        fs::create_directories(mInstall.path() + "/Q.app/Contents/MacOS");
        testing_support::WriteAll(mInstall.path() + "/Q.app/Contents/MacOS/Q", "");
        files::SetApplicationPath(mInstall.path() + "/Q.app/Contents/MacOS/Q");
        Str255 name;
        pstr::Assign(name, "Quellmarin Prefs");
        CPreference::SetFileName(name);
    }
    void TearDown() override
    {
        Quit();
        CPreference::SetFileName(nullptr);
        files::SetApplicationPath("");
        ClearPaperRect();
        ClearPageRect();
        StartupHarness::TearDown();
    }
    void Start()
    {
        CTwainManager::GetManager().Initialize(133);
        app = std::make_unique<TestApplication>();
        app->MakeMenus();
        app->SetState(programState_ProcessingEvents);
        window = app->GetMainWindow();
        ASSERT_NE(window, nullptr);
        window->SwitchView(kStartMenuViewID);
        Play("wait 5\n");
    }
    void Quit()
    {
        if (CNewYearsCardView* card = Card())
            if (CPostcardSite* site = card->GetSite()) site->setModified(false);
        app.reset();
        window = nullptr;
    }
    void Play(const std::string& text)
    {
        Script(text);
        for (int turns = 0; !screen.Exhausted() && turns < 5000; ++turns) app->ProcessNextEvent();
        for (int turns = 0; turns < 3; ++turns) app->ProcessNextEvent();
    }
    CNewYearsCardView* Card()
    {
        return window ? dynamic_cast<CNewYearsCardView*>(window->GetSwitcher()->GetCurrentView()) : nullptr;
    }
    static Point Centre(LPane& pane)
    {
        Rect f;
        pane.CalcLocalFrameRect(f);
        Point p{static_cast<SInt16>((f.top + f.bottom) / 2), static_cast<SInt16>((f.left + f.right) / 2)};
        pane.LocalToPortPoint(p);
        pane.PortToGlobalPoint(p);
        return p;
    }
    static std::string At(Point p) { return std::to_string(p.h) + " " + std::to_string(p.v); }
    std::string ClickOn(LView& where, PaneIDT id)
    {
        LPane* pane = where.FindPaneByID(id);
        EXPECT_NE(pane, nullptr) << id;
        return pane ? "click " + At(Centre(*pane)) + "\n" : "";
    }
    // From the start menu to a blank card of the orientation chosen in 年賀状をつくる.
    void StartCard(bool portrait)
    {
        LPane* design = window->FindPaneByID(11);
        ASSERT_NE(design, nullptr);
        Play("click " + At(Centre(*design)) + "\nwait 20\n");
        ASSERT_EQ(window->GetSwitcher()->GetCurrentViewID(), kDesignStartViewID);
        Play(ClickOn(*window, portrait ? 'Port' : 'Land') + "wait 10\n" + ClickOn(*window, 'Page') + "wait 20\n");
        ASSERT_NE(Card(), nullptr);
    }
    std::vector<CDOPicture*> Pictures()
    {
        std::vector<CDOPicture*> out;
        for (LPane* p : Card()->GetSite()->GetSubPanes())
            if (auto* o = dynamic_cast<CDOPicture*>(p)) out.push_back(o);
        return out;
    }

    testing_support::TempDir mData, mConfig, mInstall;
    std::unique_ptr<TestApplication> app;
    CMainWindow* window = nullptr;
    MessageRecorder messages;
};

// ---- the scanner's messages

TEST_F(CardTest, ScannerFailuresNameTheirMessage)
{
    const struct {
        UInt16 code;
        SInt16 item;
    } cases[] = {{0, 1}, {13, 1}, {5, 5}, {2, 2}, {12, 12}, {0x8000, 15}, {0x8001, 16}, {0x8003, 18}, {0x9000, 1}};
    for (const auto& c : cases) {
        XTwain e(c.code);
        EXPECT_EQ(XTwain::MessageIndex(c.code), c.item) << c.code;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(e.GetMessage() + 1), e.GetMessage()[0]),
                  Item(kTwainStrings, c.item))
            << c.code;
        EXPECT_FALSE(Item(kTwainStrings, c.item).empty());
    }
    // Grey scans without a palette of their own: black at 0 up to white.
    CTabHandle grey = GetCTable(0x5457);
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ((*grey)->ctSize, 255);
    EXPECT_EQ((*grey)->ctTable[0].rgb.red, 0);
    EXPECT_EQ((*grey)->ctTable[255].rgb.green, 0xFFFF);
    DisposeCTable(grey);
    CTabHandle palette = GetCTable(72);
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ((*palette)->ctSize, 255);
    DisposeCTable(palette);
}

// ---- scanning onto the card; SANE reads its configuration once a process, so each scanner
// setting runs in a process of its own.

class ScanTest : public CardTest {
protected:
    void UseScanner(const char* folder)
    {
        setenv("SANE_CONFIG_DIR", testing_support::FixturePath(std::string("print/") + folder).c_str(), 1);
    }
    // The scan of 50 x 40 mm at 300 dpi from the device's menu shortcut; the picture on the card.
    void ScanOnce(bool inColour)
    {
        UseScanner(inColour ? "sane-color300" : "sane-gray300");
        Start();
        StartCard(true);
        ASSERT_TRUE(Pictures().empty());
        Play("key k cmd\nwait 10\n");
        EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
        ASSERT_EQ(Pictures().size(), 1u);
        CDOPicture* picture = Pictures()[0];
        EXPECT_TRUE(picture->isSelected());
        EXPECT_TRUE(Card()->GetSite()->isModified());
        // The image keeps every scanned pixel: 50 mm and 40 mm at 300 dpi.
        LGWorld* image = PictToGWorld(picture->GetPicture()->GetPict());
        ASSERT_NE(image, nullptr);
        Rect bounds;
        image->GetBounds(bounds);
        EXPECT_NEAR(bounds.right - bounds.left, 50 / 25.4 * 300, 2);
        EXPECT_NEAR(bounds.bottom - bounds.top, 40 / 25.4 * 300, 2);
        delete image;
    }
};

TEST_F(ScanTest, AColourScanAt300DpiLandsOnTheCard)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ScanOnce(true);
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

// A catcher that keeps the image: a grey scan comes with the grey ramp.
struct KeepingCatcher : CStandardImageCatcher {
    void FinishTransferAll() override
    {
        LGWorld* image = GetImage();
        if (image == nullptr) return;
        depth = image->GetPixelDepth();
        PixMapHandle pm = image->GetPixMap();
        CTabHandle table = (**pm).pmTable;
        if (table) {
            first = (*table)->ctTable[0].rgb;
            last = (*table)->ctTable[(*table)->ctSize].rgb;
        }
    }
    SInt16 depth = 0;
    RGBColor first{1, 1, 1}, last{};
};

TEST_F(ScanTest, AGreyScanAt300DpiLandsOnTheCardWithTheGreyRamp)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ScanOnce(false);
            KeepingCatcher catcher;
            CTwainManager::GetManager().Acquire(&catcher, false);
            EXPECT_FALSE(CTwainManager::GetManager().IsOpened());
            EXPECT_EQ(catcher.depth, 8);
            EXPECT_EQ(catcher.first.red, 0);
            EXPECT_EQ(catcher.last.red, 0xFFFF);
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(ScanTest, AFailingScanLeavesTheCardAsItWasAndSaysSo)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            UseScanner("sane-failing");
            Start();
            StartCard(false);
            const size_t before = Card()->GetSite()->GetSubPanes().size();
            Play("key k cmd\nwait 10\nkey return\nwait 5\n");
            EXPECT_EQ(Card()->GetSite()->GetSubPanes().size(), before);
            EXPECT_FALSE(Card()->GetSite()->isModified());
            EXPECT_TRUE(Pictures().empty());
            EXPECT_EQ(messages.texts, std::vector<std::string>{Item(kTwainStrings, 5)});
            EXPECT_FALSE(CTwainManager::GetManager().IsOpened());
            // The card view has the target back: the design menu's commands work again.
            EXPECT_EQ(LCommander::GetTarget(), Card());
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
