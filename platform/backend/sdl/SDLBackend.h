#pragma once
// The screen in one SDL window: mouse, keys (Ctrl is Command, Alt is Option), wheel, clipboard
// as UTF-8 and the input method's text-editing and text-input events. Closing the window asks
// the program to quit.

#include <memory>
#include <string>

#include "platform/backend/headless/ScriptPlayer.h"
#include "platform/toolbox/Backend.h"

namespace sdl {

class SDLBackend : public toolbox::Backend {
public:
    // Opens the window; answers null with the reason when SDL cannot start video.
    static std::unique_ptr<SDLBackend> Create(Point screenSize, const std::string& title, std::string* error);
    ~SDLBackend() override;
    SDLBackend(const SDLBackend&) = delete;
    SDLBackend& operator=(const SDLBackend&) = delete;

    Point ScreenSize() const override { return mSize; }
    void Present(const toolbox::ScreenPixels& screen, const Rect& changed) override;
    void Pump(std::vector<toolbox::RawEvent>& out) override;
    void Wait(UInt32 ticks) override;
    std::string ClipboardText() override;
    void SetClipboardText(std::string_view utf8) override;
    void StartTextInput(const Rect& caret) override;
    void StopTextInput() override;
    void ClearComposition() override;
    void SetCursor(SystemCursor c) override;
    void SetCursor(const toolbox::CursorImage& image) override;
    void ShowCursor(bool show) override;

    // Scripted input played on top of the real one (for runs under a virtual display).
    headless::ScriptPlayer& Script();
    // Writes the last presented screen as PNG.
    bool WriteScreenshot(const std::string& path) const;

private:
    struct Impl;
    explicit SDLBackend(std::unique_ptr<Impl> impl, Point size);
    std::unique_ptr<Impl> mImpl;
    Point mSize;
};

// Maps an SDL key to the Mac character and virtual key codes; false for keys that only type
// text (letters without Command) or that the toolbox does not know.
bool MapKey(SInt32 sdlKeycode, SInt32 sdlScancode, bool command, UInt8* charCode, UInt8* keyCode);

}  // namespace sdl
