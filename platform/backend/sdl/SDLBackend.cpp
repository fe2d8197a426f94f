/*
 * Shows the program's screen in an SDL window and turns SDL's events into raw ones. Create starts
 * SDL and puts its objects into an Impl that owns them. Present compares the screen with lastFrame
 * and redraws only on a difference; screenshots are written from that same copy. Pump empties
 * SDL's queue before the script player adds its step, and Wait sleeps no longer than that player
 * permits. The modifiers and the mouse are followed event by event, so a raw event carries the
 * state of its own moment.
 */
#include "platform/backend/sdl/SDLBackend.h"

#include <SDL.h>

#include <algorithm>
#include <iterator>
#include <cstdlib>
#include <cstring>

#include "platform/backend/headless/PNGFile.h"
#include "platform/toolbox/Events.h"

namespace sdl {

struct SDLBackend::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_Cursor* cursor = nullptr;
    // Made on first use and indexed by SystemCursor. It needs as many entries as the ids table in
    // SetCursor, whose size is the bound checked there.
    SDL_Cursor* systemCursors[8]{};
    // True from a non-empty editing event until the text is committed, emptied or cleared.
    bool composing = false;
    // A key reached the program since the last text: text now is that key's, not the input
    // method's (the keys the method takes never come as key events).
    bool keyTyped = false;
    bool captured = false;
    // The modifiers and the mouse as of the event being read. SDL's own state is already that
    // of the last event queued: text typed just before Ctrl went down would read as a shortcut.
    SDL_Keymod mods = KMOD_NONE;
    Point mouse{0, 0};
    // Packed without padding, mSize.h * 4 bytes a row, and empty until a present has brought some
    // visible area.
    std::vector<UInt8> lastFrame;  // for screenshots
    headless::ScriptPlayer player;

