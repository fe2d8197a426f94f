#pragma once
// The handler of every modal dialog: one DoDialog is one turn of a modal event loop, with the
// attachments given the first look at each event.

#include "platform/framework/StDialogHandler.h"

class CTSMDialogHandler : public StDialogHandler {
public:
    CTSMDialogHandler(ResIDT inDialogID, LCommander* inSuperCommander);
    ~CTSMDialogHandler() override = default;

    MessageT DoDialog() override;
    void ListenToMessage(MessageT inMessage, void* ioParam) override;
    void AdjustCursor(const EventRecord& inMacEvent) override;
};
