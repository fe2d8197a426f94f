/*
 * Manages the windows on the screen: their order, frames, visible areas, highlighting, dragging
 * and sizing, and their update and activate events. The shared state behind S() holds the window
 * list, front to back, and the desktop area already painted, while each window records in `shown`
 * the pixels it has on screen. A change of order or place first edits the list or a content
 * rectangle, then calls Forget for pixels that can no longer be trusted, then Recalc, which draws
 * what came to light and adds it to update regions. UpdateHilite follows when the front window may
 * have changed. The event sources later turn update regions and the activate queue into events.
 * InitWindows must run first; Make and ScreenPort call it when there is no screen port yet.
 */
#include "platform/toolbox/Windows.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "platform/core/Endian.h"
#include "platform/core/MacMemory.h"
#include "platform/core/SysBeep.h"
#include "platform/resources/Resources.h"
#include "platform/core/Ticks.h"
#include "platform/qd/GWorld.h"
#include "platform/toolbox/Backend.h"
#include "platform/toolbox/EventSources.h"
#include "platform/toolbox/Controls.h"
#include "platform/toolbox/Theme.h"
#include "platform/toolbox/WindowRecord.h"

namespace {

constexpr SInt16 kTitleBarHeight = 22;
constexpr SInt16 kGrowSize = 15;

// An owned region.
struct Rgn {
    // Allocated on construction and disposed with the object, so early returns leak nothing.
    // Copying is deleted because two owners would dispose the same handle twice.
    RgnHandle h = NewRgn();
    Rgn() = default;
    explicit Rgn(const Rect& r) { RectRgn(h, &r); }
    ~Rgn() { DisposeRgn(h); }
    Rgn(const Rgn&) = delete;
    Rgn& operator=(const Rgn&) = delete;
    operator RgnHandle() const { return h; }
};

struct State {
    std::vector<WindowPtr> list;  // front to back
    GrafPtr screenPort = nullptr;
    // The part of the desktop already painted, in global coordinates. It plays the role for the
    // desktop that `shown` plays for a window.
    RgnHandle desktopShown = nullptr;
    // Owned here and handed out by GetGrayRgn, which refills it on each call.
    RgnHandle grayRgn = nullptr;
    Rect screen{};
    Rect menuBar{};
    struct Pending {
        WindowPtr window;
        bool activate;
    };
    // Activate and deactivate changes waiting to be delivered, with at most one entry per window.
    // DisposeWindow takes its window's entry out, so an event built from the queue does not carry
    // a deleted pointer.
    std::deque<Pending> activates;
    // Tick of the last presentation, used by PresentScreen to skip unforced calls within the same
    // tick.
    UInt32 lastPresent = 0xFFFFFFFF;
    bool sourcesInstalled = false;
};

State& S()
{
    static State s;
    return s;
}

// Puts back the current port when the scope ends. The saved port has to outlive the scope, since
// the destructor sets it without checking.
class StSavePort {
public:
    StSavePort() { GetPort(&mSaved); }
    ~StSavePort() { SetPort(mSaved); }
    StSavePort(const StSavePort&) = delete;
    StSavePort& operator=(const StSavePort&) = delete;

private:
    GrafPtr mSaved = nullptr;
};

bool HasTitleBar(WindowPtr w)
{
    switch (w->windowClass) {
    case kDocumentWindowClass:
    case kMovableModalWindowClass:
    case kMovableAlertWindowClass:
    case kFloatingWindowClass:
        return true;
    default:
        return false;
    }
}

bool IsResizable(WindowPtr w) { return (w->attributes & kWindowResizableAttribute) != 0; }

// Derives every frame part from the content rectangle, which is the only stored geometry, so
// nothing has to be kept in step after a move. For a document window with content top 100, left
// 50, bottom 300, right 250, the structure is 78, 49, 301, 251. The title bar's middle is then 89,
// which puts the close box at 83, 57, 95, 69 and the zoom box at 83, 231, 95, 243.
theme::WindowFrame FrameOf(WindowPtr w)
{
    theme::WindowFrame f;
    f.content = w->content;
    const Rect& c = w->content;
    // Only the fixed modal and alert classes count here. The movable ones take the title bar
    // branch below and so have a one-pixel border instead of three pixels.
    f.modal = w->windowClass == kModalWindowClass || w->windowClass == kAlertWindowClass;
    f.active = w->hilited;
    if (HasTitleBar(w)) {
        const SInt16 bar = w->windowClass == kFloatingWindowClass ? 16 : kTitleBarHeight;
        f.structure = Rect{static_cast<SInt16>(c.top - bar), static_cast<SInt16>(c.left - 1),
                           static_cast<SInt16>(c.bottom + 1), static_cast<SInt16>(c.right + 1)};
        f.titleBar = Rect{f.structure.top, f.structure.left, c.top, f.structure.right};
        const SInt16 mid = static_cast<SInt16>((f.titleBar.top + f.titleBar.bottom) / 2);
        if (w->attributes & kWindowCloseBoxAttribute)
            f.closeBox = Rect{static_cast<SInt16>(mid - 6), static_cast<SInt16>(f.titleBar.left + 8),
                              static_cast<SInt16>(mid + 6), static_cast<SInt16>(f.titleBar.left + 20)};
        if (w->attributes & kWindowFullZoomAttribute)
            f.zoomBox = Rect{static_cast<SInt16>(mid - 6), static_cast<SInt16>(f.titleBar.right - 20),
                             static_cast<SInt16>(mid + 6), static_cast<SInt16>(f.titleBar.right - 8)};
    } else if (f.modal) {
        f.structure = Rect{static_cast<SInt16>(c.top - 3), static_cast<SInt16>(c.left - 3),
                           static_cast<SInt16>(c.bottom + 3), static_cast<SInt16>(c.right + 3)};
    } else {
        f.structure = Rect{static_cast<SInt16>(c.top - 1), static_cast<SInt16>(c.left - 1),
                           static_cast<SInt16>(c.bottom + 1), static_cast<SInt16>(c.right + 1)};
    }
    // The grow box lies inside the content, so code that keeps or tests content pixels has to
    // treat this corner separately.
    if (IsResizable(w))
        f.growBox = Rect{static_cast<SInt16>(c.bottom - kGrowSize), static_cast<SInt16>(c.right - kGrowSize), c.bottom,
                         c.right};
    return f;
}

// Changes the current port and leaves the clip narrowed. Callers hold a StSavePort around it and
// widen the clip again afterwards, because the screen port is shared and the next user would
// otherwise draw through a leftover clip.
void ScreenPortClippedTo(RgnHandle rgn)
{
    SetPort(S().screenPort);
    SetClip(rgn);
}

void DrawFrameIn(WindowPtr w, RgnHandle clip)
{
    if (EmptyRgn(clip)) return;
    StSavePort save;
    ScreenPortClippedTo(clip);
    theme::DrawWindowFrame(FrameOf(w), w->title, w->closePressed, w->zoomPressed);
    Rect wide{-32767, -32767, 32767, 32767};
    ClipRect(&wide);
}

// Fills through the screen port rather than the window's own, so the window port's clip, pen and
// visible region neither limit the erase nor get changed by it. Only the background colour comes
// from the window.
void EraseContentIn(WindowPtr w, RgnHandle clip)
{
    if (EmptyRgn(clip)) return;
    StSavePort save;
    ScreenPortClippedTo(clip);
    RGBColor bk = w->port.rgbBkColor;
    theme::Fill(w->content, bk);
    Rect wide{-32767, -32767, 32767, 32767};
    ClipRect(&wide);
}

void PaintDesktopIn(RgnHandle clip)
{
    if (EmptyRgn(clip)) return;
    StSavePort save;
    ScreenPortClippedTo(clip);
    theme::Fill(S().screen, theme::kDesktop);
    Rect wide{-32767, -32767, 32767, 32767};
    ClipRect(&wide);
}

// Sets the port's visible region to the visible part of its content (global in, local out).
void SetPortVisible(WindowPtr w, RgnHandle globalVis)
{
    // Without a visible region or pixel map there is nothing to set and no bounds to convert with.
    if (!w->port.visRgn || !w->port.portPixMap) return;
    Rgn local;
    CopyRgn(globalVis, local);
    // The bounds' top left is the negated global position of the content. For content at left 100,
    // bounds.left is -100, so adding it turns global 110 into local 10.
    const Rect& b = (**w->port.portPixMap).bounds;
    OffsetRgn(local, b.left, b.top);
    if (w->updateDepth > 0 && w->savedVis) {
        // Inside an update the port keeps drawing only where the update was.
        CopyRgn(local, w->savedVis);
        // savedVis has just received the full new visible region, and EndUpdate copies it back. A
        // window that moves or is uncovered in the middle of an update therefore ends with its
        // current region, not the one from before BeginUpdate.
        SectRgn(w->port.visRgn, local, w->port.visRgn);
    } else {
        CopyRgn(local, w->port.visRgn);
    }
}

// Works out what each window shows after a change of the list or of a window's place, draws
// the frames and desktop that came to light and gives contents that came to light an update.
void Recalc()
{
    auto& s = S();
    if (!s.screenPort) return;
    // Collects everything in front of the window being looked at. It starts with the menu bar, so
    // neither windows nor desktop ever claim pixels there.
    Rgn covered(s.menuBar);
    for (WindowPtr w : s.list) {
        if (!w->visible) {
            // A hidden window owns no pixels. Emptying `shown` makes all of it count as newly
            // exposed when it appears again, and the empty visible region stops its port from
            // drawing meanwhile.
            SetEmptyRgn(w->shown);
            Rgn none;
            SetPortVisible(w, none);
            continue;
        }
        auto f = FrameOf(w);
        Rgn vis(f.structure);
        Rgn screen(s.screen);
        SectRgn(vis, screen, vis);
        DiffRgn(vis, covered, vis);
        Rgn exposed;
        // Only the difference from last time is drawn. If columns 0 to 100 were shown and 0 to 150
        // are visible now, just 100 to 150 is painted. Passing an area to Forget beforehand is how
        // callers force a repaint of pixels that stay visible.
        DiffRgn(vis, w->shown, exposed);
        Rgn content(w->content);
        Rgn exposedContent;
        SectRgn(exposed, content, exposedContent);
        Rgn exposedFrame;
        DiffRgn(exposed, content, exposedFrame);
        DrawFrameIn(w, exposedFrame);
        // Frames can be redrawn here at once, but content belongs to the program, so it is erased
        // to the background colour and added to the update region for an update event.
        if (!EmptyRgn(exposedContent)) {
            EraseContentIn(w, exposedContent);
            UnionRgn(w->updateRgn, exposedContent, w->updateRgn);
        }
        // Recorded after the drawing, and also when the visible part shrank, so an area covered
        // now counts as exposed once it is uncovered.
        CopyRgn(vis, w->shown);
        Rgn visContent;
        SectRgn(vis, content, visContent);
        SetPortVisible(w, visContent);
        // The visible part is added, not the whole structure. The rest is already in `covered` or
        // off the screen.
        UnionRgn(covered, vis, covered);
    }
    // Whatever no window and no menu bar covers is desktop, and it goes through the same
    // comparison with what was painted before.
    Rgn desk(s.screen);
    DiffRgn(desk, covered, desk);
    Rgn exposedDesk;
    DiffRgn(desk, s.desktopShown, exposedDesk);
    PaintDesktopIn(exposedDesk);
    CopyRgn(desk, s.desktopShown);
}

// Marks an area as no longer holding valid pixels, for all windows and the desktop. It draws
// nothing itself, so a Recalc has to follow, which repaints the visible parts.
void Forget(RgnHandle area)
{
    auto& s = S();
    for (WindowPtr w : s.list) DiffRgn(w->shown, area, w->shown);
    DiffRgn(s.desktopShown, area, s.desktopShown);
}

void QueueActivate(WindowPtr w, bool activate)
{
    auto& q = S().activates;
    // A later change for the same window replaces one still waiting.
    for (auto it = q.begin(); it != q.end(); ++it) {
        if (it->window == w) {
            q.erase(it);
            break;
        }
    }
    // The replaced entry goes to the end rather than into the old slot, so delivery follows the
    // time of each window's latest change.
    q.push_back({w, activate});
}

// Hidden windows keep their place in the list, so the front of the list is not necessarily the
// front window. Floating windows count here, unlike in FrontNonFloatingWindow.
WindowPtr FrontVisible()
{
    for (WindowPtr w : S().list)
        if (w->visible) return w;
    return nullptr;
}

// Keeps exactly the front visible window hilited, queueing the activate events.
void UpdateHilite()
{
    WindowPtr front = FrontVisible();
    for (WindowPtr w : S().list) {
        const bool want = w == front;
        // Only windows whose state differs are redrawn and queued, so calling this again without a
        // change of front window costs nothing and produces no events.
        if (w->hilited != want) {
            w->hilited = want;
            if (w->visible) {
                windows::RedrawFrame(w);
                if (IsResizable(w) && w->visible) DrawGrowIcon(w);
            }
            QueueActivate(w, want);
        }
    }
}

// Reorders the list only; the caller runs Recalc and UpdateHilite. A null `behind` means the very
// back. The window is taken out first, so it cannot appear twice, and a `behind` that is not in
// the list also sends it to the back.
void InsertAt(WindowPtr w, WindowPtr behind)
{
    auto& l = S().list;
    l.erase(std::remove(l.begin(), l.end(), w), l.end());
    if (behind == kFirstWindowOfClass) {
        // In front of everything, but not in front of a modal window that is showing.
        auto it = l.begin();
        // Skips just the unbroken run of visible modal windows at the front. The first hidden or
        // ordinary window ends the run, and the new window goes in before it.
        if (!windows::IsModalKind(w))
            while (it != l.end() && (*it)->visible && windows::IsModalKind(*it)) ++it;
        l.insert(it, w);
    } else if (!behind) {
        l.push_back(w);
    } else {
        auto it = std::find(l.begin(), l.end(), behind);
        l.insert(it == l.end() ? l.end() : it + 1, w);
    }
}

void InstallSources()
{
    auto& s = S();
    // The hooks read the state through S() each time they run, so one installation lasts across
    // repeated InitWindows calls.
    if (s.sourcesInstalled) return;
    s.sourcesInstalled = true;
    events::sources::SetActivateSource([](EventRecord& out, bool remove) {
        auto& q = S().activates;
        // False tells the event code that nothing is waiting. The entry leaves the queue only when
        // `remove` is set, so peeking at an event does not consume it.
        if (q.empty()) return false;
        auto p = q.front();
        out = EventRecord{};
        out.what = activateEvt;
        out.message = reinterpret_cast<URefCon>(p.window);
        out.when = TickCount();
        out.modifiers = p.activate ? activeFlag : 0;
        GetGlobalMouse(&out.where);
        if (remove) q.pop_front();
        return true;
    });
    // The remove flag is ignored because an update event is not stored anywhere. It is reported
    // again for as long as the region is not empty, until BeginUpdate or a Valid call clears it.
    // Windows are served front to back, and hidden ones wait.
    events::sources::SetUpdateSource([](EventRecord& out, bool) {
        for (WindowPtr w : S().list) {
            if (w->visible && !EmptyRgn(w->updateRgn)) {
                out = EventRecord{};
                out.what = updateEvt;
                out.message = reinterpret_cast<URefCon>(w);
                out.when = TickCount();
                GetGlobalMouse(&out.where);
                return true;
            }
        }
        return false;
    });
    // Converts with whatever port is current at the time of the call.
    events::sources::SetGlobalToLocal([](Point p) {
        GlobalToLocal(&p);
        return p;
    });
    events::SetPresenter([] { windows::PresentScreen(); });
    // Flushing a port's buffer shows the screen at once.
    qd::SetFlushHook([](CGrafPtr, RgnHandle) { windows::PresentScreen(true); });
}

// Builds a window that is hidden and not hilited, puts it in the list and lets ShowWindow do the
// drawing if it is to be visible. The insertion has to come first, since ShowWindow ignores
// windows that are not in the list.
WindowPtr Make(WindowClass cls, WindowAttributes attrs, const Rect& content, ConstStr255Param title, bool visible,
               WindowPtr behind, RefCon refCon, SInt16 procID)
{
    if (!S().screenPort) InitWindows();
    auto* w = new WindowRecord;
    w->windowClass = cls;
    w->attributes = attrs;
    w->procID = procID;
    w->refCon = refCon;
    if (title) w->title.assign(reinterpret_cast<const char*>(title + 1), title[0]);
    w->content = content;
    w->updateRgn = NewRgn();
    w->shown = NewRgn();
    {
        StSavePort save;
        OpenCPort(&w->port);
        // The port rectangle starts at 0, 0, so the program draws in local coordinates. MovePortTo
        // then ties that origin to the content's global corner, and OpenCPort has made this port
        // current for it.
        w->port.portRect = Rect{0, 0, static_cast<SInt16>(content.bottom - content.top),
                                static_cast<SInt16>(content.right - content.left)};
        MovePortTo(content.left, content.top);
        RectRgn(w->port.clipRgn, &w->port.portRect);
        Rect wide{-32767, -32767, 32767, 32767};
        ClipRect(&wide);
    }
    w->userState = content;
    InsertAt(w, behind);
    if (visible) ShowWindow(w);
    return w;
}

// Translates a classic definition number into a class and attributes. Below 1024 the low three
// bits are the variant and the rest the base, so 5 gives base 0 and variant 5. The number 8 gives
// base 8 and variant 0, falls to the default case and is settled by the check after the switch.
// Dialog and alert kinds clear the attributes, so the go-away flag has no effect on them.
void ClassForProc(SInt16 procID, Boolean goAway, WindowClass* cls, WindowAttributes* attrs)
{
    const SInt16 base = procID >= 1024 ? procID : static_cast<SInt16>(procID & ~7);
    const SInt16 variant = static_cast<SInt16>(procID & 7);
    *attrs = goAway ? WindowAttributes{kWindowCloseBoxAttribute} : WindowAttributes{0};
    switch (procID >= 1024 ? procID : base) {
    case 0:  // documentProc and its variants
        *cls = kDocumentWindowClass;
        if (variant == dBoxProc || variant == plainDBox || variant == altDBoxProc) {
            *cls = variant == dBoxProc ? kModalWindowClass : kPlainWindowClass;
            *attrs = 0;
        } else if (variant == movableDBoxProc) {
            *cls = kMovableModalWindowClass;
            *attrs = 0;
        } else {
            if (!(variant & noGrowDocProc)) *attrs |= kWindowResizableAttribute;
            if (variant & zoomDocProc) *attrs |= kWindowFullZoomAttribute;
        }
        break;
    case kWindowDocumentProc: *cls = kDocumentWindowClass; break;
    case kWindowGrowDocumentProc: *cls = kDocumentWindowClass; *attrs |= kWindowResizableAttribute | kWindowFullZoomAttribute; break;
    case kWindowMovableModalDialogProc: *cls = kMovableModalWindowClass; *attrs = 0; break;
    case kWindowModalDialogProc: *cls = kModalWindowClass; *attrs = 0; break;
    case kWindowPlainDialogProc: *cls = kPlainWindowClass; *attrs = 0; break;
    case kWindowMovableAlertProc: *cls = kMovableAlertWindowClass; *attrs = 0; break;
    case kWindowAlertProc: *cls = kAlertWindowClass; *attrs = 0; break;
    default:
        // Sixteen consecutive numbers starting at floatProc are floating windows; unknown numbers
        // become plain document windows.
        if (procID >= floatProc && procID < floatProc + 16) *cls = kFloatingWindowClass;
        else *cls = kDocumentWindowClass;
        break;
    }
    // zoomDocProc (8) sits in the low bits of the classic IDs.
    if (procID == zoomDocProc || procID == zoomNoGrow) {
        *cls = kDocumentWindowClass;
        *attrs = (goAway ? WindowAttributes{kWindowCloseBoxAttribute} : 0u) | kWindowFullZoomAttribute |
                 (procID == zoomDocProc ? WindowAttributes{kWindowResizableAttribute} : 0u);
    }
}

// Outline of a rectangle drawn and removed by XOR on the screen.
void XorOutline(const Rect& r)
{
    // Drawing the same rectangle twice with patXor restores the pixels, so callers have to pair
    // their calls and let nothing else paint beneath the outline between the two. The pen is saved
    // because the screen port is shared.
    StSavePort save;
    SetPort(S().screenPort);
    Rect wide{-32767, -32767, 32767, 32767};
    ClipRect(&wide);
    PenState ps;
    GetPenState(&ps);
    PenNormal();
    PenMode(patXor);
    Pattern gray;
    GetQDGlobalsGray(&gray);
    PenPat(&gray);
    FrameRect(&r);
    SetPenState(&ps);
}

}  // namespace

