#pragma once
// The Window Manager on the one screen. Windows draw straight into the screen through their
// ports, clipped to what of them is visible; their pixels stay until something covers them, and
// drawing is allowed at any time, not only during updates. What a change of the window list
// uncovers gets an update event (or, for frames, is drawn at once). The screen is presented at
// the end of each event turn and inside tracking loops.

#include <string>

#include "platform/qd/QuickDraw.h"
#include "platform/toolbox/Events.h"

struct WindowRecord;
using WindowPtr = WindowRecord*;
using WindowRef = WindowRecord*;
using WindowPartCode = SInt16;
using WindowRegionCode = UInt16;
using WindowClass = UInt32;
using WindowAttributes = UInt32;

enum : WindowPartCode {
    inDesk = 0,
    inNoWindow = 0,
    inMenuBar = 1,
    inSysWindow = 2,
    inContent = 3,
    inDrag = 4,
    inGrow = 5,
    inGoAway = 6,
    inZoomIn = 7,
    inZoomOut = 8,
    inCollapseBox = 11,
};

enum : WindowRegionCode {
    kWindowTitleBarRgn = 0,
    kWindowTitleTextRgn = 1,
    kWindowCloseBoxRgn = 2,
    kWindowZoomBoxRgn = 3,
    kWindowDragRgn = 5,
    kWindowGrowRgn = 6,
    kWindowCollapseBoxRgn = 7,
    kWindowStructureRgn = 32,
    kWindowContentRgn = 33,
    kWindowUpdateRgn = 34,
    kWindowOpaqueRgn = 35,
    kWindowGlobalPortRgn = 40,
};

enum : WindowClass {
    kAlertWindowClass = 1,
    kMovableAlertWindowClass = 2,
    kModalWindowClass = 3,
    kMovableModalWindowClass = 4,
    kFloatingWindowClass = 5,
    kDocumentWindowClass = 6,
    kPlainWindowClass = 13,
};

enum : WindowAttributes {
    kWindowNoAttributes = 0,
    kWindowCloseBoxAttribute = 1u << 0,
    kWindowHorizontalZoomAttribute = 1u << 1,
    kWindowVerticalZoomAttribute = 1u << 2,
    kWindowFullZoomAttribute = (1u << 1) | (1u << 2),
    kWindowCollapseBoxAttribute = 1u << 3,
    kWindowResizableAttribute = 1u << 4,
    kWindowStandardDocumentAttributes = (1u << 0) | (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4),
};

// Window definition IDs of NewCWindow.
enum : SInt16 {
    documentProc = 0,
    dBoxProc = 1,
    plainDBox = 2,
    altDBoxProc = 3,
    noGrowDocProc = 4,
    movableDBoxProc = 5,
    zoomDocProc = 8,
    zoomNoGrow = 12,
    floatProc = 1985,
    kWindowDocumentProc = 1024,
    kWindowGrowDocumentProc = 1025,
    kWindowMovableModalDialogProc = 1043,
    kWindowModalDialogProc = 1040,
    kWindowPlainDialogProc = 1041,
    kWindowMovableAlertProc = 1044,
    kWindowAlertProc = 1042,
};

enum : SInt16 { dialogKind = 2, userKind = 8, kDialogWindowKind = 2, kApplicationWindowKind = 8 };

inline WindowPtr const kFirstWindowOfClass = reinterpret_cast<WindowPtr>(-1);
inline WindowPtr const kLastWindowOfClass = nullptr;

// Creation and disposal. `behind` is the window to go behind: (WindowPtr)-1 for the front,
// null for the back.
WindowPtr NewCWindow(void* storage, const Rect* boundsRect, ConstStr255Param title, Boolean visible, SInt16 procID,
                     WindowPtr behind, Boolean goAwayFlag, RefCon refCon);
WindowPtr NewWindow(void* storage, const Rect* boundsRect, ConstStr255Param title, Boolean visible, SInt16 procID,
                    WindowPtr behind, Boolean goAwayFlag, RefCon refCon);
OSStatus CreateNewWindow(WindowClass windowClass, WindowAttributes attributes, const Rect* contentBounds,
                         WindowRef* outWindow);
// A window from its 'WIND' resource: Rect bounds, SInt16 procID, Boolean visible, filler,
// Boolean go-away, filler, SInt32 refCon, Pascal-string title. Null when missing or short.
WindowPtr GetNewCWindow(SInt16 windowID, void* wStorage, WindowPtr behind);
void DisposeWindow(WindowPtr window);

// The window list, front to back.
WindowPtr FrontWindow();
WindowPtr FrontNonFloatingWindow();
WindowPtr GetWindowList();
WindowPtr GetNextWindow(WindowPtr window);
Boolean IsValidWindowPtr(WindowPtr window);

void ShowWindow(WindowPtr window);
void HideWindow(WindowPtr window);
void ShowHide(WindowPtr window, Boolean showFlag);
Boolean IsWindowVisible(WindowPtr window);
void SelectWindow(WindowPtr window);
void BringToFront(WindowPtr window);
void SendBehind(WindowPtr window, WindowPtr behindWindow);
void HiliteWindow(WindowPtr window, Boolean fHilite);
Boolean IsWindowHilited(WindowPtr window);
Boolean IsWindowActive(WindowPtr window);

