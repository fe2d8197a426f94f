/*
 * Translates between menu items and command numbers. Installing a menu fills mCommands, keyed by
 * menu ID and item; menu choices and Command keys are then looked up there, and items without an
 * entry get a number computed from their position. UpdateMenuStatus goes the other way and asks
 * the commanders about the state of the items in mMenuIDs.
 */
#include "platform/framework/LMenuBar.h"

#include "platform/core/Endian.h"
#include "platform/core/MacMemory.h"
#include "platform/framework/LCommander.h"
#include "platform/resources/Resources.h"
#include "platform/toolbox/Menus.h"

LMenuBar* LMenuBar::sMenuBar = nullptr;

LMenuBar::LMenuBar(ResIDT inMBARid)
{
    sMenuBar = this;
    if (inMBARid == 0) return;
    Handle mbar = GetResource('MBAR', inMBARid);
    if (mbar == nullptr) return;
    const Size size = GetHandleSize(mbar);
    const UInt8* p = reinterpret_cast<const UInt8*>(*mbar);
    std::vector<ResIDT> ids;
    if (size >= 2) {
        const SInt32 count = endian::ReadBE16(p);
        // The resource's size limits the loop as well as its count: 6 bytes hold two IDs, whatever
        // the count says.
        for (SInt32 i = 0; i < count && 2 + 2 * (i + 1) <= size; ++i)
            ids.push_back(static_cast<ResIDT>(endian::ReadBE16(p + 2 + 2 * i)));
    }
    // The IDs have been copied out, so p is no longer needed when the menus load.
    ReleaseResource(mbar);
    for (ResIDT id : ids) InstallMenu(id);
    DrawMenuBar();
}

LMenuBar::~LMenuBar()
{
    if (sMenuBar == this) sMenuBar = nullptr;
}

void LMenuBar::InstallMenu(ResIDT inMenuID)
{
    MenuHandle menu = GetMenu(inMenuID);
    if (menu == nullptr) return;
    InsertMenu(menu, 0);
    mMenuIDs.push_back(inMenuID);
    if (Handle mcmd = GetResource('Mcmd', inMenuID)) {
        const Size size = GetHandleSize(mcmd);
        const UInt8* p = reinterpret_cast<const UInt8*>(*mcmd);
        if (size >= 2) {
            const SInt32 count = endian::ReadBE16(p);
            // Entry i belongs to item i + 1, as menu items count from 1. A 10-byte resource covers
            // items 1 and 2.
            for (SInt32 i = 0; i < count && 2 + 4 * (i + 1) <= size; ++i)
                mCommands[{inMenuID, static_cast<SInt16>(i + 1)}] = static_cast<CommandT>(endian::ReadBE32(p + 2 + 4 * i));
        }
        ReleaseResource(mcmd);
    }
}

CommandT LMenuBar::SyntheticCommand(ResIDT inMenuID, SInt16 inItem)
{
    // Menu 128, item 3 gives -(128 * 65536 + 3) = -8388611. The casts to UInt16 keep a negative ID
    // or item from spreading its sign into the other half.
    return -static_cast<CommandT>((static_cast<UInt32>(static_cast<UInt16>(inMenuID)) << 16) | static_cast<UInt16>(inItem));
}

Boolean LMenuBar::IsSyntheticCommand(CommandT inCommand, ResIDT& outMenuID, SInt16& outItem)
{
    if (inCommand >= 0 || inCommand == cmd_UseMenuItem) return false;
    // Widened before negating, since the lowest 32-bit value has no positive counterpart.
    const UInt32 code = static_cast<UInt32>(-static_cast<SInt64>(inCommand));
    outMenuID = static_cast<ResIDT>(code >> 16);
    outItem = static_cast<SInt16>(code & 0xFFFF);
    // The outputs are already written here, so callers must not use them when the answer is false.
    return outItem > 0;
}

CommandT LMenuBar::FindCommand(ResIDT inMenuID, SInt16 inItem) const
{
    auto it = mCommands.find({inMenuID, inItem});
    // An entry of cmd_Nothing counts as no entry.
    if (it != mCommands.end() && it->second != cmd_Nothing) return it->second;
    return SyntheticCommand(inMenuID, inItem);
}

Boolean LMenuBar::FindMenuItem(CommandT inCommand, ResIDT& outMenuID, SInt16& outItem) const
{
    // The map is sorted by menu ID, then item, so a command used twice finds the lowest pair.
    for (const auto& [key, command] : mCommands) {
        if (command == inCommand) {
            outMenuID = key.first;
            outItem = key.second;
            return true;
        }
    }
    return IsSyntheticCommand(inCommand, outMenuID, outItem);
}

void LMenuBar::SetCommand(ResIDT inMenuID, SInt16 inItem, CommandT inCommand)
{
    mCommands[{inMenuID, inItem}] = inCommand;
}

CommandT LMenuBar::FindKeyCommand(const EventRecord& inKeyEvent) const
{
    const UInt32 choice = MenuEvent(&inKeyEvent);
    // The high word is the menu ID and the low word the item; a zero menu ID means that nothing
    // was chosen.
    if (choice == 0 || (choice >> 16) == 0) return cmd_Nothing;
    return FindCommand(static_cast<ResIDT>(choice >> 16), static_cast<SInt16>(choice & 0xFFFF));
}

CommandT LMenuBar::MenuCommandSelection(const EventRecord& inMouseDown)
{
    const SInt32 choice = MenuSelect(inMouseDown.where);
    // MenuSelect leaves the chosen menu's title highlighted.
    HiliteMenu(0);
    if (choice == 0 || (static_cast<UInt32>(choice) >> 16) == 0) return cmd_Nothing;
    return FindCommand(static_cast<ResIDT>(static_cast<UInt32>(choice) >> 16), static_cast<SInt16>(choice & 0xFFFF));
}

void LMenuBar::UpdateMenuStatus(LCommander* inTarget)
{
    if (inTarget == nullptr) inTarget = LCommander::GetTopCommander();
    for (ResIDT menuID : mMenuIDs) {
        MenuHandle menu = GetMenuHandle(menuID);
        if (menu == nullptr) continue;
        const SInt16 count = static_cast<SInt16>(CountMenuItems(menu));
        for (SInt16 item = 1; item <= count; ++item) {
            if (IsSeparatorItem(menu, item)) continue;
            // Fresh defaults for each item: one that no commander answers for ends up disabled and
            // keeps its mark and text.
            Boolean enabled = false, usesMark = false;
            UInt16 mark = 0;
            Str255 name{};
            if (inTarget) inTarget->ProcessCommandStatus(FindCommand(menuID, item), enabled, usesMark, mark, name);
            if (enabled) EnableMenuItem(menu, static_cast<MenuItemIndex>(item));
            else DisableMenuItem(menu, static_cast<MenuItemIndex>(item));
            if (usesMark) SetItemMark(menu, item, static_cast<CharParameter>(mark));
            if (name[0] != 0) SetMenuItemText(menu, item, name);
        }
    }
}