// ---- start ----

void InitWindows()
{
    auto& s = S();
    // Old windows go first, while the screen port that DisposeWindow may switch to still exists.
    windows::DisposeAll();
    toolbox::Backend* b = toolbox::CurrentBackend();
    // Point lists v before h, so without a backend the screen is 1024 wide and 768 high.
    Point size = b ? b->ScreenSize() : Point{768, 1024};
    // A new size reallocates the screen's pixels; ports opened before would lose them.
    const Rect current = GetMainScreenBounds();
    if (current.right - current.left != size.h || current.bottom - current.top != size.v || !qd::ScreenPixMap())
        qd::SetMainScreenSize(size.h, size.v);
    s.screen = Rect{0, 0, size.v, size.h};
    s.menuBar = Rect{};
    if (s.screenPort) DisposePort(s.screenPort);
    s.screenPort = CreateNewPort();
    if (!s.desktopShown) s.desktopShown = NewRgn();
    // An empty record makes the Recalc below paint the whole desktop.
    SetEmptyRgn(s.desktopShown);
    if (!s.grayRgn) s.grayRgn = NewRgn();
    s.activates.clear();
    s.lastPresent = 0xFFFFFFFF;
    InstallSources();
    Recalc();
    windows::PresentScreen(true);
}

namespace windows {

GrafPtr ScreenPort()
{
    if (!S().screenPort) InitWindows();
    return S().screenPort;
}

void PresentScreen(bool force)
{
    auto& s = S();
    toolbox::Backend* b = toolbox::CurrentBackend();
    if (!b || !s.screenPort) return;
    const UInt32 now = TickCount();
    // Unforced calls show the screen at most once per tick, which keeps frequent calls from the
    // event code cheap. Tracking loops pass force so that each movement of an outline appears.
    if (!force && now == s.lastPresent) return;
    s.lastPresent = now;
    PixMapHandle pm = qd::ScreenPixMap();
    if (!pm || !*pm) return;
    toolbox::ScreenPixels px;
    px.base = reinterpret_cast<const UInt8*>((**pm).baseAddr);
    px.rowBytes = GetPixRowBytes(pm);
    px.width = static_cast<SInt16>((**pm).bounds.right - (**pm).bounds.left);
    px.height = static_cast<SInt16>((**pm).bounds.bottom - (**pm).bounds.top);
    b->Present(px, s.screen);
}

// For an area whose pixels something else has overwritten. Frames and desktop are repainted at
// once, while window contents are erased and get update events.
void RefreshScreenArea(const Rect& area)
{
    Rgn r(area);
    Forget(r);
    Recalc();
}

void SetMenuBarArea(const Rect& area)
{
    auto& s = S();
    // An unchanged area returns early, so nothing is recalculated or repainted for it.
    if (s.menuBar == area) return;
    Rgn old(s.menuBar);
    s.menuBar = area;
    Forget(old);
    Recalc();
}

void RedrawFrame(WindowPtr w)
{
    if (!IsValidWindowPtr(w) || !w->visible) return;
    Rgn frame;
    // Starting from `shown` keeps the drawing off windows in front, and taking the content away
    // leaves the program's pixels alone.
    CopyRgn(w->shown, frame);
    Rgn content(w->content);
    DiffRgn(frame, content, frame);
    DrawFrameIn(w, frame);
}

bool IsModalKind(WindowPtr w)
{
    return w && (w->windowClass == kModalWindowClass || w->windowClass == kMovableModalWindowClass ||
                 w->windowClass == kAlertWindowClass || w->windowClass == kMovableAlertWindowClass);
}

void DisposeAll()
{
    // Works on a copy because DisposeWindow erases from the list that would otherwise be walked.
    auto list = S().list;
    for (WindowPtr w : list) DisposeWindow(w);
}

}  // namespace windows

