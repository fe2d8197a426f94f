/*
 * Sets up the platform around each test and takes it down again. SetUp puts a manual clock, empty
 * event state and the in-memory screen in place before windows and classes are started, then opens
 * the resource file. AddResourceBytes fills that file, Script plays input on the screen and
 * ScreenPixel reads back what was drawn.
 */
#pragma once
// A headless screen with the window manager, the framework's classes and a scratch resource file
// that tests put view resources into.

#include <gtest/gtest.h>

#include <vector>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/MacMemory.h"
#include "platform/core/Ticks.h"
#include "platform/files/FileSystem.h"
#include "platform/files/Files.h"
#include "platform/framework/LCommander.h"
#include "platform/framework/UFrameworkClasses.h"
#include "platform/resources/Resources.h"
#include "platform/toolbox/Backend.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/Windows.h"
#include "tests/support/TestSupport.h"

class WindowHarness : public ::testing::Test {
protected:
    void SetUp() override
    {
        ticks::UseManualClock(1000);
        events::Reset();
        toolbox::SetBackend(&screen);
        InitWindows();
        RegisterFrameworkClasses();
        RegisterAppearanceClasses();
        FSSpec spec;
        FSMakeFSSpec(0, files::FolderIDForPath(dir.path()), testing_support::PStr("views"), &spec);
        FSpCreateResFile(&spec, 'QM05', 'rsrc', 0);
        mResFile = FSpOpenResFile(&spec, fsRdWrPerm);
        ASSERT_NE(mResFile, kResFileNotOpened);
    }
    void TearDown() override
    {
        LCommander::SwitchTarget(nullptr);
        // Windows go first, while the resource files and the backend are still there.
        windows::DisposeAll();
        resources::CloseAllResFiles();
        toolbox::SetBackend(nullptr);
        events::Reset();
        ticks::UseRealClock();
    }
    void AddResourceBytes(ResType type, ResIDT id, const std::vector<UInt8>& bytes)
    {
        Handle h = NewHandle(static_cast<Size>(bytes.size()));
        BlockMoveData(bytes.data(), *h, static_cast<Size>(bytes.size()));
        // AddResource writes to the current file, and a test may have opened another one since
        // SetUp.
        UseResFile(mResFile);
        AddResource(h, type, id, nullptr);
        ASSERT_EQ(ResError(), noErr);
    }
    void Script(const std::string& text)
    {
        headless::ScriptError e;
        // A failed ASSERT in a helper leaves only the helper; the test itself goes on.
        ASSERT_TRUE(screen.RunScriptText(text, &e)) << "line " << e.line << ": " << e.message;
    }
    UInt32 ScreenPixel(SInt16 h, SInt16 v) const
    {
        auto px = screen.Screen();
        // Four bytes a pixel in the order x, R, G, B; p[0] is skipped.
        const UInt8* p = px.base + v * px.rowBytes + h * 4;
        return (UInt32(p[1]) << 16) | (UInt32(p[2]) << 8) | p[3];
    }

    testing_support::TempDir dir;
    headless::HeadlessBackend screen{Point{480, 640}};
    ResFileRefNum mResFile = kResFileNotOpened;
};
