/*
 * Ties a toolbox window to a tree of panes and to the command chain. Both constructors hand an
 * SWindowInfo to MakeMacWindow, which creates the toolbox window hidden, stores the object's
 * address in its reference constant and enters it in LiveWindows, so events can be led back to the
 * object. Clicks fan out by part code, updates are copied as a region in port coordinates and then
 * drawn, and a new size is passed on to the frame and image. Closing ends in delete this, so
 * callers must not touch the window afterwards.
 */
#include "platform/framework/LWindow.h"

#include <algorithm>
#include <unordered_set>

#include "platform/core/PascalString.h"
#include "platform/framework/FrameworkGeometry.h"
#include "platform/framework/LStream.h"
#include "platform/framework/StSavers.h"
#include "platform/framework/UReanimator.h"
#include "platform/toolbox/Windows.h"

namespace {

// Holds the windows between a successful MakeMacWindow and the start of their removal in the
// destructor. The local static is built on first use, so it is ready whenever the first window is
// made.
std::unordered_set<LWindow*>& LiveWindows()
{
    static std::unordered_set<LWindow*> windows;
    return windows;
}

// The Window Manager takes rectangles in the port's coordinates with its origin at (0, 0),
// which is what the framework calls port coordinates.
class StZeroOrigin {
public:
    explicit StZeroOrigin(GrafPtr inPort) : mPort(inPort)
    {
        GetPort(&mSavedPort);
        SetPort(inPort);
        GetPortBounds(inPort, &mBounds);
        SetOrigin(0, 0);
    }
    ~StZeroOrigin()
    {
        // SetOrigin acts on the current port, so the origin goes back before the port is switched.
        // Code inside the scope must leave the same port current.
        SetOrigin(mBounds.left, mBounds.top);
        SetPort(mSavedPort);
    }
    StZeroOrigin(const StZeroOrigin&) = delete;
    StZeroOrigin& operator=(const StZeroOrigin&) = delete;

private:
    GrafPtr mPort;
    GrafPtr mSavedPort = nullptr;
    Rect mBounds{};
};

}  // namespace

LWindow* LWindow::CreateWindow(ResIDT inWindowID, LCommander* inSuperCommander)
{
    // The stream constructor is given no commander, so the intended one is made the default while
    // the panes are built. The old default returns on both the normal and the throwing path.
    LCommander* savedCommander = LCommander::GetDefaultCommander();
    LCommander::SetDefaultCommander(inSuperCommander);
    LPane* pane = nullptr;
    try {
        pane = UReanimator::CreatePane(inWindowID, nullptr, inSuperCommander);
    } catch (...) {
        LCommander::SetDefaultCommander(savedCommander);
        throw;
    }
    LCommander::SetDefaultCommander(savedCommander);
    auto* window = UReanimator::CastOrDelete<LWindow>(pane);
    // Showing waits until the whole pane tree exists; MakeMacWindow leaves the window hidden until
    // then.
    if (window && window->HasAttribute(windAttr_InitiallyVisible)) window->Show();
    return window;
}

LWindow* LWindow::FetchWindowObject(WindowPtr inWindow)
{
    if (inWindow == nullptr) return nullptr;
    auto* window = reinterpret_cast<LWindow*>(GetWRefCon(inWindow));
    // The reference constant is only compared as an address, not followed, so a toolbox window
    // that belongs to no live LWindow gives null.
    return LiveWindows().contains(window) ? window : nullptr;
}

LWindow::LWindow(const SWindowInfo& inInfo, LCommander* inSuperCommander) : LCommander(inSuperCommander)
{
    MakeMacWindow(inInfo);
}

LWindow::LWindow(LStream* inStream)
{
    // The reads below must keep the order of the resource data: bounds come as top, left, bottom,
    // right, and the minimum and maximum sizes as width before height.
    SWindowInfo info;
    *inStream >> info.paneID;
    inStream->ReadPString(info.title);
    *inStream >> info.bounds.top >> info.bounds.left >> info.bounds.bottom >> info.bounds.right >> info.procID
        >> info.attributes >> info.minWidth >> info.minHeight >> info.maxWidth >> info.maxHeight >> info.userCon;
    MakeMacWindow(info);
}

