#pragma once
// The window that shows how far a print job has got ("N 枚中 M 枚目…") and stops it: its
// Cancel button, Escape and Command-period cancel, and the job ends after the page being
// printed. Between pages the job hands it the events waiting: updates and activations of every
// window and the window's own input; other input and Apple events stay queued, in their order,
// for the event loop after the job. Built from 'PPob' kWindowID when there is a screen and the
// resource exists; otherwise nothing shows and nothing can be cancelled.

#include <memory>

#include "platform/framework/FrameworkTypes.h"

class LCommander;
class LWindow;

class StPrintStatus {
public:
    enum : ResIDT { kWindowID = 950 };
    enum : PaneIDT {
        kProgressCaption = 'Prog',  // the line that says which page is being printed
        kProgressFormat = 'Form',   // hidden: that line's text, ^1 the pages of the job, ^2 the page
        kCancelButton = 'Cncl',
    };

    // A job of inPageCount pages; the window shows at once when it can.
    explicit StPrintStatus(UInt32 inPageCount);
    ~StPrintStatus();
    StPrintStatus(const StPrintStatus&) = delete;
    StPrintStatus& operator=(const StPrintStatus&) = delete;

    // The window, or null when there is none.
    LWindow* GetWindow() const;
    // Shows inIndex (1-based, within the job) as the page being printed, drawn at once.
    void ShowPage(UInt32 inIndex);
    // Takes the events waiting now, without waiting for more; true once the user cancelled.
    Boolean TakeEvents();
    Boolean IsCancelled() const { return mCancelled; }

private:
    class Handler;
    std::unique_ptr<Handler> mHandler;
    UInt32 mPageCount;
    Boolean mCancelled = false;
    LCommander* mOldTarget = nullptr;
};
