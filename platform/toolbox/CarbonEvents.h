#pragma once
// The Carbon Event Manager as far as the program uses it: handlers on the application target
// for mouse-wheel events, with their parameters (modifiers, axis, delta, global location).
// Handlers run from the event loop when the back end reports the wheel; the most recently
// installed one goes first, and one answering eventNotHandledErr passes the event on.

#include "platform/core/MacTypes.h"

struct OpaqueEventRef;
struct OpaqueEventHandlerRef;
struct OpaqueEventHandlerCallRef;
struct OpaqueEventTargetRef;
using EventRef = OpaqueEventRef*;
using EventHandlerRef = OpaqueEventHandlerRef*;
using EventHandlerCallRef = OpaqueEventHandlerCallRef*;
using EventTargetRef = OpaqueEventTargetRef*;
using EventParamName = OSType;
using EventParamType = OSType;
using EventMouseWheelAxis = UInt16;

using EventHandlerProcPtr = OSStatus (*)(EventHandlerCallRef inHandlerCallRef, EventRef inEvent, void* inUserData);
using EventHandlerUPP = EventHandlerProcPtr;
inline EventHandlerUPP NewEventHandlerUPP(EventHandlerProcPtr p) { return p; }
inline void DisposeEventHandlerUPP(EventHandlerUPP) {}

struct EventTypeSpec {
    UInt32 eventClass = 0;
    UInt32 eventKind = 0;
};

enum : UInt32 { kEventClassMouse = 'mous', kEventMouseWheelMoved = 10 };
enum : EventParamName {
    kEventParamKeyModifiers = 'kmod',
    kEventParamMouseWheelAxis = 'mwax',
    kEventParamMouseWheelDelta = 'mwdl',
    kEventParamMouseLocation = 'mloc',
};
enum : EventParamType {
    typeUInt32 = 'magn',
    typeMouseWheelAxis = 'mwax',
    typeLongInteger = 'long',
    typeQDPoint = 'QDpt',
};
enum : EventMouseWheelAxis { kEventMouseWheelAxisX = 0, kEventMouseWheelAxisY = 1 };
enum : OSStatus { eventNotHandledErr = -9874, eventParameterNotFoundErr = -9870 };

EventTargetRef GetApplicationEventTarget();
OSStatus InstallEventHandler(EventTargetRef inTarget, EventHandlerUPP inHandler, UInt32 inNumTypes,
                             const EventTypeSpec* inList, void* inUserData, EventHandlerRef* outRef);
OSStatus RemoveEventHandler(EventHandlerRef inHandlerRef);
OSStatus CallNextEventHandler(EventHandlerCallRef inCallRef, EventRef inEvent);
OSStatus GetEventParameter(EventRef inEvent, EventParamName inName, EventParamType inDesiredType,
                           EventParamType* outActualType, UInt32 inBufferSize, UInt32* outActualSize, void* outData);
UInt32 GetEventClass(EventRef inEvent);
UInt32 GetEventKind(EventRef inEvent);

namespace carbonevents {
// Sends a wheel event to the installed handlers; answers whether one handled it.
bool DispatchWheel(SInt32 deltaX, SInt32 deltaY, Point globalLocation, UInt32 modifiers);
}  // namespace carbonevents