    // Runs also when Create gives up halfway, so any of these may still be null. An Impl is made
    // only after the video subsystem has started, so the quit at the end balances that start.
    ~Impl()
    {
        if (cursor) SDL_FreeCursor(cursor);
        for (auto* c : systemCursors)
            if (c) SDL_FreeCursor(c);
        // The texture goes before the renderer, since destroying a renderer frees its textures
        // too, and both go before the window they draw in.
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

namespace {

// The smallest screen a program on this back end is laid out for (a requested smaller one is
// kept as it is).
constexpr Point kSmallestScreen{480, 640};

// Ctrl plays the Mac's Command key and the GUI key plays Control, so Ctrl+Shift+S becomes cmdKey |
// shiftKey. The KMOD masks used here cover the left and right keys alike.
UInt16 Modifiers(SDL_Keymod m)
{
    UInt16 r = 0;
    if (m & KMOD_CTRL) r |= cmdKey;
    if (m & KMOD_SHIFT) r |= shiftKey;
    if (m & KMOD_ALT) r |= optionKey;
    if (m & KMOD_GUI) r |= controlKey;
    if (m & KMOD_CAPS) r |= alphaLock;
    return r;
}

// Goes by the key's place, not its letter: the key right of Tab gives 0x0C even on a French
// keyboard, where it types an A.
UInt8 LetterKeyCode(SDL_Scancode sc)
{
    // Mac virtual key codes of the US layout, by SDL scancode.
    switch (sc) {
    case SDL_SCANCODE_A: return 0x00; case SDL_SCANCODE_S: return 0x01; case SDL_SCANCODE_D: return 0x02;
    case SDL_SCANCODE_F: return 0x03; case SDL_SCANCODE_H: return 0x04; case SDL_SCANCODE_G: return 0x05;
    case SDL_SCANCODE_Z: return 0x06; case SDL_SCANCODE_X: return 0x07; case SDL_SCANCODE_C: return 0x08;
    case SDL_SCANCODE_V: return 0x09; case SDL_SCANCODE_B: return 0x0B; case SDL_SCANCODE_Q: return 0x0C;
    case SDL_SCANCODE_W: return 0x0D; case SDL_SCANCODE_E: return 0x0E; case SDL_SCANCODE_R: return 0x0F;
    case SDL_SCANCODE_Y: return 0x10; case SDL_SCANCODE_T: return 0x11; case SDL_SCANCODE_1: return 0x12;
    case SDL_SCANCODE_2: return 0x13; case SDL_SCANCODE_3: return 0x14; case SDL_SCANCODE_4: return 0x15;
    case SDL_SCANCODE_6: return 0x16; case SDL_SCANCODE_5: return 0x17; case SDL_SCANCODE_EQUALS: return 0x18;
    case SDL_SCANCODE_9: return 0x19; case SDL_SCANCODE_7: return 0x1A; case SDL_SCANCODE_MINUS: return 0x1B;
    case SDL_SCANCODE_8: return 0x1C; case SDL_SCANCODE_0: return 0x1D; case SDL_SCANCODE_RIGHTBRACKET: return 0x1E;
    case SDL_SCANCODE_O: return 0x1F; case SDL_SCANCODE_U: return 0x20; case SDL_SCANCODE_LEFTBRACKET: return 0x21;
    case SDL_SCANCODE_I: return 0x22; case SDL_SCANCODE_P: return 0x23; case SDL_SCANCODE_L: return 0x25;
    case SDL_SCANCODE_J: return 0x26; case SDL_SCANCODE_APOSTROPHE: return 0x27; case SDL_SCANCODE_K: return 0x28;
    case SDL_SCANCODE_SEMICOLON: return 0x29; case SDL_SCANCODE_BACKSLASH: return 0x2A;
    case SDL_SCANCODE_COMMA: return 0x2B; case SDL_SCANCODE_SLASH: return 0x2C; case SDL_SCANCODE_N: return 0x2D;
    case SDL_SCANCODE_M: return 0x2E; case SDL_SCANCODE_PERIOD: return 0x2F; case SDL_SCANCODE_GRAVE: return 0x32;
    case SDL_SCANCODE_SPACE: return kVK_Space;
    default: return 0;
    }
}

}  // namespace

// Named keys give both codes whatever the modifiers are. Other keys get a key code from their
// place and a character only with Command, so Ctrl+S gives 's' and 0x01. Both outputs are written
// even when the answer is false, so neither pointer may be null.
bool MapKey(SInt32 sym, SInt32 scancode, bool command, UInt8* charCode, UInt8* keyCode)
{
    struct Named {
        SDL_Keycode sym;
        UInt8 charCode, keyCode;
    };
    // The function keys share one character code, so only the key code tells F1 from F2.
    static const Named named[] = {
        {SDLK_RETURN, kReturnCharCode, kVK_Return},       {SDLK_KP_ENTER, kEnterCharCode, kVK_ANSI_KeypadEnter},
        {SDLK_TAB, kTabCharCode, kVK_Tab},                {SDLK_ESCAPE, kEscapeCharCode, kVK_Escape},
        {SDLK_BACKSPACE, kBackspaceCharCode, kVK_Delete}, {SDLK_DELETE, kDeleteCharCode, kVK_ForwardDelete},
        {SDLK_LEFT, kLeftArrowCharCode, kVK_LeftArrow},   {SDLK_RIGHT, kRightArrowCharCode, kVK_RightArrow},
        {SDLK_UP, kUpArrowCharCode, kVK_UpArrow},         {SDLK_DOWN, kDownArrowCharCode, kVK_DownArrow},
        {SDLK_HOME, kHomeCharCode, kVK_Home},             {SDLK_END, kEndCharCode, kVK_End},
        {SDLK_PAGEUP, kPageUpCharCode, kVK_PageUp},       {SDLK_PAGEDOWN, kPageDownCharCode, kVK_PageDown},
        {SDLK_HELP, kHelpCharCode, kVK_Help},             {SDLK_INSERT, kHelpCharCode, kVK_Help},
        {SDLK_KP_CLEAR, 0x1B, kVK_ANSI_KeypadClear},      {SDLK_NUMLOCKCLEAR, 0x1B, kVK_ANSI_KeypadClear},
        {SDLK_F1, kFunctionKeyCharCode, 0x7A},            {SDLK_F2, kFunctionKeyCharCode, 0x78},
        {SDLK_F3, kFunctionKeyCharCode, 0x63},            {SDLK_F4, kFunctionKeyCharCode, 0x76},
        {SDLK_F5, kFunctionKeyCharCode, 0x60},            {SDLK_F6, kFunctionKeyCharCode, 0x61},
        {SDLK_F7, kFunctionKeyCharCode, 0x62},            {SDLK_F8, kFunctionKeyCharCode, 0x64},
        {SDLK_F9, kFunctionKeyCharCode, 0x65},            {SDLK_F10, kFunctionKeyCharCode, 0x6D},
        {SDLK_F11, kFunctionKeyCharCode, 0x67},           {SDLK_F12, kFunctionKeyCharCode, 0x6F},
    };
    for (const auto& n : named) {
        if (n.sym == sym) {
            *charCode = n.charCode;
            *keyCode = n.keyCode;
            return true;
        }
    }
    // Printable keys type text (TextInput) unless Command is held, when they are shortcuts.
    *keyCode = LetterKeyCode(static_cast<SDL_Scancode>(scancode));
    // SDL's key symbol ignores Shift, so Ctrl+Shift+S also arrives as a small 's' and the
    // modifiers tell the two apart. Symbols outside printable ASCII get character code 0 below.
    if (command && sym >= 0x20 && sym < 0x7F) {
        *charCode = static_cast<UInt8>(sym);
        return true;
    }
    *charCode = 0;
    return *keyCode != 0;
}

// Answers null on failure, with the reason in error if the caller passed one. Once the Impl exists
// its destructor undoes whatever was made; before that, each exit must stop the subsystem itself
// if it had started.
std::unique_ptr<SDLBackend> SDLBackend::Create(Point size, const std::string& title, std::string* error)
{
    // The hints come before the start of the subsystem because SDL reads some of them only then.
    // Extended text lets a long composition arrive as SDL_TEXTEDITING_EXT, which Pump handles too,
    // and click-through makes the click that focuses the window count as a click.
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // SIGINT and SIGTERM are the toolbox's (they end the program without its quit question).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    // Without a display SDL may fall back on a driver that shows nothing; use one of those only
    // when it was asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // An SDL_VIDEODRIVER that is set but empty counts as not asked for.
    if (driver && (!asked || !*asked) && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (error) *error = "no display";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    SDL_DisplayMode mode;
    // From here size is the screen the program draws and window is what opens on the desktop. They
    // differ only when the smallest screen does not fit; if the desktop's size can't be had, both
    // stay as requested.
    Point window = size;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
        // A screen larger than the desktop would not fit: take the desktop's size then, but
        // never less than the program's smallest screen, which is shown scaled down instead.
        size.h = static_cast<SInt16>(std::max<int>(std::min<int>(size.h, mode.w), std::min<int>(size.h, kSmallestScreen.h)));
        size.v = static_cast<SInt16>(std::max<int>(std::min<int>(size.v, mode.h), std::min<int>(size.v, kSmallestScreen.v)));
        // Asked for 1024 x 768 on a desktop of 800 x 450, the screen becomes 800 x 480 and the
        // window 800 x 450.
        window.h = static_cast<SInt16>(std::min<int>(size.h, mode.w));
        window.v = static_cast<SInt16>(std::min<int>(size.v, mode.h));
    }
    impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, window.h, window.v,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl->window) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    impl->renderer = SDL_CreateRenderer(impl->window, -1, 0);
    // SDL's own choice of renderer comes first, and the software one is the fallback.
    if (!impl->renderer) impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->renderer) {
        // Copied before the return, as the Impl's destructor calls SDL again and could change the
        // message.
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    // SDL now scales the picture to the window and also converts the positions of mouse motion and
    // buttons to these units, so Pump can take them as screen coordinates.
    SDL_RenderSetLogicalSize(impl->renderer, size.h, size.v);
    // BGRX8888 names the parts of a 32-bit word from the top down, so on a little-endian machine
    // the bytes lie in memory as x, R, G, B, like the screen's.
    impl->texture = SDL_CreateTexture(impl->renderer, SDL_PIXELFORMAT_BGRX8888, SDL_TEXTUREACCESS_STREAMING, size.h, size.v);
    if (!impl->texture) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    // The first byte of a pixel is unused and must not act as opacity.
    SDL_SetTextureBlendMode(impl->texture, SDL_BLENDMODE_NONE);
    SDL_StartTextInput();  // typed characters always arrive as text
    // A starting value for events that come before the first key or focus event.
    impl->mods = SDL_GetModState();
    return std::unique_ptr<SDLBackend>(new SDLBackend(std::move(impl), size));
}

SDLBackend::SDLBackend(std::unique_ptr<Impl> impl, Point size) : mImpl(std::move(impl)), mSize(size) {}
// Defined here because destroying the unique_ptr needs the complete Impl, which only this file
// has.
SDLBackend::~SDLBackend() = default;

void SDLBackend::Present(const toolbox::ScreenPixels& screen, const Rect& changed)
{
    if (!screen.base) return;
    SDL_Rect r;
    // Clips the changed area to the screen and the texture: left -10 and right 100 become x 0 and
    // width 100. An area wholly outside ends with a width or height of zero or less, and the
    // copying is skipped.
    r.x = std::max<int>(0, changed.left);
    r.y = std::max<int>(0, changed.top);
    r.w = std::min<int>({changed.right, screen.width, mSize.h}) - r.x;
    r.h = std::min<int>({changed.bottom, screen.height, mSize.v}) - r.y;
    // The screen is offered every tick; the window is redrawn only when its pixels changed, so
    // an idle program costs nothing to show.
    bool changedPixels = mImpl->lastFrame.empty();
    if (r.w > 0 && r.h > 0) {
        auto& f = mImpl->lastFrame;
        // Fills with zeros the first time and does nothing later. A first frame of zeros would
        // compare as equal, which is why emptiness was noted before this line.
        f.resize(static_cast<std::size_t>(mSize.h) * mSize.v * 4);
        // Row by row, since the screen's rows may be padded while those of lastFrame are not.
        for (int y = r.y; y < r.y + r.h; ++y) {
            UInt8* dst = f.data() + (static_cast<std::size_t>(y) * mSize.h + r.x) * 4;
            const UInt8* src = screen.base + static_cast<std::size_t>(y) * screen.rowBytes + r.x * 4;
            const std::size_t n = static_cast<std::size_t>(r.w) * 4;
            if (std::memcmp(dst, src, n) != 0) {
                std::memcpy(dst, src, n);
                changedPixels = true;
            }
        }
    }
    if (!changedPixels) return;
    if (r.w > 0 && r.h > 0)
        SDL_UpdateTexture(mImpl->texture, &r, screen.base + static_cast<std::size_t>(r.y) * screen.rowBytes + r.x * 4,
                          screen.rowBytes);
    // SDL doesn't promise to keep the back buffer after a present, so the whole picture is drawn
    // again even for one changed pixel. The black also fills the bars beside a scaled screen.
    SDL_SetRenderDrawColor(mImpl->renderer, 0, 0, 0, 255);
    SDL_RenderClear(mImpl->renderer);
    SDL_RenderCopy(mImpl->renderer, mImpl->texture, nullptr, nullptr);
    SDL_RenderPresent(mImpl->renderer);
}

// Real input comes ahead of the script's step. Each raw event starts with the modifiers and mouse
// followed so far, and the cases replace what their event knows better. Leaving the switch without
// a push drops the event.
void SDLBackend::Pump(std::vector<toolbox::RawEvent>& out)
{
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        toolbox::RawEvent r;
        r.modifiers = Modifiers(mImpl->mods);
        r.where = mImpl->mouse;
        switch (ev.type) {
        case SDL_QUIT:
            r.kind = toolbox::RawEvent::Quit;
            out.push_back(r);
            break;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_CLOSE) r.kind = toolbox::RawEvent::Quit;
            else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                // Keys pressed or let go elsewhere come as no events.
                mImpl->mods = SDL_GetModState();
                r.modifiers = Modifiers(mImpl->mods);
                r.kind = toolbox::RawEvent::Resume;
            } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) r.kind = toolbox::RawEvent::Suspend;
            else if (ev.window.event == SDL_WINDOWEVENT_EXPOSED || ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // Present skips a screen whose pixels are unchanged, so an uncovered or resized
                // window has to be redrawn here from the texture. The program gets no event for
                // it.
                SDL_RenderClear(mImpl->renderer);
                SDL_RenderCopy(mImpl->renderer, mImpl->texture, nullptr, nullptr);
                SDL_RenderPresent(mImpl->renderer);
                break;
            } else break;
            out.push_back(r);
            break;
        case SDL_MOUSEMOTION:
            r.kind = toolbox::RawEvent::MouseMove;
            // A Point holds the vertical coordinate first, hence y before x.
            r.where = {static_cast<SInt16>(ev.motion.y), static_cast<SInt16>(ev.motion.x)};
            mImpl->mouse = r.where;
            // Consecutive moves collapse into the last one.
            if (!out.empty() && out.back().kind == toolbox::RawEvent::MouseMove) out.back() = r;
            else out.push_back(r);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Other buttons are dropped whole, without even moving the remembered mouse.
            if (ev.button.button != SDL_BUTTON_LEFT && ev.button.button != SDL_BUTTON_RIGHT) break;
            r.kind = ev.type == SDL_MOUSEBUTTONDOWN ? toolbox::RawEvent::MouseDown : toolbox::RawEvent::MouseUp;
            r.where = {static_cast<SInt16>(ev.button.y), static_cast<SInt16>(ev.button.x)};
            mImpl->mouse = r.where;
            r.clicks = std::max<int>(1, ev.button.clicks);
            if (ev.button.button == SDL_BUTTON_RIGHT) r.modifiers |= controlKey;  // the contextual click
            // While a button is down the mouse is captured, so a drag that leaves the window still
            // delivers its moves and its release.
            mImpl->captured = ev.type == SDL_MOUSEBUTTONDOWN;
            SDL_CaptureMouse(mImpl->captured ? SDL_TRUE : SDL_FALSE);
            out.push_back(r);
            break;
        case SDL_MOUSEWHEEL:
            r.kind = toolbox::RawEvent::Wheel;
            r.wheelX = ev.wheel.x;
            r.wheelY = ev.wheel.y;
            // SDL reports opposite signs under flipped scrolling, so a flipped y of -1 is turned
            // back into 1.
            if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                r.wheelX = -r.wheelX;
                r.wheelY = -r.wheelY;
            }
            out.push_back(r);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Keycode sym = ev.key.keysym.sym;
            // Taken even from keys that are dropped below, because text that follows is judged by
            // these modifiers. This must also stand before the composing test, which leaves early
            // without setting keyTyped.
            mImpl->mods = static_cast<SDL_Keymod>(ev.key.keysym.mod);
            r.modifiers = Modifiers(mImpl->mods);
            // The input method owns these keys while it composes.
            if (mImpl->composing && (sym == SDLK_BACKSPACE || sym == SDLK_RETURN || sym == SDLK_KP_ENTER ||
                                     sym == SDLK_ESCAPE || sym == SDLK_LEFT || sym == SDLK_RIGHT ||
                                     sym == SDLK_UP || sym == SDLK_DOWN))
                break;
            // A modifier held for the method (Shift+Space) types nothing of its own.
            const SDL_Scancode code = ev.key.keysym.scancode;
            // The modifier scancodes lie together from LCTRL to RGUI, so two comparisons exclude
            // them all.
            if (ev.type == SDL_KEYDOWN && (code < SDL_SCANCODE_LCTRL || code > SDL_SCANCODE_RGUI) &&
                code != SDL_SCANCODE_CAPSLOCK && code != SDL_SCANCODE_MODE)
                mImpl->keyTyped = true;
            // A key that maps to nothing stops here, but only after keyTyped was set: its
            // character may still follow as text.
            if (!MapKey(sym, ev.key.keysym.scancode, r.modifiers & cmdKey, &r.charCode, &r.keyCode)) break;
            r.kind = ev.type == SDL_KEYDOWN ? toolbox::RawEvent::KeyDown : toolbox::RawEvent::KeyUp;
            r.repeat = ev.key.repeat != 0;
            out.push_back(r);
            break;
        }
        case SDL_TEXTINPUT:
            // Text counts as confirmed when it ends a composition or comes without a key-down
            // before it. Plain typing of x sets keyTyped first and so arrives unconfirmed.
            r.confirmed = mImpl->composing || !mImpl->keyTyped;
            mImpl->composing = false;
            mImpl->keyTyped = false;
            // Tested after both flags are cleared, so that a dropped shortcut's text doesn't
            // affect how the next text is judged.
            if (r.modifiers & cmdKey) break;  // Command shortcuts come as key-downs
            r.kind = toolbox::RawEvent::TextInput;
            r.text = ev.text.text;
            out.push_back(r);
            break;
        case SDL_TEXTEDITING:
            r.kind = toolbox::RawEvent::TextEditing;
            r.text = ev.edit.text;
            r.editCursor = ev.edit.start;
            r.editLength = ev.edit.length;
            // An empty composition means the input method has let go, and the arrows, Return and
            // the like reach the program again.
            mImpl->composing = !r.text.empty();
            out.push_back(r);
            break;
        case SDL_TEXTEDITING_EXT:
            r.kind = toolbox::RawEvent::TextEditing;
            r.text = ev.editExt.text ? ev.editExt.text : "";
            r.editCursor = ev.editExt.start;
            r.editLength = ev.editExt.length;
            // SDL allocates the text of this event and leaves freeing it to the receiver, so this
            // may come only after r.text has taken it.
            SDL_free(ev.editExt.text);
            mImpl->composing = !r.text.empty();
            out.push_back(r);
            break;
        default:
            break;
        }
    }
    // Called even when SDL had nothing, since the script's waits and screenshots move on only
    // through pumps.
    mImpl->player.Pump(out, [this](const std::string& path) { return WriteScreenshot(path); });
}