// ---- creation ----

WindowPtr NewCWindow(void*, const Rect* boundsRect, ConstStr255Param title, Boolean visible, SInt16 procID,
                     WindowPtr behind, Boolean goAwayFlag, RefCon refCon)
{
    if (!boundsRect) return nullptr;
    // The storage argument goes unused: Make allocates every record itself, and DisposeWindow
    // deletes it.
    WindowClass cls;
    WindowAttributes attrs;
    ClassForProc(procID, goAwayFlag, &cls, &attrs);
    return Make(cls, attrs, *boundsRect, title, visible, behind, refCon, procID);
}

WindowPtr NewWindow(void* storage, const Rect* boundsRect, ConstStr255Param title, Boolean visible, SInt16 procID,
                    WindowPtr behind, Boolean goAwayFlag, RefCon refCon)
{
    return NewCWindow(storage, boundsRect, title, visible, procID, behind, goAwayFlag, refCon);
}

OSStatus CreateNewWindow(WindowClass windowClass, WindowAttributes attributes, const Rect* contentBounds,
                         WindowRef* outWindow)
{
    if (!contentBounds || !outWindow) return paramErr;
    // The class is passed on directly, so this number does not affect the frame. It is only stored
    // in the record, where GetWVariant reads it. The window starts hidden, and the caller shows
    // it.
    SInt16 proc = windowClass == kDocumentWindowClass ? kWindowDocumentProc : kWindowModalDialogProc;
    *outWindow = Make(windowClass, attributes, *contentBounds, nullptr, false, kFirstWindowOfClass, 0, proc);
    return *outWindow ? noErr : memFullErr;
}

