// Text input from SDL on a virtual X display reaches an edit field as Shift-JIS. Skipped when
// Xvfb is not installed.

#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/backend/sdl/SDLBackend.h"
#include "platform/core/Ticks.h"
#include "platform/framework/LCommander.h"
#include "platform/framework/LEditField.h"
#include "platform/toolbox/Backend.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/TextServices.h"
#include "tests/platform/framework/PaneFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/VirtualDisplay.h"

using testing_support::SJ;

namespace {

class XvfbTextInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The display comes first, then the two variables, then the backend, because SDL reads the
        // variables when its video starts.
        QM_NEED_TOOL(testing_support::VirtualDisplay::Installed(), "Xvfb is not installed");
        mDisplay.emplace("640x480x24");
        QM_NEED_TOOL(mDisplay->Up(), "Xvfb gave no display");
        setenv("DISPLAY", mDisplay->Name().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        std::string err;
        // Point takes v before h, so this window is 320 wide and 240 high.
        mWindow = sdl::SDLBackend::Create(Point{240, 320}, "text input", &err);
        QM_NEED_TOOL(mWindow, "no SDL video on Xvfb: " + err);
        // A clock moved by hand keeps the ticks the toolbox sees from depending on how fast the
        // machine runs.
        ticks::UseManualClock(1000);
        events::Reset();
        toolbox::SetBackend(mWindow.get());
        mTop = std::make_unique<LCommander>();
        LCommander::SetTopCommander(mTop.get());
        // The field belongs to the root pane it is placed in; mField just points at it and must
        // not be used once the root is reset.
        mField = new LEditField(PaneAt(1, 10, 10, 150, 22, mPanes.root.get()), nullptr, 0, 40, editAttr_Box, nullptr,
                                mTop.get());
        LCommander::SwitchTarget(mField);
    }
    void TearDown() override
    {
        // Takes things down from the inside out: the field gives up the keys before it is deleted
        // with the root, its commander goes after it, the backend is unhooked before it is
        // destroyed, and the display goes last because SDL's window lives on it.
        LCommander::SwitchTarget(nullptr);
        mPanes.root.reset();
        mTop.reset();
        LCommander::SetTopCommander(nullptr);
        toolbox::SetBackend(nullptr);
        mWindow.reset();
        events::Reset();
        ticks::UseRealClock();
        unsetenv("SDL_VIDEODRIVER");
        mDisplay.reset();
    }
    // Takes in what SDL has and hands the key events to the target, as the event loop does.
    void Deliver()
    {
        EventRecord e;
        // GetNextEvent answers false when no key is waiting, which ends the inner loop; the outer
        // one asks again, so text that comes in between passes is still taken. The target is
        // fetched anew for each event, as a key may move it.
        for (int i = 0; i < 20; ++i)
            while (GetNextEvent(keyDownMask | autoKeyMask, &e))
                if (LCommander* target = LCommander::GetTarget()) target->ProcessKeyPress(e);
    }
    std::string Text() const
    {
        TEHandle te = mField->GetMacTEH();
        return std::string(*(**te).hText, static_cast<size_t>((**te).teLength));
    }
    static void PushText(const char* utf8)
    {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The event starts zeroed and the copy stops one byte short of the buffer, so the text
        // stays terminated even when it is cut.
        std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
        SDL_PushEvent(&e);
    }
    // SDL gives start and length in characters, while the update hook below reports byte offsets.
    static void PushEditing(const char* utf8, int start, int length)
    {
        SDL_Event e{};
        e.type = SDL_TEXTEDITING;
        std::strncpy(e.edit.text, utf8, sizeof e.edit.text - 1);
        e.edit.start = start;
        e.edit.length = length;
        SDL_PushEvent(&e);
    }

    std::optional<testing_support::VirtualDisplay> mDisplay;
    std::unique_ptr<sdl::SDLBackend> mWindow;
    OffscreenRoot mPanes{300, 200};
    std::unique_ptr<LCommander> mTop;
    LEditField* mField = nullptr;
};

TEST_F(XvfbTextInput, TypedTextArrivesAsShiftJIS)
{
    PushText("山田");
    PushText("a");
    PushText("😀");  // no Shift-JIS code: refused
    Deliver();
    EXPECT_EQ(Text(), SJ("山田") + "a");
}

// The hook is a plain function pointer and cannot carry state of its own, so its calls are
// collected in a global.
std::vector<std::array<SInt32, 5>> gPosts;
void Post(TEHandle, SInt32 fix, SInt32 ia, SInt32 ib, SInt32 pa, SInt32 pb, RefCon)
{
    gPosts.push_back({fix, ia, ib, pa, pb});
}

TEST_F(XvfbTextInput, CompositionGoesInlineThroughTheHooks)
{
    textservices::Reset();
    textservices::Install();
    TSMDocumentID doc = nullptr;
    TSMTERecHandle rec = nullptr;
    const OSType type = kTSMTEInterfaceType;
    // The RefCon carries the address of rec, and the call fills it with the document's text
    // record, which must then be tied to the field before the document is activated.
    ASSERT_EQ(NewTSMDocument(1, &type, &doc, reinterpret_cast<RefCon>(&rec)), noErr);
    (**rec).textH = mField->GetMacTEH();
    (**rec).postUpdateProc = Post;
    ActivateTSMDocument(doc);
    // Drops whatever activation may have posted, so that the list holds the composition's updates
    // alone.
    gPosts.clear();
    // Two bytes already in the field make the composition start at offset 2 and not at 0.
    PushText("AB");
    Deliver();
    PushEditing("か", 1, 0);
    PushEditing("仮名", 0, 2);
    PushText("仮名");
    Deliver();
    // Each row is bytes fixed, inline start and end, then selection start and end. One kana gives
    // 2 to 4 with the caret at 4; two kanji give 2 to 6, all selected; the final text fixes 4
    // bytes and leaves an empty range at 6.
    const std::vector<std::array<SInt32, 5>> expected = {{0, 2, 4, 4, 4}, {0, 2, 6, 2, 6}, {4, 6, 6, 6, 6}};
    EXPECT_EQ(gPosts, expected);
    EXPECT_EQ(Text(), SJ("AB仮名"));
    textservices::Reset();
    textservices::Remove();
}

}  // namespace
