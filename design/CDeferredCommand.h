#pragma once
// A command given to the target at the next turn of the event loop, for a control whose click
// replaces the view it is in.

#include "platform/framework/FrameworkTypes.h"
#include "platform/framework/LPeriodical.h"

class CDeferredCommand : public LPeriodical {
public:
    static void Post(CommandT inCommand);
    void SpendTime(const EventRecord& inMacEvent) override;

private:
    explicit CDeferredCommand(CommandT inCommand) : mCommand(inCommand) {}
    CommandT mCommand;
};
