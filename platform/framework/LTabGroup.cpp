#include "platform/framework/LTabGroup.h"

#include <algorithm>

#include "platform/framework/LPane.h"
#include "platform/toolbox/Events.h"

namespace {

// A commander that is a pane inside a hidden or disabled view is one the user cannot reach.
bool CanBeTabbedTo(LCommander* inCommander)
{
    if (!inCommander->AllowBeTarget(inCommander)) return false;
    const auto* pane = dynamic_cast<const LPane*>(inCommander);
    return pane == nullptr || (pane->IsVisible() && pane->IsEnabled());
}

}  // namespace

LTabGroup::LTabGroup() = default;
LTabGroup::LTabGroup(LStream*) {}

Boolean LTabGroup::HandleKeyPress(const EventRecord& inKeyEvent)
{
    const UInt8 ch = static_cast<UInt8>(inKeyEvent.message & charCodeMask);
    if (ch == kTabCharCode && !(inKeyEvent.modifiers & (cmdKey | optionKey | controlKey))) {
        RotateTarget((inKeyEvent.modifiers & shiftKey) != 0);
        return true;
    }
    return LCommander::HandleKeyPress(inKeyEvent);
}

void LTabGroup::RotateTarget(Boolean inBackward)
{
    const std::vector<LCommander*>& subs = GetSubCommanders();
    if (subs.empty()) return;
    // The sub commander that holds the target now.
    LCommander* target = GetTarget();
    auto current = subs.end();
    for (auto it = subs.begin(); it != subs.end(); ++it)
        if (*it == target || (*it)->IsSubCommander(target)) current = it;
    const SInt32 n = static_cast<SInt32>(subs.size());
    SInt32 index = current == subs.end() ? (inBackward ? 0 : -1) : static_cast<SInt32>(current - subs.begin());
    for (SInt32 tries = 0; tries < n; ++tries) {
        index = (index + (inBackward ? n - 1 : 1)) % n;
        LCommander* next = subs[static_cast<size_t>(index)];
        if (CanBeTabbedTo(next) && SwitchTarget(next)) {
            next->ProcessCommand(msg_TabSelect, nullptr);
            return;
        }
    }
}

void LTabGroup::BeTarget()
{
    // The group itself does not take keys: hand the target to the first sub commander.
    if (!GetSubCommanders().empty()) RotateTarget(false);
}
