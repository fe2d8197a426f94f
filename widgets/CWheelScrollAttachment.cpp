/*
 * Turns Carbon wheel events into scrolling of one pane. The constructor registers a static
 * callback with the object as user data; the callback forwards to HandleScroll, which unpacks the
 * event for DoScrollEvent. That finds the pane under the mouse and climbs its superviews until a
 * grid or a filled scroller takes the movement.
 */
#include "widgets/CWheelScrollAttachment.h"

#include "platform/framework/LScrollerView.h"
#include "platform/framework/LWindow.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/Windows.h"
#include "widgets/CGridView.h"

EventHandlerUPP CWheelScrollAttachment::sHandlerUPP = nullptr;

CWheelScrollAttachment::CWheelScrollAttachment() : LAttachment(msg_AnyMessage, true)
{
    // One UPP serves all instances, since the object itself arrives as user data.
    if (sHandlerUPP == nullptr) sHandlerUPP = NewEventHandlerUPP(&EventHandlerCallback);
    const EventTypeSpec type{kEventClassMouse, kEventMouseWheelMoved};
    if (InstallEventHandler(GetApplicationEventTarget(), sHandlerUPP, 1, &type, this, &mHandler) != noErr)
        mHandler = nullptr;
}

CWheelScrollAttachment::~CWheelScrollAttachment()
{
    // The handler holds a raw pointer to this object, so it must go first; mHandler is null if
    // installation failed.
    if (mHandler) RemoveEventHandler(mHandler);
}

OSStatus CWheelScrollAttachment::EventHandlerCallback(EventHandlerCallRef inCallRef, EventRef inEvent, void* inUserData)
{
    // C++ exceptions must not unwind into the Carbon dispatcher that called us.
    try {
        return static_cast<CWheelScrollAttachment*>(inUserData)->HandleScroll(inCallRef, inEvent);
    } catch (...) {
        return eventNotHandledErr;
    }
}

OSStatus CWheelScrollAttachment::HandleScroll(EventHandlerCallRef, EventRef inEvent)
{
    // These defaults stand for a parameter the event lacks, as the results below go unchecked.
    UInt32 modifiers = 0;
    EventMouseWheelAxis axis = kEventMouseWheelAxisY;
    SInt32 delta = 0;
    Point where{};
    GetEventParameter(inEvent, kEventParamKeyModifiers, typeUInt32, nullptr, sizeof modifiers, nullptr, &modifiers);
    GetEventParameter(inEvent, kEventParamMouseWheelAxis, typeMouseWheelAxis, nullptr, sizeof axis, nullptr, &axis);
    GetEventParameter(inEvent, kEventParamMouseWheelDelta, typeLongInteger, nullptr, sizeof delta, nullptr, &delta);
    GetEventParameter(inEvent, kEventParamMouseLocation, typeQDPoint, nullptr, sizeof where, nullptr, &where);
    DoScrollEvent(axis == kEventMouseWheelAxisY, delta, where, modifiers);
    return noErr;
}

bool CWheelScrollAttachment::DoScrollEvent(bool inVertical, SInt32 inDelta, Point inGlobalWhere, UInt32 inModifiers)
{
    WindowPtr macWindow = nullptr;
    if (FindWindow(inGlobalWhere, &macWindow) != inContent) return false;
    LWindow* window = LWindow::FetchWindowObject(macWindow);
    if (window == nullptr) return false;
    Point port = inGlobalWhere;
    window->GlobalToPortPoint(port);
    LPane* pane = window->FindDeepSubPaneContaining(port.h, port.v);
    if (pane == nullptr) pane = window;

    if (inModifiers & optionKey) inDelta *= 3;
    // The innermost match wins, so a grid inside a scroller scrolls itself. A scroller without a
    // scrolling view is passed over.
    for (LPane* p = pane; p; p = p->GetSuperView()) {
        if (auto* grid = dynamic_cast<CGridView*>(p)) {
            if (inVertical) grid->ScrollBy(0, -inDelta, true);
            else grid->ScrollBy(-inDelta, 0, true);
            return true;
        }
        if (auto* scroller = dynamic_cast<LScrollerView*>(p); scroller && scroller->GetScrollingView()) {
            LView* view = scroller->GetScrollingView();
            SPoint32 unit;
            view->GetScrollUnit(unit);
            // A positive delta moves towards the top: delta 2 with option becomes 6, and with
            // unit.v 16 scrolls by -96.
            if (inVertical) view->ScrollPinnedImageBy(0, -inDelta * unit.v, true);
            else view->ScrollPinnedImageBy(-inDelta * unit.h, 0, true);
            return true;
        }
    }
    return false;
}
