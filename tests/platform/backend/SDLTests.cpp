#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "platform/backend/sdl/SDLBackend.h"
#include "platform/toolbox/Events.h"
#include "tests/support/TestSupport.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// The video driver's own modules keep what they allocate at start-up until the process ends.
struct StIgnoreDriverLeaks {
    StIgnoreDriverLeaks() { __lsan_disable(); }
    ~StIgnoreDriverLeaks() { __lsan_enable(); }
};
#else
struct StIgnoreDriverLeaks {};
#endif

using toolbox::RawEvent;

namespace {

TEST(SDLKeys, ControlKeysAndCommandShortcutsMapToMacCodes)
{
    struct Case {
        SDL_Keycode sym;
        SDL_Scancode sc;
        bool command;
        bool mapped;
        UInt8 ch, code;
    } cases[] = {
        {SDLK_RETURN, SDL_SCANCODE_RETURN, false, true, 0x0D, kVK_Return},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, false, true, 0x03, kVK_ANSI_KeypadEnter},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, false, true, 0x08, kVK_Delete},
        {SDLK_DELETE, SDL_SCANCODE_DELETE, false, true, 0x7F, kVK_ForwardDelete},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, false, true, 0x1C, kVK_LeftArrow},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, false, true, 0x1F, kVK_DownArrow},
        {SDLK_HOME, SDL_SCANCODE_HOME, false, true, 0x01, kVK_Home},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, false, true, 0x1B, kVK_Escape},
        {SDLK_q, SDL_SCANCODE_Q, true, true, 'q', 0x0C},
        {SDLK_q, SDL_SCANCODE_Q, false, true, 0, 0x0C},  // types text instead
    };
    for (const auto& c : cases) {
        UInt8 ch = 0xEE, code = 0xEE;
        EXPECT_EQ(sdl::MapKey(c.sym, c.sc, c.command, &ch, &code), c.mapped) << c.sym;
        EXPECT_EQ(ch, c.ch) << c.sym;
        EXPECT_EQ(code, c.code) << c.sym;
    }
}

// The left button pressed at (x, y), as the window system hands it over.
void PushClick(Sint32 inX, Sint32 inY, Uint8 inClicks)
{
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = inX;
    e.button.y = inY;
    e.button.clicks = inClicks;
    SDL_PushEvent(&e);
}

class SDLOffscreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);  // no GL driver to load (and leak) in tests
        std::string err;
        window = sdl::SDLBackend::Create(Point{240, 320}, "test", &err);
        QM_NEED_TOOL(window, "no SDL video: " + err);
    }
    void TearDown() override
    {
        window.reset();
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("SDL_RENDER_DRIVER");
    }
    StIgnoreDriverLeaks ignoreDriverLeaks;  // first, so it outlives the window
    std::unique_ptr<sdl::SDLBackend> window;
};

TEST_F(SDLOffscreen, TranslatesWindowSystemEvents)
{
    PushClick(12, 34, 2);
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strcpy(e.text.text, "山");
    SDL_PushEvent(&e);
    e = SDL_Event{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = -2;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&e);
    e = SDL_Event{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    std::vector<RawEvent> out;
    window->Pump(out);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].kind, RawEvent::MouseDown);
    EXPECT_EQ(out[0].where, (Point{34, 12}));
    EXPECT_EQ(out[0].clicks, 2);
    EXPECT_EQ(out[1].kind, RawEvent::TextInput);
    EXPECT_EQ(out[1].text, "山");
    EXPECT_EQ(out[2].kind, RawEvent::Wheel);
    EXPECT_EQ(out[2].wheelY, -2);
    EXPECT_EQ(out[3].kind, RawEvent::Quit);
}

// Events read in one go carry the keys held as each was given, not as they are when read:
// "c" typed just before Ctrl+A stays text, and the click before the move stays where it was.
TEST_F(SDLOffscreen, EachEventCarriesTheModifiersAndPlaceOfItsOwnMoment)
{
    const auto key = [](Uint32 type, SDL_Keycode sym, SDL_Scancode sc, Uint16 mod) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = sc;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    };
    PushClick(40, 50, 1);
    key(SDL_KEYDOWN, SDLK_c, SDL_SCANCODE_C, KMOD_NONE);
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strcpy(e.text.text, "c");
    SDL_PushEvent(&e);
    key(SDL_KEYDOWN, SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL);
    key(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL);
    e = SDL_Event{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 200;
    e.motion.y = 100;
    SDL_PushEvent(&e);
    SDL_SetModState(KMOD_LCTRL);  // where SDL's own state already is when the program reads
    std::vector<RawEvent> out;
    window->Pump(out);
    SDL_SetModState(KMOD_NONE);
    std::vector<RawEvent> keys;
    for (const auto& r : out)
        if (r.kind != RawEvent::MouseMove) keys.push_back(r);
    ASSERT_EQ(keys.size(), 4u);  // Ctrl alone is no key event
    EXPECT_EQ(keys[0].kind, RawEvent::MouseDown);
    EXPECT_EQ(keys[0].modifiers & cmdKey, 0);
    EXPECT_EQ(keys[1].kind, RawEvent::KeyDown);
    EXPECT_EQ(keys[1].where, (Point{50, 40})) << "a key is given where the mouse then was";
    ASSERT_EQ(keys[2].kind, RawEvent::TextInput) << "the text typed before Ctrl went down";
    EXPECT_EQ(keys[2].text, "c");
    EXPECT_EQ(keys[2].modifiers & cmdKey, 0);
    EXPECT_EQ(keys[3].kind, RawEvent::KeyDown);
    EXPECT_EQ(keys[3].charCode, 'a');
    EXPECT_NE(keys[3].modifiers & cmdKey, 0);
}

TEST_F(SDLOffscreen, PresentsAndKeepsTheFrameForScreenshots)
{
    std::vector<UInt8> pixels(320 * 240 * 4, 0x80);
    window->Present({pixels.data(), 320 * 4, 320, 240}, Rect{0, 0, 240, 320});
    window->SetClipboardText("テキスト");
    // The offscreen driver may have no clipboard; what it keeps must be what was put.
    const std::string back = window->ClipboardText();
    EXPECT_TRUE(back.empty() || back == "テキスト");
    char name[] = "/tmp/qm-sdl-shotXXXXXX";
    int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    EXPECT_TRUE(window->WriteScreenshot(name));
    std::remove(name);
}

}  // namespace
