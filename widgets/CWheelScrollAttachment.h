#pragma once
// Makes the mouse wheel scroll the scrolling view or grid under the mouse, in every window of the
// program. Attached to the application object; its wheel handler is installed from construction
// to destruction.

#include "platform/framework/LAttachment.h"
#include "platform/toolbox/CarbonEvents.h"

class CWheelScrollAttachment : public LAttachment {
public:
    CWheelScrollAttachment();
    ~CWheelScrollAttachment() override;

    static OSStatus EventHandlerCallback(EventHandlerCallRef inCallRef, EventRef inEvent, void* inUserData);
    OSStatus HandleScroll(EventHandlerCallRef inCallRef, EventRef inEvent);
    // Answers whether something was scrolled.
    bool DoScrollEvent(bool inVertical, SInt32 inDelta, Point inGlobalWhere, UInt32 inModifiers);

protected:
    void ExecuteSelf(MessageT, void*) override {}

private:
    EventHandlerRef mHandler = nullptr;
    static EventHandlerUPP sHandlerUPP;
};
