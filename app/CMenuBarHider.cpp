/*
 * Keeps the menu bar hidden until the pointer enters its strip at the top of the main screen,
 * driven by the events given to SpendTime. Suspending shows the bar and blocks Hide until the
 * program is resumed.
 */
#include "app/CMenuBarHider.h"

#include "platform/qd/QuickDraw.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/Menus.h"

bool IsSmallScreen(const Rect& inScreenBounds)
{
    // Either side is enough: 800 by 480 counts as small, 800 by 600 does not.
    return inScreenBounds.right - inScreenBounds.left <= 640 || inScreenBounds.bottom - inScreenBounds.top <= 480;
}

CMenuBarHider::CMenuBarHider() : mMenuBarRgn(NewRgn()) {}

CMenuBarHider::~CMenuBarHider()
{
    if (!mVisible) ShowMenuBar();
    DisposeRgn(mMenuBarRgn);
}

void CMenuBarHider::CalcRegion()
{
    mMenuBarHeight = GetMBarHeight();
    const Rect screen = GetMainScreenBounds();
    const Rect bar{screen.top, screen.left, static_cast<SInt16>(screen.top + mMenuBarHeight), screen.right};
    RectRgn(mMenuBarRgn, &bar);
}

void CMenuBarHider::Show()
{
    if (mVisible) return;
    ShowMenuBar();
    mVisible = true;
}

void CMenuBarHider::Hide()
{
    if (!mVisible || mSuspended) return;
    // Measured before the bar goes, since null events test the pointer against this strip while it
    // is hidden.
    CalcRegion();
    HideMenuBar();
    mVisible = false;
}

void CMenuBarHider::SpendTime(const EventRecord& inMacEvent)
{
    switch (inMacEvent.what) {
    case osEvt: {
        const UInt32 kind = (static_cast<UInt32>(inMacEvent.message) >> 24) & 0xFF;
        if (kind != suspendResumeMessage) break;
        if (inMacEvent.message & resumeFlag) {
            // Cleared first, because Hide returns early while it is set.
            mSuspended = false;
            Hide();
        } else if (!mSuspended) {
            Show();
            mSuspended = true;
        }
        break;
    }
    case nullEvent:
        if (PtInRgn(inMacEvent.where, mMenuBarRgn)) Show();
        else Hide();
        break;
    default:
        break;
    }
}
