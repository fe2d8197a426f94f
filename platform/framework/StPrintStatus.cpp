#include "platform/framework/StPrintStatus.h"

#include <string>

#include "platform/framework/LPeriodical.h"
#include "platform/framework/LView.h"
#include "platform/framework/LWindow.h"
#include "platform/framework/StDialogHandler.h"
#include "platform/resources/Resources.h"
#include "platform/toolbox/Backend.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/Windows.h"

namespace {

// Enough for a click, a key and the updates they cause; a script hands over one step a read.
constexpr int kMostEventsATurn = 16;
constexpr EventMask kInputMask = mDownMask | mUpMask | keyDownMask | keyUpMask | autoKeyMask;

}  // namespace

class StPrintStatus::Handler : public StDialogHandler {
public:
    explicit Handler(LCommander* inSuper) : StDialogHandler(kWindowID, inSuper) {}

    // One event for the job, if one is waiting: answers whether there was one. Input for the
    // window (a click in it, Escape, Command-period) is taken wherever it is in the queue; any
    // other input stays queued, in its order, for the event loop after the job.
    Boolean TakeOne(MessageT& outMessage)
    {
        mMessage = msg_Nothing;
        EventRecord event;
        // Apple events (a quit among them) are left for the event loop after the job too.
        Boolean got = WaitNextEventIn(updateMask | activMask | osMask, &event, 0, {});
        if (!got)
            got = events::TakeQueued(kInputMask, [this](const EventRecord& e) { return IsForWindow(e); }, &event);
        if (got && ExecuteAttachments(msg_Event, &event)) DispatchEvent(event);
        LPeriodical::DevoteTimeToRepeaters(event);
        outMessage = mMessage;
        return got;
    }

    // The windows' updates waiting now.
    void TakeUpdates()
    {
        EventRecord event;
        for (int i = 0; i < kMostEventsATurn && WaitNextEventIn(updateMask | activMask, &event, 0, {}); ++i)
            DispatchEvent(event);
    }

private:
    Boolean IsForWindow(const EventRecord& inEvent) const
    {
        LWindow* window = GetDialog();
        if (window == nullptr) return false;
        switch (inEvent.what) {
        case keyDown:
        case autoKey:
        case keyUp: {
            const UInt8 ch = static_cast<UInt8>(inEvent.message & charCodeMask);
            return ch == kEscapeCharCode || ((inEvent.modifiers & cmdKey) && ch == '.');
        }
        case mouseDown:
        case mouseUp: {
            WindowPtr hit = nullptr;
            FindWindow(inEvent.where, &hit);
            return hit == window->GetMacWindow();
        }
        default:
            return false;
        }
    }
};

StPrintStatus::StPrintStatus(UInt32 inPageCount) : mPageCount(inPageCount)
{
    // Without a screen there is nobody to tell; without the resource the job goes without it.
    if (toolbox::CurrentBackend() == nullptr || GetResource('PPob', kWindowID) == nullptr) return;
    mOldTarget = LCommander::GetTarget();
    mHandler = std::make_unique<Handler>(LCommander::GetTopCommander());
    LWindow* window = mHandler->GetDialog();
    if (window == nullptr) {
        mHandler.reset();
        return;
    }
    // The menu of the command that printed goes back, and what the print dialog covered is
    // drawn again before the first page.
    HiliteMenu(0);
    ShowPage(1);
    window->Show();
    window->UpdatePort();
    mHandler->TakeUpdates();
}

StPrintStatus::~StPrintStatus()
{
    if (mHandler == nullptr) return;
    mHandler.reset();
    // Nothing but this window took events during the job, so the old target is still there.
    if (mOldTarget) LCommander::SwitchTarget(mOldTarget);
}

LWindow* StPrintStatus::GetWindow() const { return mHandler ? mHandler->GetDialog() : nullptr; }

void StPrintStatus::ShowPage(UInt32 inIndex)
{
    LWindow* window = GetWindow();
    if (window == nullptr) return;
    LPane* format = window->FindPaneByID(kProgressFormat);
    LPane* line = window->FindPaneByID(kProgressCaption);
    if (format == nullptr || line == nullptr) return;
    Str255 pattern;
    format->GetDescriptor(pattern);
    std::string text(reinterpret_cast<const char*>(pattern + 1), pattern[0]);
    const auto replace = [&text](const char* key, UInt32 value) {
        const auto at = text.find(key);
        if (at != std::string::npos) text.replace(at, 2, std::to_string(value));
    };
    replace("^1", mPageCount);
    replace("^2", inIndex);
    if (text.size() > 255) text.resize(255);
    Str255 shown;
    shown[0] = static_cast<UInt8>(text.size());
    text.copy(reinterpret_cast<char*>(shown + 1), text.size());
    line->SetDescriptor(shown);
    window->UpdatePort();
    LView::OutOfFocus(nullptr);
}

Boolean StPrintStatus::TakeEvents()
{
    if (GetWindow() == nullptr) return mCancelled;
    for (int i = 0; i < kMostEventsATurn && !mCancelled; ++i) {
        MessageT message = msg_Nothing;
        const Boolean got = mHandler->TakeOne(message);
        // The system asking the program to end stops the job as the button would.
        if (message == msg_Cancel || events::TerminationRequested() || GetWindow() == nullptr) mCancelled = true;
        if (!got) break;
    }
    LView::OutOfFocus(nullptr);
    return mCancelled;
}
