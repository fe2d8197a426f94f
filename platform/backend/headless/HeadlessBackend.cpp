/*
 * Keeps the presented screen in memory and takes input from a script player instead of a window
 * system. Present notes where the program's pixels lie, Pump turns script steps into events and
 * lends the player WriteScreenshot for its pictures, and Wait lasts no longer than the player
 * permits. A script is parsed whole before it replaces the one playing, so a parse error leaves
 * that one as it was.
 */
#include "platform/backend/headless/HeadlessBackend.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/backend/headless/PNGFile.h"
#include "platform/core/Ticks.h"

namespace headless {

HeadlessBackend::HeadlessBackend(Point screenSize) : mSize(screenSize)
{
    mSize.h = std::clamp<SInt16>(mSize.h, 64, 8192);
    mSize.v = std::clamp<SInt16>(mSize.v, 64, 8192);
    mBlank.assign(static_cast<std::size_t>(mSize.h) * static_cast<std::size_t>(mSize.v) * 4, 0);
    mShown = {mBlank.data(), mSize.h * 4, mSize.h, mSize.v};
}

bool HeadlessBackend::LoadScript(const std::string& path, ScriptError* error)
{
    std::vector<ScriptStep> steps;
    if (!LoadEventScript(path, &steps, error)) return false;
    SetScript(std::move(steps));
    return true;
}

bool HeadlessBackend::RunScriptText(const std::string& text, ScriptError* error)
{
    std::vector<ScriptStep> steps;
    ScriptError scratch;
    if (!ParseEventScript(text, &steps, error ? error : &scratch)) return false;
    SetScript(std::move(steps));
    return true;
}

toolbox::ScreenPixels HeadlessBackend::Screen() const { return mShown; }

bool HeadlessBackend::WriteScreenshot(const std::string& path) const
{
    return WritePNG(path, mShown.base, mShown.rowBytes, mShown.width, mShown.height);
}

void HeadlessBackend::Present(const toolbox::ScreenPixels& screen, const Rect&)
{
    ++mPresents;
    // Only the description is kept, not the pixels, so the caller's buffer must stay alive for
    // later screenshots. A null base leaves the former screen in place, though the call is
    // counted.
    if (screen.base) mShown = screen;
}

void HeadlessBackend::Pump(std::vector<toolbox::RawEvent>& out)
{
    mPlayer.Pump(out, [this](const std::string& path) { return WriteScreenshot(path); });
}

void HeadlessBackend::Wait(UInt32 ticks)
{
    if (ticks == 0) return;
    // At least one tick, so that a manual clock moves on with each nonzero wait. Asked for 10
    // ticks with 3 left of a script's wait, this gives 3, or 50 ms of sleep.
    const UInt32 n = std::max<UInt32>(mPlayer.WaitTicks(ticks), 1);
    if (ticks::IsManual()) ticks::Advance(n);
    else std::this_thread::sleep_for(std::chrono::milliseconds(n * 1000 / 60));
}

void HeadlessBackend::StartTextInput(const Rect& caret)
{
    mTextInput = true;
    mTextRect = caret;
}

void HeadlessBackend::SetCursor(SystemCursor c)
{
    mCustomCursor = false;
    mSystemCursor = c;
}

void HeadlessBackend::SetCursor(const toolbox::CursorImage& image)
{
    mCustomCursor = true;
    mCursorImage = image;
}

}  // namespace headless
