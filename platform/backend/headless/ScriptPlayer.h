#pragma once
// Plays an event script: each pump hands over at most one input step, so tracking loops see a
// drag step by step; `wait` holds the script for a number of ticks.

#include <functional>
#include <string>
#include <vector>

#include "platform/backend/headless/EventScript.h"

namespace headless {

class ScriptPlayer {
public:
    using ScreenshotWriter = std::function<bool(const std::string& path)>;

    void SetScript(std::vector<ScriptStep> steps);
    bool Exhausted() const { return mNext >= mSteps.size(); }
    void OnExhausted(std::function<void()> handler) { mOnExhausted = std::move(handler); }
    void SetScreenshotFolder(std::string folder) { mShotFolder = std::move(folder); }
    const std::vector<std::string>& FailedScreenshots() const { return mFailedShots; }

    // Appends the next input step, taking screenshots and passing finished waits on the way.
    void Pump(std::vector<toolbox::RawEvent>& out, const ScreenshotWriter& screenshot);
    // How long the back end may wait for `ticks`: no longer than the running wait, and only a
    // tick when input is ready.
    UInt32 WaitTicks(UInt32 ticks) const;
    bool HasInputReady() const;

private:
    bool Waiting() const;
    void Finish();

    std::vector<ScriptStep> mSteps;
    std::size_t mNext = 0;
    bool mWaitStarted = false;
    UInt32 mWaitUntil = 0;
    bool mFinished = true;
    std::function<void()> mOnExhausted;
    std::string mShotFolder;
    std::vector<std::string> mFailedShots;
    Point mMouse{};
    UInt16 mHeld = 0;
    SInt32 mShotDelay = 0;
    bool mSettle = false;  // a waitfor has just ended
    SInt32 mSettleDelay = 0;
};

}  // namespace headless
