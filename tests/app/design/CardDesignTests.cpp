// The card design from the start menu: orientation, both sizes, the sender block, selecting,
// moving, resizing, layers, deleting, undo and redo, driven by event scripts on the headless
// screen.

#include <cstdlib>
#include <string>
#include <vector>

#include "address/CPreference.h"
#include "address/CSenderDoc.h"
#include "app/CApplication.h"
#include "card/CDOAutoText.h"
#include "card/CDOSender.h"
#include "card/CNewYearsCardView.h"
#include "card/CObjectList.h"
#include "card/PrintUtils.h"
#include "platform/core/PascalString.h"
#include "tests/app/startup/StartupHarness.h"
#include "tests/support/TestSupport.h"

using testing_support::SJ;
using testing_support::SJP;

namespace {

class CardDesignTest : public StartupHarness {
protected:
    void SetUp() override
    {
        StartupHarness::SetUp();
        setenv("XDG_CONFIG_HOME", mDir.path().c_str(), 1);
        Str255 name;
        pstr::Assign(name, "Quellmarin Prefs");
        CPreference::SetFileName(name);
        app = std::make_unique<CApplication>();
        app->SetState(programState_ProcessingEvents);
        window = app->GetMainWindow();
        ASSERT_NE(window, nullptr);
        window->SwitchView(kStartMenuViewID);
        Run("wait 5\n");
    }
    void TearDown() override
    {
        // Leaving without the save question.
        if (CNewYearsCardView* card = Card())
            if (CPostcardSite* site = card->GetSite()) site->setModified(false);
        app.reset();
        CPreference::SetFileName(nullptr);
        ClearPaperRect();
        ClearPageRect();
        StartupHarness::TearDown();
    }

    // Plays a script to its end.
    void Run(const std::string& text)
    {
        Script(text);
        for (int turns = 0; !screen.Exhausted() && turns < 5000; ++turns) app->ProcessNextEvent();
        for (int turns = 0; turns < 3; ++turns) app->ProcessNextEvent();
    }

    CNewYearsCardView* Card() { return window ? dynamic_cast<CNewYearsCardView*>(window->GetSwitcher()->GetCurrentView()) : nullptr; }

    // A pane's point (local coordinates) on the screen.
    Point Screen(LPane& pane, Point local)
    {
        pane.LocalToPortPoint(local);
        pane.PortToGlobalPoint(local);
        return local;
    }
    Point Centre(LPane& pane)
    {
        Rect f;
        pane.CalcLocalFrameRect(f);
        return Screen(pane, Point{static_cast<SInt16>((f.top + f.bottom) / 2), static_cast<SInt16>((f.left + f.right) / 2)});
    }
    static std::string At(Point p) { return std::to_string(p.h) + " " + std::to_string(p.v); }

    UInt32 Pixel(Point p)
    {
        toolbox::ScreenPixels s = screen.Screen();
        const UInt8* px = s.base + static_cast<size_t>(p.v) * static_cast<size_t>(s.rowBytes) + static_cast<size_t>(p.h) * 4;
        return (UInt32(px[1]) << 16) | (UInt32(px[2]) << 8) | px[3];
    }

    testing_support::TempDir mDir;
    std::unique_ptr<CApplication> app;
    CMainWindow* window = nullptr;
};

}  // namespace
