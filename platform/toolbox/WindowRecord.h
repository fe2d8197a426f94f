#pragma once
// The window record, internal to the toolbox (the Dialog Manager builds on it).

#include <string>

#include "platform/toolbox/Windows.h"

struct WindowRecord {
    GrafPort port;  // first, so the record's address is its port's
    WindowClass windowClass = kDocumentWindowClass;
    WindowAttributes attributes = 0;
    SInt16 procID = documentProc;
    SInt16 kind = userKind;
    bool visible = false;
    bool hilited = false;
    RefCon refCon = 0;
    std::string title;  // Shift-JIS
    Rect content{};     // global
    RgnHandle updateRgn = nullptr;  // global
    RgnHandle shown = nullptr;      // global: where the screen shows this window's pixels
    RgnHandle savedVis = nullptr;   // during BeginUpdate
    SInt32 updateDepth = 0;
    Rect userState{};
    Rect stdState{};
    bool haveStdState = false;
    bool inStdState = false;
    bool closePressed = false;
    bool zoomPressed = false;
    void* dialog = nullptr;  // the Dialog Manager's record, when the window is a dialog's
};

namespace windows {
// The screen's own port (global coordinates), for the managers that draw on the screen.
GrafPtr ScreenPort();
// Redraws a window's frame now (its hilite or title changed).
void RedrawFrame(WindowPtr window);
// Whether a window of this kind stays in front of ordinary ones / blocks the others.
bool IsModalKind(WindowPtr window);
}  // namespace windows