// The player lives in the Impl, so the reference is good only as long as this back end.
headless::ScriptPlayer& SDLBackend::Script() { return mImpl->player; }

bool SDLBackend::WriteScreenshot(const std::string& path) const
{
    // Nothing has been presented yet, so there is no picture; a script's screenshot step then
    // records a failure. Later pictures show the last presented frame.
    if (mImpl->lastFrame.empty()) return false;
    return headless::WritePNG(path, mImpl->lastFrame.data(), mSize.h * 4, mSize.h, mSize.v);
}

void SDLBackend::Wait(UInt32 ticks)
{
    ticks = mImpl->player.WaitTicks(ticks);
    if (ticks == 0) return;
    // The null event leaves whatever arrives in the queue for Pump. One tick becomes 16 ms, and
    // the cap of 600 ticks limits a sleep to 10 seconds and keeps the product from overflowing.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<UInt32>(ticks, 600) * 1000 / 60));
}

std::string SDLBackend::ClipboardText()
{
    // The buffer is SDL's to free, so it is copied first.
    char* t = SDL_GetClipboardText();
    std::string s = t ? t : "";
    SDL_free(t);
    return s;
}

// A string_view need not end in a zero byte, which SDL's C string must have.
void SDLBackend::SetClipboardText(std::string_view utf8) { SDL_SetClipboardText(std::string(utf8).c_str()); }

