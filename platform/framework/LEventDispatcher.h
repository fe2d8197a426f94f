#pragma once
// Hands each event to the window, menu or commander it is for. Attachments see every event
// first (msg_Event) and may keep it from being dispatched.

#include "platform/framework/LAttachable.h"
#include "platform/qd/QDTypes.h"
#include "platform/toolbox/Events.h"

class LWindow;
struct WindowRecord;
using WindowPtr = WindowRecord*;

class LEventDispatcher : public virtual LAttachable {
public:
    // The newest dispatcher is the current one until it goes away.
    LEventDispatcher();
    ~LEventDispatcher() override;
    LEventDispatcher(const LEventDispatcher&) = delete;
    LEventDispatcher& operator=(const LEventDispatcher&) = delete;

    static LEventDispatcher* GetCurrentEventDispatcher() { return sCurrentDispatcher; }

    virtual void DispatchEvent(const EventRecord& inMacEvent);
    virtual void UseIdleTime(const EventRecord& inMacEvent);
    virtual void AdjustCursor(const EventRecord& inMacEvent);
    virtual void UpdateMenus();

    // The global region the mouse stays in without a mouse-moved event (null: everywhere).
    RgnHandle GetMouseRgn() const { return mMouseRgn; }

protected:
    // One turn of an event loop: the menus brought up to date when asked for, the next event
    // (or a null event after inSleepTicks) given to the attachments and dispatched, then the
    // repeaters.
    void ProcessOneEvent(UInt32 inSleepTicks);

    virtual void EventMouseDown(const EventRecord& inMacEvent);
    virtual void EventMouseUp(const EventRecord& inMacEvent);
    virtual void EventKeyDown(const EventRecord& inMacEvent);
    virtual void EventAutoKey(const EventRecord& inMacEvent);
    virtual void EventKeyUp(const EventRecord& inMacEvent);
    virtual void EventUpdate(const EventRecord& inMacEvent);
    virtual void EventActivate(const EventRecord& inMacEvent);
    virtual void EventOS(const EventRecord& inMacEvent);
    virtual void EventHighLevel(const EventRecord& inMacEvent);
    virtual void EventSuspend(const EventRecord& inMacEvent);
    virtual void EventResume(const EventRecord& inMacEvent);
    virtual void ClickMenuBar(const EventRecord& inMacEvent);
    // A command key: answers whether a menu item took it.
    virtual Boolean HandleMenuKey(const EventRecord& inMacEvent);
    // A click outside the front modal window: answers true to ignore it.
    virtual Boolean ClickBlockedByModal(WindowPtr inWindow);

    RgnHandle mMouseRgn = nullptr;

private:
    LEventDispatcher* mSavedDispatcher;
    static LEventDispatcher* sCurrentDispatcher;
};