WindowPtr GetNewCWindow(SInt16 windowID, void* storage, WindowPtr behind)
{
    Handle h = GetResource('WIND', windowID);
    // The fixed part takes 18 bytes and the title's length byte makes 19, so the reads at fixed
    // offsets below stay inside the resource.
    if (!h || GetHandleSize(h) < 19) return nullptr;
    const auto* p = reinterpret_cast<const UInt8*>(*h);
    const SInt32 size = GetHandleSize(h);
    Rect r{static_cast<SInt16>(endian::ReadBE16(p)), static_cast<SInt16>(endian::ReadBE16(p + 2)),
           static_cast<SInt16>(endian::ReadBE16(p + 4)), static_cast<SInt16>(endian::ReadBE16(p + 6))};
    Str255 title{};
    // The length byte is limited to the bytes that are really there. In a 25-byte resource that
    // claims 10 characters, 25 - 19 = 6 are taken.
    const UInt8 len = static_cast<UInt8>(std::min<SInt32>(p[18], size - 19));
    title[0] = len;
    std::copy(p + 19, p + 19 + len, title + 1);
    return NewCWindow(storage, &r, title, p[10] != 0, static_cast<SInt16>(endian::ReadBE16(p + 8)), behind, p[12] != 0,
                      static_cast<SInt32>(endian::ReadBE32(p + 14)));
}

void DisposeWindow(WindowPtr w)
{
    auto& s = S();
    auto it = std::find(s.list.begin(), s.list.end(), w);
    // Null, foreign and already disposed pointers are not in the list, so they are ignored without
    // being dereferenced.
    if (it == s.list.end()) return;
    const bool wasVisible = w->visible;
    controls::ForgetWindow(w);
    Rgn area;
    // Copied before the region is disposed, because the area is still needed after the window is
    // gone.
    CopyRgn(w->shown, area);
    s.list.erase(it);
    auto& q = s.activates;
    q.erase(std::remove_if(q.begin(), q.end(), [w](const State::Pending& p) { return p.window == w; }), q.end());
    GrafPtr current;
    GetPort(&current);
    CloseCPort(&w->port);
    // The port is about to be deleted with the record, so it must not stay current.
    if (current == &w->port) SetPort(s.screenPort);
    DisposeRgn(w->updateRgn);
    DisposeRgn(w->shown);
    if (w->savedVis) DisposeRgn(w->savedVis);
    delete w;
    if (wasVisible) {
        Forget(area);
        Recalc();
        // Chooses and activates the new front window. The disposed one gets no deactivate event,
        // as it has already left both the list and the queue.
        UpdateHilite();
    }
}

// ---- list ----

WindowPtr FrontWindow() { return FrontVisible(); }

WindowPtr FrontNonFloatingWindow()
{
    for (WindowPtr w : S().list)
        if (w->visible && w->windowClass != kFloatingWindowClass) return w;
    return nullptr;
}

WindowPtr GetWindowList() { return S().list.empty() ? nullptr : S().list.front(); }

WindowPtr GetNextWindow(WindowPtr w)
{
    auto& l = S().list;
    auto it = std::find(l.begin(), l.end(), w);
    if (it == l.end() || it + 1 == l.end()) return nullptr;
    return *(it + 1);
}

// Compares addresses against the list and never reads through the pointer, so a stale one is
// rejected unless a new window has taken the same address. Most entry points begin with this test.
Boolean IsValidWindowPtr(WindowPtr w)
{
    auto& l = S().list;
    return w && std::find(l.begin(), l.end(), w) != l.end();
}

