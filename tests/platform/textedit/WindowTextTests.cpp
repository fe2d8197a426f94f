// An edit field in a window on the headless screen, driven by an event script.

#include <gtest/gtest.h>

#include "platform/framework/LApplication.h"
#include "platform/framework/LEditField.h"
#include "platform/framework/LUndoer.h"
#include "platform/framework/LWindow.h"
#include "platform/framework/UTextClasses.h"
#include "tests/platform/framework/ViewResourceBuilder.h"
#include "tests/platform/framework/WindowHarness.h"

using testing_support::SJ;

namespace {

struct App : LApplication {};

class WindowText : public WindowHarness {
protected:
    void SetUp() override
    {
        WindowHarness::SetUp();
        RegisterTextClasses();
        app.AddAttachment(new LUndoer);
        FieldBytes window;
        window.S32(0).PStr("Text").S16(100).S16(50).S16(300).S16(350).S16(0).S32(0x0FC3);
        window.S16(50).S16(50).S16(2000).S16(2000).S32(0);
        FieldBytes field;
        field.S32(5).S16(200).S16(22).U8(1).U8(1).U8(0).U8(0).U8(0).U8(0).S32(10).S32(10).S32(0).S32(-1);
        field.PStr("").S16(0).S16(20).U8(editAttr_Box).U8(keyFilter_None);
        ViewResourceBuilder r;
        r.Object('wind', window).Begin().Object('edit', field).End().Stop();
        AddResourceBytes('PPob', 300, r.bytes);
        mWindow = LWindow::CreateWindow(300, &app);
        ASSERT_NE(mWindow, nullptr);
        mField = dynamic_cast<LEditField*>(mWindow->FindPaneByID(5));
        ASSERT_NE(mField, nullptr);
        Turns(5);
    }
    void Turns(int n)
    {
        for (int i = 0; i < n; ++i) app.ProcessNextEvent();
    }
    std::string Text() const
    {
        TEHandle te = mField->GetMacTEH();
        return std::string(*(**te).hText, static_cast<size_t>((**te).teLength));
    }
    App app;
    LWindow* mWindow = nullptr;
    LEditField* mField = nullptr;
};

TEST_F(WindowText, ClicksTypingAndUndoInAWindow)
{
    Script("click 70 121\ntype \"山田 太郎\"\nkey backspace\n");
    Turns(30);
    EXPECT_TRUE(mField->IsTarget());
    EXPECT_EQ(Text(), SJ("山田 太"));
    // The text is drawn in the field: dark pixels in its first characters.
    bool ink = false;
    for (SInt16 h = 63; h < 80 && !ink; ++h)
        for (SInt16 v = 114; v < 128 && !ink; ++v) ink = ScreenPixel(h, v) < 0x808080u;
    EXPECT_TRUE(ink);
    // A double click selects a word.
    const Point p = TEGetPoint(1, mField->GetMacTEH());
    Point global{static_cast<SInt16>(p.v - 4), static_cast<SInt16>(p.h)};
    mField->LocalToPortPoint(global);
    mWindow->PortToGlobalPoint(global);
    Script("click " + std::to_string(global.h) + " " + std::to_string(global.v) + " count 2\n");
    Turns(10);
    EXPECT_EQ((**mField->GetMacTEH()).selStart, 0);
    EXPECT_EQ((**mField->GetMacTEH()).selEnd, 4);
    app.ProcessCommand(cmd_Undo);
    EXPECT_EQ(Text(), "");
}

}  // namespace
