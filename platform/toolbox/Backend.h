#pragma once
// The window system under the toolbox. One back end is installed at a time: the SDL window or
// the headless screen with scripted input. Everything above (events, windows, menus) is the
// same code for both.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/MacTypes.h"

namespace toolbox {

// Input as the back end sees it, already in the toolbox's terms: screen coordinates, Mac
// modifier bits (Ctrl is Command), Mac character and virtual key codes.
struct RawEvent {
    enum Kind : UInt8 {
        MouseDown,
        MouseUp,
        MouseMove,
        KeyDown,      // a key that is not typed text: control keys, or any key with Command
        KeyUp,
        TextInput,    // committed text, UTF-8
        TextEditing,  // the input method's composition, UTF-8 (empty: composition ended)
        Wheel,
        Quit,         // the user closed the window
        Suspend,      // the program lost the keyboard focus
        Resume,
        Expose,       // the window system lost the shown pixels; present everything again
    };
    Kind kind = MouseMove;
    Point where{};          // mouse position on the screen
    UInt16 modifiers = 0;   // cmdKey, shiftKey, optionKey, alphaLock, controlKey
    UInt8 charCode = 0;     // KeyDown/KeyUp
    UInt8 keyCode = 0;      // KeyDown/KeyUp
    bool repeat = false;    // KeyDown held down (auto-key)
    SInt32 clicks = 1;      // MouseDown: 2 for a double click
    std::string text;       // TextInput, TextEditing
    bool confirmed = false; // TextInput: the input method confirmed it, no key typed it past the method
    SInt32 editCursor = 0;  // TextEditing: caret and selected clause, in characters
    SInt32 editLength = 0;
    SInt32 wheelX = 0;      // Wheel: steps, positive right and up (away from the user)
    SInt32 wheelY = 0;
};

// A cursor image: 16 x 16, 1 bit per pixel, rows of two big-endian bytes.
struct CursorImage {
    UInt16 data[16]{};
    UInt16 mask[16]{};
    Point hotSpot{};
};

// The screen's pixels: 32 bits a pixel, bytes x, R, G, B.
struct ScreenPixels {
    const UInt8* base = nullptr;
    SInt32 rowBytes = 0;
    SInt16 width = 0;
    SInt16 height = 0;
};

class Backend {
public:
    virtual ~Backend() = default;

    // Size of the screen the toolbox lays out on.
    virtual Point ScreenSize() const = 0;
    // Shows the screen's pixels; `changed` is the part that differs from the last present.
    virtual void Present(const ScreenPixels& screen, const Rect& changed) = 0;
    // Appends the input that is ready now (the headless back end hands over one step at a time).
    virtual void Pump(std::vector<RawEvent>& out) = 0;
    // Waits until input may be ready or the ticks have passed.
    virtual void Wait(UInt32 ticks) = 0;

    virtual std::string ClipboardText() = 0;  // UTF-8
    virtual void SetClipboardText(std::string_view utf8) = 0;

    // The input method: composition is asked for while a text field is active; `caret` is the
    // screen rectangle to place the candidate window near.
    virtual void StartTextInput(const Rect& caret) = 0;
    virtual void StopTextInput() = 0;
    virtual void ClearComposition() {}

    enum class SystemCursor { Arrow, Watch, IBeam, Cross, Plus, Hand, ResizeLeftRight, ResizeUpDown };
    virtual void SetCursor(SystemCursor) {}
    virtual void SetCursor(const CursorImage&) {}
    virtual void ShowCursor(bool) {}

    virtual void Beep() {}
};

// The installed back end; null until one is installed.
Backend* CurrentBackend();
// Installs a back end (not owned). Installing null removes it.
void SetBackend(Backend* backend);

// Numbers a script can wait for (`waitfor NAME N`), each installed by the manager that keeps it
// (the Printing Manager's "printed"). An empty function removes one.
void SetScriptProbe(const std::string& name, std::function<SInt32()> probe);
// False when nothing is installed under the name.
bool ReadScriptProbe(const std::string& name, SInt32* outValue);

}  // namespace toolbox