void LWindow::MakeMacWindow(const SWindowInfo& inInfo)
{
    mPaneID = inInfo.paneID;
    mUserCon = inInfo.userCon;
    mAttributes = inInfo.attributes;
    mMinSize = {inInfo.minWidth, inInfo.minHeight};
    mMaxSize = {inInfo.maxWidth, inInfo.maxHeight};

    Rect bounds = inInfo.bounds;
    // At least 1 by 1, even when the rectangle is empty or inverted.
    const SInt16 width = static_cast<SInt16>(std::max(1, bounds.right - bounds.left));
    const SInt16 height = static_cast<SInt16>(std::max(1, bounds.bottom - bounds.top));
    // With top and left -1, the right and bottom edges still carry the size: {-1, -1, 199, 299} is
    // 300 wide and 200 high. On a 1024 by 768 screen at (0, 0), left becomes (1024 - 300) / 2 =
    // 362 and top (768 - 200) / 3 = 189. The top stays at least 40 below the screen's top edge.
    if (inInfo.bounds.top == -1 && inInfo.bounds.left == -1) {
        const Rect screen = GetMainScreenBounds();
        const SInt16 left = static_cast<SInt16>(screen.left + (screen.right - screen.left - width) / 2);
        const SInt16 top = static_cast<SInt16>(std::max(screen.top + 40, screen.top + (screen.bottom - screen.top - height) / 3));
        bounds = Rect{top, left, static_cast<SInt16>(top + height), static_cast<SInt16>(left + width)};
    }
    // Created invisible and in front of the other windows (-1 as the window behind). The last
    // argument is what FetchWindowObject reads back.
    mMacWindowP = NewCWindow(nullptr, &bounds, inInfo.title, false, inInfo.procID, reinterpret_cast<WindowPtr>(-1),
                             HasAttribute(windAttr_CloseBox), reinterpret_cast<RefCon>(this));
    // This must come before the insert: a constructor that throws does not run ~LWindow, so an
    // earlier entry would stay in the set.
    ThrowIfNil_(mMacWindowP);
    // On a small screen the window is moved so that all of it shows.
    ConstrainWindowToScreen(mMacWindowP, kWindowStructureRgn, kWindowConstrainMoveRegardlessOfFit, nullptr, nullptr);
    LiveWindows().insert(this);

    // The image is as large as the frame and both start at (0, 0), so there is nothing to scroll.
    // Visible and active start off to match the hidden toolbox window; otherwise the early returns
    // in Show and Activate would skip their work.
    mFrameSize = {width, height};
    mFrameLocation = {0, 0};
    mImageSize = {width, height};
    mImageLocation = {0, 0};
    mVisible = triState_Off;
    mEnabled = HasAttribute(windAttr_Enabled) ? triState_On : triState_Off;
    mActive = triState_Off;
    CalcPortOrigin();
    CalcRevealedRect();
}

// The loop relies on each deleted pane taking itself out of mSubPanes, since nothing here shortens
// the list.
LWindow::~LWindow()
{
    // Panes and sub commanders first, while the toolbox window still exists.
    while (!mSubPanes.empty()) delete mSubPanes.back();
    // Leaves the set before the toolbox window is disposed, so a lookup during DisposeWindow
    // already answers null.
    LiveWindows().erase(this);
    OutOfFocus(nullptr);
    if (mMacWindowP) DisposeWindow(mMacWindowP);
}

GrafPtr LWindow::GetMacPort() const { return mMacWindowP ? GetWindowPort(mMacWindowP) : nullptr; }

StringPtr LWindow::GetDescriptor(Str255 outDescriptor) const
{
    GetWTitle(mMacWindowP, outDescriptor);
    return outDescriptor;
}

void LWindow::SetDescriptor(ConstStringPtr inDescriptor) { SetWTitle(mMacWindowP, inDescriptor); }

void LWindow::Show()
{
    // A window that is already visible is not brought forward by this; Select does that.
    if (IsVisible()) return;
    ShowWindow(mMacWindowP);
    LView::Show();
    Select();
}

