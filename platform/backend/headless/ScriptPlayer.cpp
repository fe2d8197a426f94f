/*
 * Steps through a script as the back end pumps it, holding the place in mNext between calls. Pump
 * passes over finished waits, modifier changes and screenshots until it has handed out one input
 * or meets a step that must wait. Waiting decides whether the current wait still runs, and both
 * Pump and WaitTicks rely on it, so the back end sleeps no longer than the script needs.
 */
#include "platform/backend/headless/ScriptPlayer.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Ticks.h"
#include "platform/text/CP932.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/Windows.h"

namespace headless {

void ScriptPlayer::SetScript(std::vector<ScriptStep> steps)
{
    mSteps = std::move(steps);
    mNext = 0;
    mWaitStarted = false;
    mSettle = false;
    mSettleDelay = 0;
    // An empty script counts as finished at once, so the handler is not called for it. The mouse
    // position and held modifiers carry over from the script before.
    mFinished = mSteps.empty();
}

namespace {

bool WindowShown(const std::string& utf8Title)
{
    const std::string title = cp932::FromUTF8(utf8Title);
    for (WindowPtr w = GetWindowList(); w; w = GetNextWindow(w)) {
        if (!IsWindowVisible(w)) continue;
        Str255 t;
        GetWTitle(w, t);
        // A Pascal string: t[0] is the length and the characters start at t + 1. The whole title
        // must match, in CP932 bytes.
        if (title == std::string(reinterpret_cast<const char*>(t + 1), t[0])) return true;
    }
    return false;
}

bool ConditionMet(const ScriptStep& s)
{
    if (s.condition == "window") return WindowShown(s.text);
    SInt32 value = 0;
    return toolbox::ReadScriptProbe(s.condition, &value) && value >= s.count;
}

}  // namespace

bool ScriptPlayer::Waiting() const
{
    // The signed difference keeps working when the tick counter wraps: with an end at 5 and a
    // count of 0xFFFFFFFE it is -7, so the wait still runs. mWaitStarted is set only while mNext
    // is at a wait step, which keeps the index below in range.
    if (!mWaitStarted || static_cast<SInt32>(TickCount() - mWaitUntil) >= 0) return false;
    const ScriptStep& s = mSteps[mNext];
    return s.kind != ScriptStep::WaitFor || !ConditionMet(s);
}

bool ScriptPlayer::HasInputReady() const { return mNext < mSteps.size() && !Waiting(); }

void ScriptPlayer::Finish()
{
    if (mFinished) return;
    // Set before the call, so a handler may install a new script without having it marked
    // finished.
    mFinished = true;
    if (mOnExhausted) mOnExhausted();
}

UInt32 ScriptPlayer::WaitTicks(UInt32 ticks) const
{
    if (Waiting()) return std::min<UInt32>(ticks, mWaitUntil - TickCount());
    // One tick at most while steps remain, because a held-back input or screenshot counts its
    // delay in pumps.
    if (mNext < mSteps.size()) return std::min<UInt32>(ticks, 1);
    return ticks;
}

void ScriptPlayer::Pump(std::vector<toolbox::RawEvent>& out, const ScreenshotWriter& screenshot)
{
    while (mNext < mSteps.size()) {
        ScriptStep& s = mSteps[mNext];
        switch (s.kind) {
        case ScriptStep::Wait:
            if (!mWaitStarted) {
                mWaitStarted = true;
                mWaitUntil = TickCount() + s.ticks;
            }
            if (Waiting()) return;
            mWaitStarted = false;
            ++mNext;
            continue;
        case ScriptStep::WaitFor:
            if (!mWaitStarted) {
                mWaitStarted = true;
                mWaitUntil = TickCount() + s.ticks;
            }
            if (Waiting()) return;
            // Waiting ends both when the condition holds and when time runs out, so the condition
            // is tested again to tell them apart. The script goes on in either case.
            if (!ConditionMet(s))
                std::fprintf(stderr, "script line %d: waitfor %s gave up after %u ticks\n", static_cast<int>(s.line),
                             s.condition.c_str(), static_cast<unsigned>(s.ticks));
            mWaitStarted = false;
            mSettle = true;
            ++mNext;
            continue;
        case ScriptStep::Screenshot: {
            // The picture shows the input before it once the program has taken all of it and
            // drawn what it changed (or after a while, should it never be done).
            if (!events::Settled() && ++mShotDelay < 60) return;
            mShotDelay = 0;
            std::string path = s.path;
            if (!path.empty() && path[0] != '/' && !mShotFolder.empty()) path = mShotFolder + "/" + path;
            // A failed picture is recorded under its full path, and the script continues.
            if (!screenshot || !screenshot(path)) mFailedShots.push_back(path);
            ++mNext;
            continue;
        }
        case ScriptStep::HoldModifiers:
            // Here the event's kind only tells pressing from letting go.
            if (s.event.kind == toolbox::RawEvent::KeyDown) mHeld |= s.modifiers;
            else mHeld &= static_cast<UInt16>(~s.modifiers);
            ++mNext;
            continue;
        case ScriptStep::Input: {
            // What was waited for has only just come: the input after it is for the screen
            // that follows, once the program has activated, drawn and taken what it had (or
            // after a while, should it never be done).
            if (mSettle && !events::Settled() && ++mSettleDelay < 60) return;
            mSettle = false;
            mSettleDelay = 0;
            toolbox::RawEvent e = s.event;
            switch (e.kind) {
            case toolbox::RawEvent::MouseMove:
            case toolbox::RawEvent::MouseDown:
            case toolbox::RawEvent::MouseUp:
            case toolbox::RawEvent::Wheel:
                if (s.useCurrentMouse) e.where = mMouse;
                else mMouse = e.where;
                break;
            default:
                e.where = mMouse;
                break;
            }
            // The step's own modifiers count for this event alone; mHeld stays as it is.
            e.modifiers = static_cast<UInt16>(mHeld | s.modifiers);
            out.push_back(e);
            ++mNext;
            // The handler runs as soon as the last input is handed over, not a pump later.
            if (mNext >= mSteps.size()) Finish();
            return;
        }
        }
    }
    Finish();
}

}  // namespace headless
