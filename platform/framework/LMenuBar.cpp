#include "platform/framework/LMenuBar.h"

#include <cctype>

#include "platform/core/PascalString.h"
#include "platform/framework/LCommander.h"

LMenuBar* LMenuBar::sMenuBar = nullptr;

LMenuBar::LMenuBar() { sMenuBar = this; }

LMenuBar::~LMenuBar()
{
    if (sMenuBar == this) sMenuBar = nullptr;
}

void LMenuBar::AddItem(const SMenuItemCommand& inItem) { mItems.push_back(inItem); }

const SMenuItemCommand* LMenuBar::FindItemForCommand(CommandT inCommand) const
{
    for (const SMenuItemCommand& item : mItems)
        if (item.command == inCommand) return &item;
    return nullptr;
}

CommandT LMenuBar::FindKeyCommand(const EventRecord& inKeyEvent) const
{
    const int key = std::toupper(static_cast<int>(inKeyEvent.message & charCodeMask));
    for (const SMenuItemCommand& item : mItems)
        if (item.keyEquivalent != 0 && std::toupper(item.keyEquivalent) == key) return item.command;
    return cmd_Nothing;
}

CommandT LMenuBar::MenuCommandSelection(const EventRecord&) { return cmd_Nothing; }

void LMenuBar::UpdateMenuStatus(LCommander* inTarget)
{
    if (inTarget == nullptr) inTarget = LCommander::GetTopCommander();
    for (SMenuItemCommand& item : mItems) {
        Boolean enabled = false, usesMark = false;
        UInt16 mark = 0;
        Str255 name{};
        if (inTarget) inTarget->ProcessCommandStatus(item.command, enabled, usesMark, mark, name);
        item.enabled = enabled;
        item.checked = usesMark && mark != 0;
        if (name[0] != 0) pstr::Copy(item.text, name);
    }
}