void ShowWindow(WindowPtr w)
{
    if (!IsValidWindowPtr(w) || w->visible) return;
    w->visible = true;
    // Drawn inactive first. Recalc has to come before UpdateHilite, because the highlighted frame
    // is drawn through `shown`, which is empty until then. The window appears at its place in the
    // list and is activated only if that makes it the front one.
    w->hilited = false;
    Recalc();
    UpdateHilite();
}

void HideWindow(WindowPtr w)
{
    if (!IsValidWindowPtr(w) || !w->visible) return;
    w->visible = false;
    Rgn area;
    CopyRgn(w->shown, area);
    Forget(area);
    Recalc();
    // Queued before UpdateHilite, so the deactivate event comes ahead of the activate event for
    // the window that takes over.
    if (w->hilited) {
        w->hilited = false;
        QueueActivate(w, false);
    }
    UpdateHilite();
}

void ShowHide(WindowPtr w, Boolean showFlag)
{
    if (showFlag) ShowWindow(w);
    else HideWindow(w);
}

Boolean IsWindowVisible(WindowPtr w) { return IsValidWindowPtr(w) && w->visible; }

// Changes the order only. SelectWindow adds the highlighting and activate events.
void BringToFront(WindowPtr w)
{
    if (!IsValidWindowPtr(w)) return;
    InsertAt(w, kFirstWindowOfClass);
    Recalc();
}

void SelectWindow(WindowPtr w)
{
    if (!IsValidWindowPtr(w)) return;
    BringToFront(w);
    UpdateHilite();
}

void SendBehind(WindowPtr w, WindowPtr behind)
{
    if (!IsValidWindowPtr(w)) return;
    // Has to be read before the list changes.
    const bool wasFront = w == FrontVisible();
    if (behind && !IsValidWindowPtr(behind)) return;
    InsertAt(w, behind);
    if (wasFront) {
        // The window's pixels that the ones now in front of it had hidden come to light.
        for (WindowPtr o : S().list) {
            if (o == w) break;
            Rgn rest;
            CopyRgn(o->shown, rest);
            // Forgetting everything shown by the windows now ahead of it makes Recalc repaint them
            // in full.
            Forget(rest);
        }
    }
    Recalc();
    UpdateHilite();
}

// Changes the look alone and queues no activate event. The next UpdateHilite sets the flag by
// window order again.
void HiliteWindow(WindowPtr w, Boolean fHilite)
{
    if (!IsValidWindowPtr(w) || w->hilited == (fHilite != 0)) return;
    w->hilited = fHilite;
    windows::RedrawFrame(w);
}

Boolean IsWindowHilited(WindowPtr w) { return IsValidWindowPtr(w) && w->hilited; }
Boolean IsWindowActive(WindowPtr w) { return IsWindowHilited(w); }

// ---- geometry ----

void MoveWindow(WindowPtr w, SInt16 h, SInt16 v, Boolean front)
{
    if (!IsValidWindowPtr(w)) return;
    // h and v are the new global corner of the content, not of the frame.
    const SInt16 dh = static_cast<SInt16>(h - w->content.left), dv = static_cast<SInt16>(v - w->content.top);
    if (dh || dv) {
        auto& s = S();
        // Move the pixels the window shows, where it will show them, and forget what it left.
        Rgn oldShown;
        CopyRgn(w->shown, oldShown);
        OffsetRect(&w->content, dh, dv);
        {
            StSavePort save;
            SetPort(&w->port);
            // Keeps local coordinates meaning the same spot in the window. When content goes from
            // left 100 to 130, the port's bounds go from -100 to -130.
            MovePortTo(w->content.left, w->content.top);
        }
        // The update region is global, so an update still pending has to travel with the window.
        OffsetRgn(w->updateRgn, dh, dv);
        Rgn moved;
        CopyRgn(oldShown, moved);
        OffsetRgn(moved, dh, dv);
        // Where the window will be visible after the move.
        Rgn covered(s.menuBar);
        for (WindowPtr o : s.list) {
            if (o == w) break;
            if (o->visible) UnionRgn(covered, o->shown, covered);
        }
        // What was shown, shifted and without the parts now under the menu bar or a window in
        // front, is exactly what can be reused. Parts hidden before the move are not in it and
        // will need an update.
        DiffRgn(moved, covered, moved);
        if (w->visible && !EmptyRgn(moved)) {
            StSavePort save;
            SetPort(s.screenPort);
            Rect wide{-32767, -32767, 32767, 32767};
            ClipRect(&wide);
            PixMapHandle pm = qd::ScreenPixMap();
            const BitMap* bits = reinterpret_cast<const BitMap*>(*pm);
            Rect src, dst;
            GetRegionBounds(moved, &dst);
            src = dst;
            OffsetRect(&src, static_cast<SInt16>(-dh), static_cast<SInt16>(-dv));
            // Copy through a temporary so overlapping moves are safe.
            GWorldPtr tmp = nullptr;
            // The temporary takes `src` as its bounds, so the same rectangle addresses both the
            // screen and the copy. The second CopyBits is masked by `moved` and cannot paint over
            // windows in front.
            if (NewGWorld(&tmp, 32, &src, nullptr, nullptr, 0) == noErr && tmp) {
                PixMapHandle tpm = GetGWorldPixMap(tmp);
                CopyBits(bits, reinterpret_cast<const BitMap*>(*tpm), &src, &src, srcCopy, nullptr);
                CopyBits(reinterpret_cast<const BitMap*>(*tpm), bits, &src, &dst, srcCopy, moved);
                DisposeGWorld(tmp);
            } else {
                // Without the temporary nothing is reused: `shown` becomes empty and Recalc
                // redraws the whole window.
                SetEmptyRgn(moved);
            }
        }
        Forget(oldShown);
        Forget(moved);
        // Set after both Forget calls, which would have removed it again. Recalc then treats the
        // copied pixels as valid and draws only the remainder.
        CopyRgn(moved, w->shown);
        Recalc();
    }
    if (front) SelectWindow(w);
}

void SizeWindow(WindowPtr w, SInt16 width, SInt16 height, Boolean)
{
    // Negative sizes are refused, while zero is allowed and leaves empty content.
    if (!IsValidWindowPtr(w) || width < 0 || height < 0) return;
    const Rect old = w->content;
    if (old.right - old.left == width && old.bottom - old.top == height) return;
    auto oldFrame = FrameOf(w);
    w->content.right = static_cast<SInt16>(w->content.left + width);
    w->content.bottom = static_cast<SInt16>(w->content.top + height);
    {
        StSavePort save;
        SetPort(&w->port);
        PortSize(width, height);
    }
    // The frame is drawn anew; of the content, what stays keeps its pixels.
    Rgn keep(old);
    Rgn now(w->content);
    // `keep` holds content pixels only, so the whole frame ends up in `lost` and is drawn for the
    // new size.
    SectRgn(keep, now, keep);
    if (IsResizable(w)) {
        // The old grow box is painted over content pixels. Left in `keep`, it would remain as a
        // stray image in the middle of an enlarged window.
        Rgn grow(oldFrame.growBox);
        DiffRgn(keep, grow, keep);
    }
    Rgn lost;
    CopyRgn(w->shown, lost);
    DiffRgn(lost, keep, lost);
    Forget(lost);
    // Drops pending updates for content that no longer exists after shrinking.
    SectRgn(w->updateRgn, now, w->updateRgn);
    Recalc();  // the new area is erased and asked for with an update in any case
    if (IsResizable(w) && w->visible) {
        Rect local = w->port.portRect;
        // Asks the program to redraw the new corner as well. In a window 300 wide and 200 high
        // this is 185 to 200 down and 285 to 300 across, in local coordinates.
        Rect g{static_cast<SInt16>(local.bottom - kGrowSize), static_cast<SInt16>(local.right - kGrowSize),
               local.bottom, local.right};
        InvalWindowRect(w, &g);
    }
}

