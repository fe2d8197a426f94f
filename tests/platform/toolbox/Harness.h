#pragma once
// A headless screen with the test clock, and the toolbox's managers in their start state.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Ticks.h"
#include "platform/core/MacMemory.h"
#include "platform/files/FileSystem.h"
#include "platform/files/Files.h"
#include "platform/resources/Resources.h"
#include "platform/toolbox/AppleEvents.h"
#include "platform/toolbox/Backend.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/Windows.h"
#include "tests/support/TestSupport.h"

namespace toolbox_test {

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ticks::UseManualClock(1000);
        events::Reset();
        ae::Reset();
        toolbox::SetBackend(&screen);
        menus::Reset();
        InitWindows();
    }
    void TearDown() override
    {
        windows::DisposeAll();
        menus::Reset();
        toolbox::SetBackend(nullptr);
        events::Reset();
        ae::Reset();
        ticks::UseRealClock();
    }
    void Script(const std::string& text)
    {
        headless::ScriptError e;
        ASSERT_TRUE(screen.RunScriptText(text, &e)) << "line " << e.line << ": " << e.message;
    }
    // Next event of the mask, giving up after a while so a broken script cannot hang a test.
    bool Next(EventRecord* e, EventMask mask = everyEvent)
    {
        for (int i = 0; i < 200; ++i)
            if (WaitNextEventIn(mask, e, 1, {})) return true;
        return false;
    }

    // The colour of a screen pixel as 0xRRGGBB.
    UInt32 ScreenPixel(SInt16 h, SInt16 v) const
    {
        auto px = screen.Screen();
        const UInt8* p = px.base + v * px.rowBytes + h * 4;
        return (UInt32(p[1]) << 16) | (UInt32(p[2]) << 8) | p[3];
    }
    // A titled document window with its content at the given global rectangle.
    static WindowPtr Doc(SInt16 left, SInt16 top, SInt16 right, SInt16 bottom, const char* title = "w")
    {
        Rect r{top, left, bottom, right};
        Str255 t;
        t[0] = static_cast<UInt8>(std::strlen(title));
        std::memcpy(t + 1, title, t[0]);
        return NewCWindow(nullptr, &r, t, true, documentProc, kFirstWindowOfClass, true, 0);
    }
    static void PaintContent(WindowPtr w, const RGBColor& c)
    {
        SetPortWindowPort(w);
        RGBForeColor(&c);
        Rect r;
        GetWindowPortBounds(w, &r);
        PaintRect(&r);
    }

    headless::HeadlessBackend screen{Point{480, 640}};
};

// A headless test with a fresh resource file open for the resources it adds.
class ResourceTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        FSSpec spec;
        files::FSSpecFromPath(dir / "test.rsrc", &spec);
        FSpCreateResFile(&spec, 'QM05', 'rsrc', 0);
        refNum = FSpOpenResFile(&spec, fsRdWrPerm);
        ASSERT_GT(refNum, 0);
    }
    void TearDown() override
    {
        CloseResFile(refNum);
        HeadlessTest::TearDown();
    }
    void Add(ResType type, SInt16 id, const std::string& bytes)
    {
        Handle h = NewHandle(static_cast<Size>(bytes.size()));
        std::memcpy(*h, bytes.data(), bytes.size());
        UseResFile(refNum);
        AddResource(h, type, id, reinterpret_cast<ConstStr255Param>("\0"));
        ASSERT_EQ(ResError(), noErr);
    }
    testing_support::TempDir dir;
    SInt16 refNum = 0;
};

}  // namespace toolbox_test
