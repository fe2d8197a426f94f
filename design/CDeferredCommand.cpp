/*
 * Post allocates a one-shot repeater, which frees itself in its first SpendTime after giving the
 * command to whatever target is current then.
 */
#include "design/CDeferredCommand.h"

#include <memory>

#include "platform/framework/LCommander.h"

void CDeferredCommand::Post(CommandT inCommand)
{
    auto* posted = new CDeferredCommand(inCommand);
    posted->StartRepeating();
}

void CDeferredCommand::SpendTime(const EventRecord&)
{
    std::unique_ptr<CDeferredCommand> self(this);
    // Stopped before the command runs, so an event loop inside the command cannot start it again.
    StopRepeating();
    if (LCommander* target = LCommander::GetTarget()) target->ProcessCommand(mCommand, nullptr);
}