void DragWindow(WindowPtr w, Point start, const Rect* boundsRect)
{
    if (!IsValidWindowPtr(w)) return;
    // Holding the Command key moves a window without bringing it forward, and a modal window in
    // front keeps its place.
    if (!(GetCurrentKeyModifiers() & cmdKey) && w != FrontWindow() && !windows::IsModalKind(FrontWindow()))
        SelectWindow(w);
    // The limit has to be at least one pixel wide and high, since std::clamp needs a low bound no
    // greater than its high bound.
    Rect limit = boundsRect ? *boundsRect : S().screen;
    Rect outline = FrameOf(w).structure;
    Point last = start;
    bool drawn = false;
    while (WaitMouseUp()) {
        Point p;
        GetGlobalMouse(&p);
        p.h = std::clamp(p.h, limit.left, static_cast<SInt16>(limit.right - 1));
        p.v = std::clamp(p.v, limit.top, static_cast<SInt16>(limit.bottom - 1));
        if (p == last && drawn) continue;
        // At most one outline is on the screen at a time: the old one is removed before the
        // rectangle shifts, and the last one is removed before MoveWindow, which copies screen
        // pixels and would carry it along.
        if (drawn) XorOutline(outline);
        OffsetRect(&outline, static_cast<SInt16>(p.h - last.h), static_cast<SInt16>(p.v - last.v));
        last = p;
        XorOutline(outline);
        drawn = true;
        windows::PresentScreen(true);
    }
    if (drawn) XorOutline(outline);
    Point end;
    GetGlobalMouse(&end);
    end.h = std::clamp(end.h, limit.left, static_cast<SInt16>(limit.right - 1));
    end.v = std::clamp(end.v, limit.top, static_cast<SInt16>(limit.bottom - 1));
    const SInt16 dh = static_cast<SInt16>(end.h - start.h), dv = static_cast<SInt16>(end.v - start.v);
    if (dh || dv) {
        // With a menu bar ending at 20 and a title bar of 22, content dropped at 30 would put the
        // frame at 8, so its top becomes 20 + 22 = 42.
        SInt16 top = static_cast<SInt16>(w->content.top + dv);
        // The title bar stays reachable below the menu bar.
        if (top - (w->content.top - FrameOf(w).structure.top) < S().menuBar.bottom)
            top = static_cast<SInt16>(S().menuBar.bottom + (w->content.top - FrameOf(w).structure.top));
        MoveWindow(w, static_cast<SInt16>(w->content.left + dh), top, false);
    }
    windows::PresentScreen(true);
}

SInt32 GrowWindow(WindowPtr w, Point start, const Rect* sizeRect)
{
    if (!IsValidWindowPtr(w)) return 0;
    // Not a place but a range: left and right are the smallest and largest width, top and bottom
    // the smallest and largest height.
    Rect limits = sizeRect ? *sizeRect : Rect{64, 64, 32767, 32767};
    const Rect c = w->content;
    SInt16 width = static_cast<SInt16>(c.right - c.left), height = static_cast<SInt16>(c.bottom - c.top);
    // Takes the top left from the unchanged frame and adds the one-pixel border at the right and
    // bottom. The window itself is not resized while tracking.
    auto outlineFor = [&](SInt16 wd, SInt16 ht) {
        Rect r = FrameOf(w).structure;
        r.right = static_cast<SInt16>(c.left + wd + 1);
        r.bottom = static_cast<SInt16>(c.top + ht + 1);
        return r;
    };
    Rect outline = outlineFor(width, height);
    XorOutline(outline);
    SInt16 nw = width, nh = height;
    while (WaitMouseUp()) {
        Point p;
        GetGlobalMouse(&p);
        // Computed in 32 bits before clamping, so adding the mouse distance to the size cannot
        // overflow 16 bits.
        SInt16 tw = static_cast<SInt16>(std::clamp<SInt32>(width + p.h - start.h, limits.left, limits.right));
        SInt16 th = static_cast<SInt16>(std::clamp<SInt32>(height + p.v - start.v, limits.top, limits.bottom));
        if (tw == nw && th == nh) continue;
        XorOutline(outline);
        nw = tw;
        nh = th;
        outline = outlineFor(nw, nh);
        XorOutline(outline);
        windows::PresentScreen(true);
    }
    XorOutline(outline);
    windows::PresentScreen(true);
    if (nw == width && nh == height) return 0;
    // Height goes in the high word and width in the low one, so 300 wide by 200 high gives
    // 13107500. Zero stands for no change, and ResizeWindow unpacks the value in the same way.
    return (static_cast<SInt32>(nh) << 16) | static_cast<UInt16>(nw);
}

Boolean ResizeWindow(WindowPtr w, Point start, const Rect* sizeConstraints, Rect* newContentRect)
{
    SInt32 r = GrowWindow(w, start, sizeConstraints);
    if (r) SizeWindow(w, static_cast<SInt16>(r & 0xFFFF), static_cast<SInt16>(r >> 16), true);
    if (newContentRect && IsValidWindowPtr(w)) *newContentRect = w->content;
    return r != 0;
}

void SetWindowStandardState(WindowPtr w, const Rect* r)
{
    if (!IsValidWindowPtr(w) || !r) return;
    w->stdState = *r;
    w->haveStdState = true;
}

Rect* GetWindowStandardState(WindowPtr w, Rect* r)
{
    if (!IsValidWindowPtr(w) || !r) return r;
    if (w->haveStdState) {
        *r = w->stdState;
    } else {
        *r = S().screen;
        // With a 1024 by 768 screen and a menu bar ending at 20, the default is top 46, left 4,
        // bottom 764, right 1020. This is a content rectangle, so room for the title bar is left
        // above it.
        r->top = static_cast<SInt16>(S().menuBar.bottom + kTitleBarHeight + 4);
        InsetRect(r, 4, 0);
        r->bottom = static_cast<SInt16>(r->bottom - 4);
    }
    return r;
}

void SetWindowUserState(WindowPtr w, const Rect* r)
{
    if (IsValidWindowPtr(w) && r) w->userState = *r;
}

Rect* GetWindowUserState(WindowPtr w, Rect* r)
{
    if (IsValidWindowPtr(w) && r) *r = w->userState;
    return r;
}

void ZoomWindow(WindowPtr w, WindowPartCode part, Boolean front)
{
    if (!IsValidWindowPtr(w)) return;
    Rect target;
    if (part == inZoomOut) {
        // The current place is saved just before leaving it, so zooming back in returns there.
        // FindWindow reads inStdState to decide which direction the next click on the zoom box
        // means.
        w->userState = w->content;
        GetWindowStandardState(w, &target);
        w->inStdState = true;
    } else {
        target = w->userState;
        w->inStdState = false;
    }
    MoveWindow(w, target.left, target.top, false);
    SizeWindow(w, static_cast<SInt16>(target.right - target.left), static_cast<SInt16>(target.bottom - target.top), true);
    // The whole content is invalidated, even the pixels that the move and resize preserved.
    InvalWindowRect(w, &w->port.portRect);
    if (front) SelectWindow(w);
}

