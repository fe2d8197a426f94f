#pragma once
// A headless screen on the test clock with the application's compiled resources open: the
// bundle's own file at the bottom, "Quellmarin Resources" above it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/ApplicationFacts.h"
#include "app/CMainWindow.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Ticks.h"
#include "platform/files/FileSystem.h"
#include "platform/framework/LCommander.h"
#include "platform/framework/LPeriodical.h"
#include "platform/framework/LWindow.h"
#include "platform/resources/Resources.h"
#include "platform/toolbox/AppleEvents.h"
#include "platform/toolbox/Backend.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/Windows.h"

// Runs a function once, at the next turn of whatever loop gives repeaters their time.
class OnceRepeater : public LPeriodical {
public:
    explicit OnceRepeater(std::function<void()> inAction) : mAction(std::move(inAction)) { StartRepeating(); }
    void SpendTime(const EventRecord&) override
    {
        if (!mAction) return;
        auto action = std::move(mAction);
        mAction = nullptr;
        action();
    }

private:
    std::function<void()> mAction;
};

// Notes the text of each message box that comes to the front.
class MessageRecorder : public LPeriodical {
public:
    MessageRecorder() { StartRepeating(); }
    void SpendTime(const EventRecord&) override
    {
        LWindow* front = LWindow::FetchWindowObject(FrontWindow());
        if (front == nullptr || front == mLast || front->FindPaneByID('Msg ') == nullptr) return;
        mLast = front;
        Str255 text;
        front->GetDescriptorForPaneID('Msg ', text);
        texts.emplace_back(reinterpret_cast<const char*>(text + 1), text[0]);
    }
    // The next box is noted even if it reuses the last one's window object.
    void Forget() { mLast = nullptr; }
    std::vector<std::string> texts;

private:
    LWindow* mLast = nullptr;
};

class StartupHarness : public ::testing::Test {
protected:
    explicit StartupHarness(Point inScreen = Point{768, 1024}) : screen(inScreen) {}

    void SetUp() override
    {
        InstallApplicationFacts();
        ticks::UseManualClock(1000);
        events::Reset();
        ae::Reset();
        toolbox::SetBackend(&screen);
        InitWindows();
        CMainWindow::ResetFirstActivation();
        OpenApplicationResources();
    }
    void TearDown() override
    {
        LCommander::SwitchTarget(nullptr);
        windows::DisposeAll();
        resources::CloseAllResFiles();
        if (!IsMenuBarVisible()) ShowMenuBar();
        toolbox::SetBackend(nullptr);
        events::Reset();
        ae::Reset();
        ticks::UseRealClock();
    }
    void OpenApplicationResources()
    {
        FSRef ref;
        Boolean folder = false;
        ASSERT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(QM_APP_RESOURCES), &ref, &folder), noErr);
        HFSUniStr255 dataFork;
        FSGetDataForkName(&dataFork);
        ResFileRefNum appFile = kResFileNotOpened;
        ASSERT_EQ(FSOpenResourceFile(&ref, dataFork.length, dataFork.unicode, fsRdPerm, &appFile), noErr);
        FSSpec spec;
        ASSERT_EQ(files::FSSpecFromPath(QM_MAIN_RESOURCES, &spec), noErr);
        const ResFileRefNum mainFile = FSpOpenResFile(&spec, fsRdPerm);
        ASSERT_NE(mainFile, kResFileNotOpened);
        UseResFile(mainFile);
    }
    void Script(const std::string& text)
    {
        headless::ScriptError e;
        ASSERT_TRUE(screen.RunScriptText(text, &e)) << "line " << e.line << ": " << e.message;
    }
    // Item of a string list, as bytes.
    static std::string Item(ResIDT inList, SInt16 inIndex)
    {
        Str255 s;
        GetIndString(s, inList, inIndex);
        return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
    }

    headless::HeadlessBackend screen;
};
