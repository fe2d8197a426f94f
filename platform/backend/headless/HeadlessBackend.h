#pragma once
// The screen in memory and input from a script (see ScriptPlayer). With the test clock, waiting
// advances the clock instead of sleeping.

#include <functional>
#include <string>
#include <vector>

#include "platform/backend/headless/ScriptPlayer.h"
#include "platform/toolbox/Backend.h"

namespace headless {

class HeadlessBackend : public toolbox::Backend {
public:
    explicit HeadlessBackend(Point screenSize = {768, 1024});

    // Replaces the script still to play.
    void SetScript(std::vector<ScriptStep> steps) { mPlayer.SetScript(std::move(steps)); }
    bool LoadScript(const std::string& path, ScriptError* error);
    bool RunScriptText(const std::string& text, ScriptError* error);
    bool Exhausted() const { return mPlayer.Exhausted(); }
    // Called once when the last step has been played.
    void OnExhausted(std::function<void()> handler) { mPlayer.OnExhausted(std::move(handler)); }
    // Folder for screenshot paths that are not absolute.
    void SetScreenshotFolder(std::string folder) { mPlayer.SetScreenshotFolder(std::move(folder)); }
    // Screenshots that could not be written, with their paths.
    const std::vector<std::string>& FailedScreenshots() const { return mPlayer.FailedScreenshots(); }

    // The presented screen, 32 bits a pixel (x, R, G, B). The pixels are the live screen's:
    // presenting costs nothing, and a screenshot shows the screen as it is when taken.
    toolbox::ScreenPixels Screen() const;
    bool WriteScreenshot(const std::string& path) const;
    SInt32 PresentCount() const { return mPresents; }

    // What the program asked of the window system, for tests.
    bool TextInputActive() const { return mTextInput; }
    Rect TextInputRect() const { return mTextRect; }
    SInt32 BeepCount() const { return mBeeps; }
    bool CursorIsCustom() const { return mCustomCursor; }
    SystemCursor LastSystemCursor() const { return mSystemCursor; }
    const toolbox::CursorImage& LastCursorImage() const { return mCursorImage; }

    Point ScreenSize() const override { return mSize; }
    void Present(const toolbox::ScreenPixels& screen, const Rect& changed) override;
    void Pump(std::vector<toolbox::RawEvent>& out) override;
    void Wait(UInt32 ticks) override;
    std::string ClipboardText() override { return mClipboard; }
    void SetClipboardText(std::string_view utf8) override { mClipboard = std::string(utf8); }
    void StartTextInput(const Rect& caret) override;
    void StopTextInput() override { mTextInput = false; }
    void SetCursor(SystemCursor c) override;
    void SetCursor(const toolbox::CursorImage& image) override;
    void Beep() override { ++mBeeps; }

private:
    Point mSize;
    std::vector<UInt8> mBlank;  // shown until the first present
    toolbox::ScreenPixels mShown;
    SInt32 mPresents = 0;
    ScriptPlayer mPlayer;
    std::string mClipboard;
    bool mTextInput = false;
    Rect mTextRect{};
    SInt32 mBeeps = 0;
    bool mCustomCursor = false;
    SystemCursor mSystemCursor = SystemCursor::Arrow;
    toolbox::CursorImage mCursorImage;
};

}  // namespace headless