// Geometry, in global coordinates for the window's content.
void MoveWindow(WindowPtr window, SInt16 hGlobal, SInt16 vGlobal, Boolean front);
void SizeWindow(WindowPtr window, SInt16 w, SInt16 h, Boolean fUpdate);
void DragWindow(WindowPtr window, Point startPt, const Rect* boundsRect);
// Answers the new size as height << 16 | width, or 0 when unchanged.
SInt32 GrowWindow(WindowPtr window, Point startPt, const Rect* sizeRect);
Boolean ResizeWindow(WindowPtr window, Point startPoint, const Rect* sizeConstraints, Rect* newContentRect);
void ZoomWindow(WindowPtr window, WindowPartCode partCode, Boolean front);
Boolean TrackBox(WindowPtr window, Point thePt, WindowPartCode partCode);
Boolean TrackGoAway(WindowPtr window, Point thePt);
WindowPartCode FindWindow(Point thePoint, WindowPtr* window);
void SetWindowStandardState(WindowPtr window, const Rect* rect);
Rect* GetWindowStandardState(WindowPtr window, Rect* rect);
void SetWindowUserState(WindowPtr window, const Rect* rect);
Rect* GetWindowUserState(WindowPtr window, Rect* rect);
// Placing on the main screen, without the menu bar while it is shown: centred, or where an
// alert goes (a third down); the whole window is then kept on the screen. A window larger than
// the screen keeps its title bar and top left corner on it.
using WindowPositionMethod = UInt32;
enum : WindowPositionMethod { kWindowCenterOnMainScreen = 1, kWindowAlertPositionOnMainScreen = 3 };
OSStatus RepositionWindow(WindowPtr window, WindowPtr parentWindow, WindowPositionMethod method);
using WindowConstrainOptions = UInt32;
enum : WindowConstrainOptions { kWindowConstrainMoveRegardlessOfFit = 1 << 2 };
// Moves the window as little as needed to lie on the screen (the main screen's rectangle
// without the menu bar unless one is given); answers its structure rectangle afterwards.
OSStatus ConstrainWindowToScreen(WindowPtr window, WindowRegionCode regionCode, WindowConstrainOptions options,
                                 const Rect* screenRect, Rect* structure);
OSStatus GetWindowBounds(WindowPtr window, WindowRegionCode regionCode, Rect* globalBounds);
OSStatus SetWindowBounds(WindowPtr window, WindowRegionCode regionCode, const Rect* globalBounds);
Rect* GetWindowPortBounds(WindowPtr window, Rect* bounds);
// The region in global coordinates.
OSStatus GetWindowRegion(WindowPtr window, WindowRegionCode inRegionCode, RgnHandle ioWinRgn);

// Updates. The rectangles and regions are in the window's local coordinates.
void InvalWindowRect(WindowPtr window, const Rect* bounds);
void InvalWindowRgn(WindowPtr window, RgnHandle region);
void ValidWindowRect(WindowPtr window, const Rect* bounds);
void ValidWindowRgn(WindowPtr window, RgnHandle region);
void InvalRect(const Rect* badRect);  // in the current port's window
void ValidRect(const Rect* goodRect);
void BeginUpdate(WindowPtr window);
void EndUpdate(WindowPtr window);
void DrawGrowIcon(WindowPtr window);

// Ports and properties.
CGrafPtr GetWindowPort(WindowPtr window);
WindowPtr GetWindowFromPort(CGrafPtr port);
void SetPortWindowPort(WindowPtr window);
void SetWTitle(WindowPtr window, ConstStr255Param title);
void GetWTitle(WindowPtr window, Str255 title);
void SetWRefCon(WindowPtr window, RefCon data);
RefCon GetWRefCon(WindowPtr window);
SInt16 GetWindowKind(WindowPtr window);
void SetWindowKind(WindowPtr window, SInt16 kind);
OSStatus GetWindowClass(WindowPtr window, WindowClass* outClass);
OSStatus GetWindowAttributes(WindowPtr window, WindowAttributes* outAttributes);
Boolean IsWindowModal(WindowPtr window);
SInt16 GetWVariant(WindowPtr window);
// The desktop: the screen without the menu bar.
RgnHandle GetGrayRgn();

// Brings up the screen and the Window Manager on the installed back end; the screen takes the
// back end's size. Safe to call again (it starts over with no windows).
void InitWindows();

namespace windows {

// The screen to present: its pixels, and a present of everything that changed.
void PresentScreen(bool force = false);
// Redraws a part of the screen from scratch: desktop, frames, and update events for contents.
void RefreshScreenArea(const Rect& globalArea);
// The part of the screen the menu bar covers (empty while hidden); set by the Menu Manager.
void SetMenuBarArea(const Rect& area);
// Closes every window, for tests.
void DisposeAll();

}  // namespace windows