void LWindow::Hide()
{
    if (!IsVisible()) return;
    LView::Hide();
    HideWindow(mMacWindowP);
    Deactivate();
}

void LWindow::Select()
{
    SelectWindow(mMacWindowP);
    // Activates at once instead of waiting for an activate event. If that event calls Activate
    // later, the IsActive test makes it harmless.
    Activate();
}

void LWindow::Activate()
{
    if (IsActive()) return;
    // Set before ActivateSelf and the panes are told, so they already find the window active.
    mActive = triState_On;
    ActivateSelf();
    for (LPane* sub : mSubPanes) sub->SuperActivate();
}

void LWindow::Deactivate()
{
    if (!IsActive()) return;
    mActive = triState_Off;
    DeactivateSelf();
    for (LPane* sub : mSubPanes) sub->SuperDeactivate();
}

void LWindow::ActivateSelf()
{
    if (HasAttribute(windAttr_Targetable)) RestoreTarget();
}

void LWindow::DeactivateSelf()
{
    // The target leaves the window; it comes back to the latent sub when the window does.
    LCommander* target = GetTarget();
    // A target outside this window is left alone; only the window itself or a commander below it
    // gives way to the super commander.
    if (target && (target == this || IsSubCommander(target))) SwitchTarget(GetSuperCommander());
}

void LWindow::GetGlobalBounds(Rect& outBounds) const
{
    GetWindowBounds(mMacWindowP, kWindowContentRgn, &outBounds);
}

// Takes global content bounds. Left and top are kept and the limited size decides the other edges:
// with a minimum width of 32, a request from 100 to 110 ends as 100 to 132. std::clamp needs each
// minimum to be no larger than its maximum.
void LWindow::DoSetBounds(const Rect& inBounds)
{
    Rect old;
    GetGlobalBounds(old);
    const SInt16 width = static_cast<SInt16>(
        std::clamp<SInt32>(inBounds.right - inBounds.left, mMinSize.width, mMaxSize.width));
    const SInt16 height = static_cast<SInt16>(
        std::clamp<SInt32>(inBounds.bottom - inBounds.top, mMinSize.height, mMaxSize.height));
    if (inBounds.left != old.left || inBounds.top != old.top) MoveWindow(mMacWindowP, inBounds.left, inBounds.top, false);
    if (width != old.right - old.left || height != old.bottom - old.top) {
        SizeWindow(mMacWindowP, width, height, true);
        // While the frame is resized the image is kept at least as large as the new frame;
        // afterwards it takes the exact size. Going from 300 to 400 wide, the image is already 400
        // when the frame grows; going back, it stays 400 until the frame is 300.
        mImageSize = {std::max<SInt32>(mImageSize.width, width), std::max<SInt32>(mImageSize.height, height)};
        ResizeFrameTo(width, height, false);
        mImageSize = {width, height};
        Refresh();
    }
    ConstrainWindowToScreen(mMacWindowP, kWindowStructureRgn, kWindowConstrainMoveRegardlessOfFit, nullptr, nullptr);
    // The port may have moved or changed size, so the next drawing has to focus afresh.
    OutOfFocus(nullptr);
}

void LWindow::ResizeWindowTo(SInt16 inWidth, SInt16 inHeight)
{
    Rect bounds;
    GetGlobalBounds(bounds);
    bounds.right = static_cast<SInt16>(bounds.left + inWidth);
    bounds.bottom = static_cast<SInt16>(bounds.top + inHeight);
    DoSetBounds(bounds);
}

void LWindow::MoveWindowTo(SInt16 inLeft, SInt16 inTop)
{
    Rect bounds;
    GetGlobalBounds(bounds);
    // Shifts by the difference, so the size is kept: from left 50 to left 80 is an offset of 30.
    DoSetBounds(framework::Offset(bounds, inLeft - bounds.left, inTop - bounds.top));
}

RgnHandle LWindow::CopyUpdateRegion() const
{
    RgnHandle rgn = NewRgn();
    GetWindowRegion(mMacWindowP, kWindowUpdateRgn, rgn);
    Rect global;
    GetGlobalBounds(global);
    // The toolbox gives the region in global coordinates. With the content at left 100, top 50, a
    // point at h 120, v 90 becomes h 20, v 40. The caller must dispose of the region.
    OffsetRgn(rgn, static_cast<SInt16>(-global.left), static_cast<SInt16>(-global.top));
    return rgn;
}

