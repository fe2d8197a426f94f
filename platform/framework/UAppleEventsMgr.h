#pragma once
// The required Apple events (open application, open and print documents, quit) handed to the
// application as the framework's action numbers. A failure thrown by the application's handler
// is kept and thrown again from the event dispatch, so that the event loop reports it.

#include <exception>

#include "platform/framework/FrameworkTypes.h"
#include "platform/toolbox/AppleEvents.h"

class LApplication;

enum : SInt32 {
    ae_OpenApp = 1001,
    ae_OpenDoc = 1002,
    ae_PrintDoc = 1003,
    ae_Quit = 1004,
    ae_ReopenApp = 1005,
};

class LAppleEventHandler {
public:
    virtual ~LAppleEventHandler() = default;
    virtual void HandleAppleEvent(const AppleEvent& inAppleEvent, AppleEvent& outAEReply, AEDesc& outResult,
                                  SInt32 inAENumber) = 0;
};

class UAppleEventsMgr {
public:
    // Routes the required events to inHandler (null removes the routing).
    static void InstallRequiredHandlers(LAppleEventHandler* inHandler);
    // Dispatches a high-level event and throws what its handler threw.
    static void ProcessAppleEvent(const EventRecord& inMacEvent);
    // The framework's own answers: quit asks the application to quit; opening the application
    // opens nothing; anything else is not handled (errAEEventNotHandled).
    static void HandleRequiredEvent(LApplication& inApplication, SInt32 inAENumber);
};