void SDLBackend::StartTextInput(const Rect& caret)
{
    // Gives the input method a place for its own windows. A caret with equal left and right still
    // gets a width of 1.
    SDL_Rect r{caret.left, caret.top, std::max(1, caret.right - caret.left), std::max(1, caret.bottom - caret.top)};
    SDL_SetTextInputRect(&r);
    if (!SDL_IsTextInputActive()) SDL_StartTextInput();
}

void SDLBackend::StopTextInput()
{
    // Text input stays on, so that typing without a text field still gives key-downs.
    mImpl->composing = false;
}

void SDLBackend::ClearComposition()
{
    // SDL drops the unfinished text, and the flag is cleared by hand instead of waiting for an
    // editing event to do it.
    SDL_ClearComposition();
    mImpl->composing = false;
}

void SDLBackend::SetCursor(SystemCursor c)
{
    // The order must follow SystemCursor's values, which serve as the index; two of them share the
    // crosshair.
    static const SDL_SystemCursor ids[] = {SDL_SYSTEM_CURSOR_ARROW,     SDL_SYSTEM_CURSOR_WAIT,
                                           SDL_SYSTEM_CURSOR_IBEAM,     SDL_SYSTEM_CURSOR_CROSSHAIR,
                                           SDL_SYSTEM_CURSOR_CROSSHAIR, SDL_SYSTEM_CURSOR_HAND,
                                           SDL_SYSTEM_CURSOR_SIZEWE,    SDL_SYSTEM_CURSOR_SIZENS};
    const auto i = static_cast<std::size_t>(c);
    // An unknown value leaves the current cursor, as does a cursor SDL can't make, which is tried
    // again next time.
    if (i >= std::size(ids)) return;
    if (!mImpl->systemCursors[i]) mImpl->systemCursors[i] = SDL_CreateSystemCursor(ids[i]);
    if (mImpl->systemCursors[i]) SDL_SetCursor(mImpl->systemCursors[i]);
}