void LWindow::UpdatePort()
{
    StRegion updateRgn(CopyUpdateRegion());
    // Leaves before validating, so a hidden window keeps its update region.
    if (EmptyRgn(updateRgn) || !IsVisible()) return;
    {
        StZeroOrigin zero(GetMacPort());
        // Validated before drawing: no update event repeats this work, and what the drawing itself
        // invalidates stays pending.
        ValidWindowRgn(mMacWindowP, updateRgn);
    }
    StGrafPortSaver savePort(GetMacPort());
    if (HasAttribute(windAttr_EraseOnUpdate) && FocusDraw()) {
        StColorPenState savePen;
        ApplyForeAndBackColors();
        StRegion local;
        CopyRgn(updateRgn, local);
        // Erasing needs local coordinates while Draw takes port coordinates, so only a copy is
        // shifted.
        OffsetRgn(local, mPortOrigin.h, mPortOrigin.v);
        EraseRgn(local);
    }
    Draw(updateRgn);
    OutOfFocus(nullptr);
}

void LWindow::HandleUpdate()
{
    // The copy has to be taken first, because BeginUpdate empties the update region. The pair runs
    // even for a hidden window, or the toolbox would go on sending the same update event.
    StRegion updateRgn(CopyUpdateRegion());
    BeginUpdate(mMacWindowP);
    EndUpdate(mMacWindowP);
    if (EmptyRgn(updateRgn) || !IsVisible()) return;
    StGrafPortSaver savePort(GetMacPort());
    if (HasAttribute(windAttr_EraseOnUpdate) && FocusDraw()) {
        StColorPenState savePen;
        ApplyForeAndBackColors();
        StRegion local;
        CopyRgn(updateRgn, local);
        OffsetRgn(local, mPortOrigin.h, mPortOrigin.v);
        EraseRgn(local);
    }
    Draw(updateRgn);
    OutOfFocus(nullptr);
}

void LWindow::HandleClick(const EventRecord& inMacEvent, SInt16 inPart)
{
    switch (inPart) {
    case inContent: ClickInContent(inMacEvent); break;
    case inDrag: ClickInDrag(inMacEvent); break;
    case inGrow: ClickInGrow(inMacEvent); break;
    case inGoAway: ClickInGoAway(inMacEvent); break;
    case inZoomIn:
    case inZoomOut: ClickInZoom(inMacEvent, inPart); break;
    default: break;
    }
}

void LWindow::ClickInContent(const EventRecord& inMacEvent)
{
    const bool wasActive = IsActive();
    if (!wasActive) {
        Select();
        // Without this attribute the click that brings the window forward is used up and does not
        // reach the panes.
        if (!HasAttribute(windAttr_GetSelectClick)) return;
    }
    SMouseDownEvent mouseDown;
    mouseDown.macEvent = inMacEvent;
    mouseDown.wherePort = inMacEvent.where;
    GlobalToPortPoint(mouseDown.wherePort);
    mouseDown.whereLocal = mouseDown.wherePort;
    Click(mouseDown);
}

void LWindow::ClickInDrag(const EventRecord& inMacEvent)
{
    Rect limits = GetMainScreenBounds();
    DragWindow(mMacWindowP, inMacEvent.where, &limits);
    if (!IsActive()) Select();
}

void LWindow::ClickInGrow(const EventRecord& inMacEvent)
{
    // GrowWindow reads this rectangle as limits, not as a place: top and left are the smallest
    // height and width, bottom and right the largest.
    const Rect limits{mMinSize.height, mMinSize.width, mMaxSize.height, mMaxSize.width};
    // Zero means no change. Otherwise the low word is the width and the high word the height:
    // 0x00C8012C is 300 wide and 200 high.
    const SInt32 size = GrowWindow(mMacWindowP, inMacEvent.where, &limits);
    if (size == 0) return;
    // GrowWindow has sized the toolbox window; follow with the frame and its bindings.
    const SInt16 width = static_cast<SInt16>(size & 0xFFFF);
    const SInt16 height = static_cast<SInt16>(size >> 16);
    ResizeFrameTo(width, height, false);
    mImageSize = {width, height};
    Refresh();
}

