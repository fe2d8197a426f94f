#pragma once
// The application inside the test on the headless screen, with the menu bar a run of the program
// makes and its preferences in a private folder; event scripts are played to their end.

#include <cstdlib>
#include <memory>
#include <string>

#include "address/CPreference.h"
#include "app/CApplication.h"
#include "app/CMainWindow.h"
#include "design/CNewYearsCardView.h"
#include "card/PrintUtils.h"
#include "platform/core/PascalString.h"
#include "tests/app/startup/StartupHarness.h"
#include "tests/support/TestSupport.h"

// The application with its menu bar, as its run makes it.
struct TestApplication : CApplication {
    void MakeMenus() { MakeMenuBar(); }
};

class AppHarness : public StartupHarness {
protected:
    void SetUp() override
    {
        StartupHarness::SetUp();
        setenv("XDG_CONFIG_HOME", mDir.path().c_str(), 1);
        // New designs are proposed in the user's documents folder: the test's own.
        setenv("XDG_DOCUMENTS_DIR", mDir.path().c_str(), 1);
        Str255 name;
        pstr::Assign(name, "Quellmarin Prefs");
        CPreference::SetFileName(name);
        app = std::make_unique<TestApplication>();
        app->MakeMenus();
        app->SetState(programState_ProcessingEvents);
        window = app->GetMainWindow();
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override
    {
        // Leaving without the save question.
        if (CNewYearsCardView* card = Card())
            if (CPostcardSite* site = card->GetSite()) site->setModified(false);
        app.reset();
        window = nullptr;
        CPreference::SetFileName(nullptr);
        unsetenv("XDG_DOCUMENTS_DIR");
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

    // The card design view when it is the one shown.
    CNewYearsCardView* Card()
    {
        return window ? dynamic_cast<CNewYearsCardView*>(window->GetSwitcher()->GetCurrentView()) : nullptr;
    }

    testing_support::TempDir mDir;
    std::unique_ptr<TestApplication> app;
    CMainWindow* window = nullptr;
};