namespace {

// Runs its own loop until the button is released, drawing the box pressed only while the mouse is
// over it. The flag to set is chosen by the member pointer. The result says whether the release
// fell inside; acting on it is left to the caller.
Boolean TrackPart(WindowPtr w, bool WindowRecord::*pressed, const Rect& box)
{
    bool inside = true;
    w->*pressed = true;
    windows::RedrawFrame(w);
    while (WaitMouseUp()) {
        Point p;
        GetGlobalMouse(&p);
        const bool now = PtInRect(p, &box);
        if (now != inside) {
            inside = now;
            w->*pressed = inside;
            windows::RedrawFrame(w);
            windows::PresentScreen(true);
        }
    }
    Point p;
    GetGlobalMouse(&p);
    inside = PtInRect(p, &box);
    w->*pressed = false;
    windows::RedrawFrame(w);
    return inside;
}

}  // namespace

Boolean TrackBox(WindowPtr w, Point, WindowPartCode)
{
    if (!IsValidWindowPtr(w)) return false;
    // The rectangle belongs to a temporary that lives until the end of this return statement, so
    // the reference stays valid for the whole tracking loop.
    return TrackPart(w, &WindowRecord::zoomPressed, FrameOf(w).zoomBox);
}

Boolean TrackGoAway(WindowPtr w, Point)
{
    if (!IsValidWindowPtr(w)) return false;
    return TrackPart(w, &WindowRecord::closePressed, FrameOf(w).closeBox);
}

WindowPartCode FindWindow(Point p, WindowPtr* window)
{
    if (window) *window = nullptr;
    auto& s = S();
    // Tested first because the menu bar lies in front of all windows.
    if (PtInRect(p, &s.menuBar)) return inMenuBar;
    for (WindowPtr w : s.list) {
        if (!w->visible) continue;
        auto f = FrameOf(w);
        if (!PtInRect(p, &f.structure)) continue;
        if (window) *window = w;
        // The boxes work only in a highlighted window; elsewhere a click on them counts as a drag
        // or content click. Parts a window lacks are empty rectangles and match no point.
        if (PtInRect(p, &f.closeBox) && w->hilited) return inGoAway;
        if (PtInRect(p, &f.zoomBox) && w->hilited) return w->inStdState ? inZoomIn : inZoomOut;
        // Has to come before the content test, since the grow box lies inside the content.
        if (PtInRect(p, &f.growBox) && w->hilited) return inGrow;
        if (PtInRect(p, &w->content)) return inContent;
        // Reached for the title bar and also for the thin border of a titled window. Windows
        // without a title bar report their border as content.
        if (!EmptyRect(&f.titleBar)) return inDrag;
        return inContent;
    }
    return inDesk;
}

namespace {

Rect UsableScreen()
{
    Rect r = S().screen;
    if (S().menuBar.bottom > r.top) r.top = S().menuBar.bottom;
    return r;
}

// Moves the window so that its structure's top left corner is at (left, top).
void MoveStructureTo(WindowPtr w, SInt32 left, SInt32 top)
{
    const Rect structure = FrameOf(w).structure;
    if (structure.left == left && structure.top == top) return;
    // MoveWindow places the content, so the distance the frame has to travel is added to the
    // content's corner.
    MoveWindow(w, static_cast<SInt16>(w->content.left + (left - structure.left)),
               static_cast<SInt16>(w->content.top + (top - structure.top)), false);
}

// The position along one axis that keeps [pos, pos + size) inside [low, high), or at low when
// it is too large.
SInt32 Clamp(SInt32 pos, SInt32 size, SInt32 low, SInt32 high) { return std::max(low, std::min(pos, high - size)); }

}  // namespace

OSStatus RepositionWindow(WindowPtr w, WindowPtr, WindowPositionMethod method)
{
    if (!IsValidWindowPtr(w)) return paramErr;
    const Rect screen = UsableScreen();
    const Rect structure = FrameOf(w).structure;
    const SInt32 width = structure.right - structure.left, height = structure.bottom - structure.top;
    const SInt32 spare = (screen.bottom - screen.top) - height;
    const SInt32 left = screen.left + ((screen.right - screen.left) - width) / 2;
    // An alert sits higher than centre. With 600 spare rows it starts 200 below the top of the
    // usable area, where the other methods start at 300.
    const SInt32 top = screen.top + (method == kWindowAlertPositionOnMainScreen ? spare / 3 : spare / 2);
    MoveStructureTo(w, Clamp(left, width, screen.left, screen.right), Clamp(top, height, screen.top, screen.bottom));
    return noErr;
}

OSStatus ConstrainWindowToScreen(WindowPtr w, WindowRegionCode, WindowConstrainOptions, const Rect* screenRect,
                                 Rect* structure)
{
    if (!IsValidWindowPtr(w)) return paramErr;
    const Rect screen = screenRect ? *screenRect : UsableScreen();
    const Rect now = FrameOf(w).structure;
    const Rect& content = w->content;
    // With content 1024 wide on a screen of the same width, the frame is 1026 wide and would be
    // put at 0, pushing the last content column off. The second formula gives 0 - 1 = -1, so the
    // content fills the screen exactly.
    SInt32 left = Clamp(now.left, now.right - now.left, screen.left, screen.right);
    // A window exactly as wide as the screen shows all its content with its side edges just off it.
    if (now.right - now.left > screen.right - screen.left && content.right - content.left <= screen.right - screen.left)
        left = Clamp(content.left, content.right - content.left, screen.left, screen.right) - (content.left - now.left);
    MoveStructureTo(w, left, Clamp(now.top, now.bottom - now.top, screen.top, screen.bottom));
    if (structure) *structure = FrameOf(w).structure;
    return noErr;
}

OSStatus GetWindowBounds(WindowPtr w, WindowRegionCode code, Rect* r)
{
    // All results are global. A part that the window does not have gives an empty rectangle and
    // still noErr.
    if (!IsValidWindowPtr(w) || !r) return paramErr;
    auto f = FrameOf(w);
    switch (code) {
    case kWindowStructureRgn: *r = f.structure; break;
    case kWindowContentRgn:
    case kWindowGlobalPortRgn: *r = w->content; break;
    case kWindowTitleBarRgn:
    case kWindowDragRgn: *r = f.titleBar; break;
    case kWindowCloseBoxRgn: *r = f.closeBox; break;
    case kWindowZoomBoxRgn: *r = f.zoomBox; break;
    case kWindowGrowRgn: *r = f.growBox; break;
    default: return paramErr;
    }
    return noErr;
}

OSStatus SetWindowBounds(WindowPtr w, WindowRegionCode code, const Rect* r)
{
    if (!IsValidWindowPtr(w) || !r) return paramErr;
    Rect c = *r;
    if (code == kWindowStructureRgn) {
        auto f = FrameOf(w);
        // Each side is moved in by the frame's current thickness on that side, which depends on
        // the class and not on the size, so it also holds for the new rectangle.
        c.top = static_cast<SInt16>(c.top + (w->content.top - f.structure.top));
        c.left = static_cast<SInt16>(c.left + (w->content.left - f.structure.left));
        c.bottom = static_cast<SInt16>(c.bottom - (f.structure.bottom - w->content.bottom));
        c.right = static_cast<SInt16>(c.right - (f.structure.right - w->content.right));
    } else if (code != kWindowContentRgn && code != kWindowGlobalPortRgn) {
        return paramErr;
    }
    MoveWindow(w, c.left, c.top, false);
    SizeWindow(w, static_cast<SInt16>(c.right - c.left), static_cast<SInt16>(c.bottom - c.top), true);
    return noErr;
}

Rect* GetWindowPortBounds(WindowPtr w, Rect* bounds)
{
    if (IsValidWindowPtr(w) && bounds) *bounds = w->port.portRect;
    return bounds;
}

