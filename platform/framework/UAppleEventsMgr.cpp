/*
 * Registers one callback for the five required events, each with its action number as the
 * reference constant, so the callback knows which number to pass on. The handler and the pending
 * exception are file statics, so there is one routing target at a time. An exception from the
 * handler is parked by the callback and rethrown by ProcessAppleEvent once the toolbox dispatch
 * has returned.
 */
#include "platform/framework/UAppleEventsMgr.h"

#include "platform/framework/LApplication.h"
#include "platform/framework/LException.h"

namespace {

constexpr OSErr kHandlerFailed = -1717;  // the handler's failure is thrown on, not answered

LAppleEventHandler* sHandler = nullptr;
std::exception_ptr sPending;

struct SRequired {
    AEEventID id;
    SInt32 number;
};
constexpr SRequired kRequired[] = {
    {kAEOpenApplication, ae_OpenApp},
    {kAEReopenApplication, ae_ReopenApp},
    {kAEOpenDocuments, ae_OpenDoc},
    {kAEPrintDocuments, ae_PrintDoc},
    {kAEQuitApplication, ae_Quit},
};

OSErr HandleRequired(const AppleEvent* inEvent, AppleEvent* outReply, RefCon inNumber)
{
    if (sHandler == nullptr) return errAEEventNotHandled;
    AEDesc result;
    try {
        sHandler->HandleAppleEvent(*inEvent, *outReply, result, static_cast<SInt32>(inNumber));
    } catch (...) {
        // An exception must not unwind through the toolbox dispatcher that called this function,
        // so everything is caught and only an error code goes back.
        sPending = std::current_exception();
        AEDisposeDesc(&result);
        return kHandlerFailed;
    }
    AEDisposeDesc(&result);
    return noErr;
}

}  // namespace

void UAppleEventsMgr::InstallRequiredHandlers(LAppleEventHandler* inHandler)
{
    sHandler = inHandler;
    for (const auto& r : kRequired) {
        if (inHandler) AEInstallEventHandler(kCoreEventClass, r.id, &HandleRequired, static_cast<RefCon>(r.number), false);
        else AERemoveEventHandler(kCoreEventClass, r.id, &HandleRequired, false);
    }
}

void UAppleEventsMgr::ProcessAppleEvent(const EventRecord& inMacEvent)
{
    sPending = nullptr;
    AEProcessAppleEvent(&inMacEvent);
    if (sPending) {
        // The static is emptied before the rethrow because rethrow_exception does not return.
        std::exception_ptr pending = sPending;
        sPending = nullptr;
        std::rethrow_exception(pending);
    }
}

void UAppleEventsMgr::HandleRequiredEvent(LApplication& inApplication, SInt32 inAENumber)
{
    switch (inAENumber) {
    case ae_OpenApp:
    case ae_ReopenApp: break;
    case ae_Quit: inApplication.DoQuit(kAEAsk); break;
    default: Throw_(errAEEventNotHandled);
    }
}
