/*
 * Saves and restores the port's text settings, and its clip around drawing in a pane that may be
 * hidden.
 */
#include "platform/framework/StSavers.h"

#include "platform/qd/Fonts.h"

StTextState::StTextState()
{
    GrafPtr port = nullptr;
    GetPort(&port);
    if (port == nullptr) return;
    mFont = GetPortTextFont(port);
    mSize = GetPortTextSize(port);
    mFace = GetPortTextFace(port);
    mMode = GetPortTextMode(port);
}

StTextState::~StTextState()
{
    GrafPtr port = nullptr;
    GetPort(&port);
    if (port == nullptr) return;
    // These calls act on the current port, so the scope should end with the same port it began
    // with.
    TextFont(mFont);
    TextSize(mSize);
    TextFace(mFace);
    TextMode(mMode);
}

void StTextState::Normalize()
{
    TextFont(GetSysFont());
    TextSize(12);
    TextFace(0);
    TextMode(1);
}

#include "platform/framework/LPane.h"

StFocusAndClipIfHidden::StFocusAndClipIfHidden(LPane* inPane)
{
    if (inPane == nullptr) return;
    // Focusing comes first, so the clip saved next is the one in force after it.
    const Boolean exposed = inPane->FocusExposed(true);
    GetClip(mSavedClip);
    mClipped = true;
    if (!exposed) {
        const Rect empty{0, 0, 0, 0};
        ClipRect(&empty);
    }
}

StFocusAndClipIfHidden::~StFocusAndClipIfHidden()
{
    if (mClipped) SetClip(mSavedClip);
}