void SDLBackend::SetCursor(const toolbox::CursorImage& image)
{
    Uint8 data[32], mask[32];
    for (int i = 0; i < 16; ++i) {
        // SDL wants the leftmost pixel in the top bit of the first byte, so each 16-bit row is
        // split high byte first: 0x8001 becomes 0x80, 0x01.
        data[i * 2] = static_cast<Uint8>(image.data[i] >> 8);
        data[i * 2 + 1] = static_cast<Uint8>(image.data[i]);
        mask[i * 2] = static_cast<Uint8>(image.mask[i] >> 8);
        mask[i * 2 + 1] = static_cast<Uint8>(image.mask[i]);
    }
    // SDL refuses a hot spot outside the image, so it is kept within 0 to 15.
    SDL_Cursor* c = SDL_CreateCursor(data, mask, 16, 16, std::clamp<int>(image.hotSpot.h, 0, 15),
                                     std::clamp<int>(image.hotSpot.v, 0, 15));
    if (!c) return;
    // The new cursor is set before the old one is freed, because freeing the one in use makes SDL
    // fall back on its default. If none could be made, the old one stays.
    SDL_SetCursor(c);
    if (mImpl->cursor) SDL_FreeCursor(mImpl->cursor);
    mImpl->cursor = c;
}

void SDLBackend::ShowCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

}  // namespace sdl