void LWindow::ClickInGoAway(const EventRecord& inMacEvent)
{
    // The command can lead through ObeyCommand to delete this, so nothing may use the object after
    // it.
    if (TrackGoAway(mMacWindowP, inMacEvent.where)) ProcessCommand(cmd_Close, nullptr);
}

void LWindow::ClickInZoom(const EventRecord& inMacEvent, SInt16 inZoomDirection)
{
    if (!TrackBox(mMacWindowP, inMacEvent.where, inZoomDirection)) return;
    ZoomWindow(mMacWindowP, inZoomDirection, false);
    // The toolbox chose the zoomed size, so it is read back; mMinSize and mMaxSize are not applied
    // here.
    Rect bounds;
    GetGlobalBounds(bounds);
    ResizeFrameTo(static_cast<SInt16>(bounds.right - bounds.left), static_cast<SInt16>(bounds.bottom - bounds.top), false);
    mImageSize = {mFrameSize.width, mFrameSize.height};
    Refresh();
}

void LWindow::AttemptClose()
{
    // AttemptQuitSelf can refuse, and the window then stays open.
    if (AttemptQuitSelf(kAEAsk)) DoClose();
}

void LWindow::DoClose() { delete this; }

Boolean LWindow::ObeyCommand(CommandT inCommand, void* ioParam)
{
    if (inCommand == cmd_Close && HasAttribute(windAttr_CloseBox)) {
        AttemptClose();
        // Answers true even when the close was refused, since the command has been dealt with. No
        // member is read here because the window may be gone.
        return true;
    }
    return LCommander::ObeyCommand(inCommand, ioParam);
}

void LWindow::FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                Str255 outName)
{
    if (inCommand == cmd_Close) {
        // Uses the same test as ObeyCommand, so Close is offered only when this window would act
        // on it.
        outEnabled = HasAttribute(windAttr_CloseBox);
        return;
    }
    LCommander::FindCommandStatus(inCommand, outEnabled, outUsesMark, outMark, outName);
}

void LWindow::InvalPortRect(const Rect* inRect)
{
    if (!inRect || !mMacWindowP) return;
    StZeroOrigin zero(GetMacPort());
    InvalWindowRect(mMacWindowP, inRect);
}

void LWindow::InvalPortRgn(RgnHandle inRgn)
{
    if (!inRgn || !mMacWindowP) return;
    StZeroOrigin zero(GetMacPort());
    InvalWindowRgn(mMacWindowP, inRgn);
}

void LWindow::ValidPortRect(const Rect* inRect)
{
    if (!inRect || !mMacWindowP) return;
    StZeroOrigin zero(GetMacPort());
    ValidWindowRect(mMacWindowP, inRect);
}

void LWindow::ValidPortRgn(RgnHandle inRgn)
{
    if (!inRgn || !mMacWindowP) return;
    StZeroOrigin zero(GetMacPort());
    ValidWindowRgn(mMacWindowP, inRgn);
}

void LWindow::GlobalToPortPoint(Point& ioPoint) const
{
    // Subtracts the content's corner: global h 150 with left 100 is port h 50. PortToGlobalPoint
    // is the exact reverse.
    Rect global;
    GetGlobalBounds(global);
    ioPoint.h = static_cast<SInt16>(ioPoint.h - global.left);
    ioPoint.v = static_cast<SInt16>(ioPoint.v - global.top);
}

void LWindow::PortToGlobalPoint(Point& ioPoint) const
{
    Rect global;
    GetGlobalBounds(global);
    ioPoint.h = static_cast<SInt16>(ioPoint.h + global.left);
    ioPoint.v = static_cast<SInt16>(ioPoint.v + global.top);
}

void LWindow::AdjustCursor(Point inGlobalPt, const EventRecord& inMacEvent)
{
    Point portPt = inGlobalPt;
    GlobalToPortPoint(portPt);
    AdjustMouse(portPt, inMacEvent, nullptr);
}