OSStatus GetWindowRegion(WindowPtr w, WindowRegionCode code, RgnHandle rgn)
{
    if (!IsValidWindowPtr(w) || !rgn) return paramErr;
    if (code == kWindowUpdateRgn) {
        CopyRgn(w->updateRgn, rgn);
        return noErr;
    }
    if (code == kWindowOpaqueRgn) code = kWindowStructureRgn;
    Rect r;
    OSStatus err = GetWindowBounds(w, code, &r);
    if (err != noErr) return err;
    RectRgn(rgn, &r);
    return noErr;
}

// ---- updates ----

namespace {
// Undoes the offset of SetPortVisible: with bounds.left at -100, local 10 becomes global 110.
void ToGlobal(WindowPtr w, RgnHandle rgn)
{
    const Rect& b = (**w->port.portPixMap).bounds;
    OffsetRgn(rgn, static_cast<SInt16>(-b.left), static_cast<SInt16>(-b.top));
}
}  // namespace

// Takes local coordinates, while the update region is global and is kept within the content.
// Nothing is drawn; the update source reports the region later.
void InvalWindowRect(WindowPtr w, const Rect* r)
{
    if (!IsValidWindowPtr(w) || !r) return;
    Rgn g(*r);
    ToGlobal(w, g);
    Rgn content(w->content);
    SectRgn(g, content, g);
    UnionRgn(w->updateRgn, g, w->updateRgn);
}

void InvalWindowRgn(WindowPtr w, RgnHandle region)
{
    if (!IsValidWindowPtr(w) || !region) return;
    Rgn g;
    CopyRgn(region, g);
    ToGlobal(w, g);
    Rgn content(w->content);
    SectRgn(g, content, g);
    UnionRgn(w->updateRgn, g, w->updateRgn);
}

void ValidWindowRect(WindowPtr w, const Rect* r)
{
    if (!IsValidWindowPtr(w) || !r) return;
    Rgn g(*r);
    ToGlobal(w, g);
    // Needs no clipping to the content, since subtracting cannot make the region larger.
    DiffRgn(w->updateRgn, g, w->updateRgn);
}

void ValidWindowRgn(WindowPtr w, RgnHandle region)
{
    if (!IsValidWindowPtr(w) || !region) return;
    Rgn g;
    CopyRgn(region, g);
    ToGlobal(w, g);
    DiffRgn(w->updateRgn, g, w->updateRgn);
}

void InvalRect(const Rect* r)
{
    GrafPtr p;
    GetPort(&p);
    // When the current port belongs to no window, the lookup gives null and the call does nothing.
    InvalWindowRect(GetWindowFromPort(p), r);
}

void ValidRect(const Rect* r)
{
    GrafPtr p;
    GetPort(&p);
    ValidWindowRect(GetWindowFromPort(p), r);
}

void BeginUpdate(WindowPtr w)
{
    if (!IsValidWindowPtr(w)) return;
    // Nested calls are only counted. The outermost pair alone narrows and restores the visible
    // region.
    if (w->updateDepth++ > 0) return;
    if (!w->savedVis) w->savedVis = NewRgn();
    CopyRgn(w->port.visRgn, w->savedVis);
    Rgn local;
    CopyRgn(w->updateRgn, local);
    const Rect& b = (**w->port.portPixMap).bounds;
    OffsetRgn(local, b.left, b.top);
    SectRgn(w->port.visRgn, local, w->port.visRgn);
    // Cleared at the start and not in EndUpdate, so anything invalidated while the program draws
    // survives and leads to another update event.
    SetEmptyRgn(w->updateRgn);
}

void EndUpdate(WindowPtr w)
{
    if (!IsValidWindowPtr(w) || w->updateDepth == 0) return;
    if (--w->updateDepth > 0) return;
    CopyRgn(w->savedVis, w->port.visRgn);
    // The program may have painted over the corner during its update, so the grow box is put back
    // on top.
    if (IsResizable(w) && w->hilited) DrawGrowIcon(w);
}

void DrawGrowIcon(WindowPtr w)
{
    if (!IsValidWindowPtr(w) || !w->visible || !IsResizable(w)) return;
    StSavePort save;
    SetPort(S().screenPort);
    Rgn clip;
    CopyRgn(w->shown, clip);
    // `shown` keeps the box off windows in front. Drawing through the screen port makes it
    // independent of the window port's clip and of an update in progress.
    SetClip(clip);
    theme::DrawGrowBox(FrameOf(w).growBox, w->hilited);
    Rect wide{-32767, -32767, 32767, 32767};
    ClipRect(&wide);
}

// ---- ports and properties ----

CGrafPtr GetWindowPort(WindowPtr w) { return w ? &w->port : nullptr; }

// The reverse of GetWindowPort. Offscreen ports and the screen port match no window and give null.
WindowPtr GetWindowFromPort(CGrafPtr port)
{
    for (WindowPtr w : S().list)
        if (&w->port == port) return w;
    return nullptr;
}

void SetPortWindowPort(WindowPtr w)
{
    if (IsValidWindowPtr(w)) SetPort(&w->port);
}

void SetWTitle(WindowPtr w, ConstStr255Param title)
{
    if (!IsValidWindowPtr(w)) return;
    // The title arrives as a Pascal string, with its length in the first byte. Null gives an empty
    // title.
    w->title = title ? std::string(reinterpret_cast<const char*>(title + 1), title[0]) : std::string();
    windows::RedrawFrame(w);
}

void GetWTitle(WindowPtr w, Str255 title)
{
    if (!title) return;
    // Set before the window is checked, so the caller gets an empty string for an invalid window.
    title[0] = 0;
    if (!IsValidWindowPtr(w)) return;
    const std::size_t n = std::min<std::size_t>(w->title.size(), 255);
    title[0] = static_cast<UInt8>(n);
    std::copy(w->title.begin(), w->title.begin() + static_cast<std::ptrdiff_t>(n), title + 1);
}

void SetWRefCon(WindowPtr w, RefCon data)
{
    if (IsValidWindowPtr(w)) w->refCon = data;
}
RefCon GetWRefCon(WindowPtr w) { return IsValidWindowPtr(w) ? w->refCon : 0; }
SInt16 GetWindowKind(WindowPtr w) { return IsValidWindowPtr(w) ? w->kind : 0; }
void SetWindowKind(WindowPtr w, SInt16 kind)
{
    if (IsValidWindowPtr(w)) w->kind = kind;
}
OSStatus GetWindowClass(WindowPtr w, WindowClass* c)
{
    if (!IsValidWindowPtr(w) || !c) return paramErr;
    *c = w->windowClass;
    return noErr;
}
OSStatus GetWindowAttributes(WindowPtr w, WindowAttributes* a)
{
    if (!IsValidWindowPtr(w) || !a) return paramErr;
    *a = w->attributes;
    return noErr;
}
Boolean IsWindowModal(WindowPtr w) { return IsValidWindowPtr(w) && windows::IsModalKind(w); }
SInt16 GetWVariant(WindowPtr w) { return IsValidWindowPtr(w) ? static_cast<SInt16>(w->procID & 15) : 0; }

RgnHandle GetGrayRgn()
{
    auto& s = S();
    if (!s.grayRgn) s.grayRgn = NewRgn();
    RectRgn(s.grayRgn, &s.screen);
    Rgn bar(s.menuBar);
    DiffRgn(s.grayRgn, bar, s.grayRgn);
    // The state keeps ownership of this region: callers must not dispose it, and its contents are
    // rebuilt on the next call.
    return s.grayRgn;
}
